// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmffaces.h"
#include "pictures/wmf/wmfplayer.h"

#include <algorithm>
#include <cmath>
#include <QFontMetricsF>
#include <QPainterPath>

namespace pictures::wmf {

namespace {

constexpr quint16 updateCurrentPosition = 0x0001;
constexpr quint16 horizontalAlignMask = 0x0006;
constexpr quint16 alignRight = 0x0002;
constexpr quint16 alignCenter = 0x0006;
constexpr quint16 verticalAlignMask = 0x0018;
constexpr quint16 alignBottom = 0x0008;
constexpr quint16 alignBaseline = 0x0018;
constexpr quint16 opaqueBox = 0x0002;
constexpr quint16 clippedBox = 0x0004;
constexpr quint16 spacingInPairs = 0x2000; // the spacing array holds x and y for each byte

constexpr double defaultTextPixels = 12;
constexpr double largestTextPixels = 1024;
constexpr double farthestText = 1e6;
constexpr double largestStretch = 40; // QFont takes 1 % to 4000 %
// FreeType fails on glyphs much wider than this, and Qt then reads a glyph that is not there.
constexpr double widestGlyphPixels = 2048;

} // namespace

void Player::textOut(const Record& record)
{
    const qint64 length = record.int16At(0);
    const qint64 stringWords = (std::max<qint64>(length, 0) + 1) / 2;
    if (length <= 0 || !record.hasWords(1 + stringWords + 2)) {
        return;
    }
    drawText(reversedPoint(record, 1 + stringWords), record.bytesFrom(1).first(length),
             std::nullopt, 0, {});
}

// The optional box comes before the string, the optional spacing array after it: one distance
// a byte, from the start of its character to the start of the next, in logical units.
void Player::extTextOut(const Record& record)
{
    if (!record.hasWords(4)) {
        return;
    }
    const qint64 length = std::max<qint64>(record.int16At(2), 0);
    const quint16 options = record.uint16At(3);
    qsizetype stringStart = 4;
    std::optional<QRectF> box;
    if (options & (opaqueBox | clippedBox)) {
        if (!record.hasWords(8)) {
            return;
        }
        box = QRectF(QPointF(record.int16At(4), record.int16At(5)),
                     QPointF(record.int16At(6), record.int16At(7)))
                  .normalized();
        stringStart = 8;
    }
    if (!record.hasWords(stringStart + (length + 1) / 2)) {
        return;
    }
    const qsizetype spacingStart = stringStart + (length + 1) / 2;
    const qint64 spacingWords = options & spacingInPairs ? 2 * length : length;
    QByteArrayView spacing;
    if (length > 0 && record.hasWords(spacingStart + spacingWords)) {
        spacing = record.bytesFrom(spacingStart).first(2 * spacingWords);
    }
    drawText(reversedPoint(record, 0), record.bytesFrom(stringStart).first(length), box, options,
             spacing);
}

// Every create record takes a slot, even a short one, so a font record cut short reads its
// missing fields as 0. The face name is in the font's own code page.
FontObject Player::readFont(const Record& record)
{
    FontObject font;
    font.height = record.int16At(0);
    font.width = std::abs(record.int16At(1));
    font.escapement = record.int16At(2);
    const int weight = record.int16At(4);
    font.font.setWeight(weight > 0 ? QFont::Weight(std::min(weight, 1000)) : QFont::Normal);
    font.font.setItalic(record.byteAt(10) != 0);
    font.font.setUnderline(record.byteAt(11) != 0);
    font.font.setStrikeOut(record.byteAt(12) != 0);
    font.charSet = record.byteAt(13);
    QByteArrayView faceBytes = record.bytesFrom(9).first(
        std::min<qsizetype>(32, std::max<qsizetype>(0, record.byteCount() - 18)));
    const qsizetype end = faceBytes.indexOf('\0');
    faceBytes = end < 0 ? faceBytes : faceBytes.first(end);
    if (const std::optional<KnownFace> known = knownFace(faceBytes, m_textDecoder)) {
        if (font.charSet == DefaultCharSet || font.charSet == AnsiCharSet) {
            font.impliedCharSet = known->charSet;
        }
        font.ascent = known->ascent;
        font.descent = known->descent;
    }
    const quint8 faceCharSet = font.impliedCharSet != 0 ? font.impliedCharSet : font.charSet;
    const QString face =
        m_textDecoder.decode(faceBytes, faceCharSet, SymbolSet::None).text.trimmed();
    font.symbols = symbolSetForFace(face);
    // Symbols are drawn as Unicode characters, so not in the symbol face itself, whose own
    // encoding (where it is installed at all) does not hold them: mathematical ones in a
    // serif face like the one they are set beside, pictures in the common sans face, which
    // has the most of them.
    const QStringList faces =
        font.symbols == SymbolSet::None ? facesFor(face, faceCharSet)
        : font.symbols == SymbolSet::Symbol || font.symbols == SymbolSet::MtExtra
            ? QStringList{QStringLiteral("Times New Roman"), QStringLiteral("serif")}
            : QStringList{QStringLiteral("sans-serif")};
    if (!faces.isEmpty()) {
        font.font.setFamilies(faces);
    }
    return font;
}

QFont Player::deviceFont(double& pixelSize) const
{
    const FontObject& font = m_state.font;
    double size = font.height == 0 ? defaultTextPixels : std::abs(font.height * m_transform.m22());
    size = std::min(size, largestTextPixels);
    QFont result = font.font;
    if (font.height > 0 && size >= 1) {
        // A positive height is the character cell's; the font's size is the cell less its
        // internal leading, the leading of the face asked for where it is known.
        if (font.ascent > 0) {
            size /= font.ascent + font.descent;
        } else {
            result.setPixelSize(int(std::round(size)));
            const double cell = QFontMetricsF(result).height();
            if (cell > 0) {
                size = size * size / cell;
            }
        }
    }
    pixelSize = std::round(size);
    if (pixelSize >= 1) {
        result.setPixelSize(int(pixelSize));
    }
    return result;
}

// Text is drawn in a frame of its own at the anchor: glyph heights follow the mapping's
// vertical scale, widths its horizontal one (through the font's stretch, or a scale of the
// frame when the text is turned), and a font's own width stretches it further. With a
// spacing array each character starts where the array puts it, so that a substitute face of
// other widths stays in place; without one the face spaces them.
void Player::drawText(QPoint reference, QByteArrayView bytes, std::optional<QRectF> box,
                      quint16 options, QByteArrayView spacing)
{
    if (!prepareToDraw()) {
        return;
    }
    const bool updatesPosition = m_state.textAlign & updateCurrentPosition;
    const QPointF anchor =
        m_transform.map(QPointF(updatesPosition ? m_state.currentPosition : reference));
    useDeviceSpace();
    setComposition(QPainter::CompositionMode_SourceOver);
    QRect boxPixels;
    if (box) {
        boxPixels = toDevicePixels(*box);
        if ((options & clippedBox) && !charge(clipSettingWork())) {
            return;
        }
        if (options & opaqueBox) {
            if (!charge(pixelsWork(boxPixels, true))) {
                return;
            }
            m_painter.fillRect(boxPixels, m_state.backgroundColor);
        }
    }
    bytes = bytes.first(std::min({bytes.size(), textLengthLimit, qsizetype(m_textLeft)}));
    m_textLeft -= bytes.size();
    if (bytes.isEmpty() || !m_textAvailable || std::abs(anchor.x()) > farthestText ||
        std::abs(anchor.y()) > farthestText) {
        return;
    }
    double pixelSize = 0;
    QFont font = deviceFont(pixelSize);
    if (pixelSize < 1) {
        return;
    }
    const FontObject& logicalFont = m_state.font;
    const double scaleX = std::abs(m_transform.m11());
    const double scaleY = std::abs(m_transform.m22());
    const bool turned = logicalFont.escapement != 0;
    // A turned text's frame is scaled by the mapping's proportions, so that it turns first and
    // stretches after; an upright one is stretched through the font alone.
    double frameStretch = turned ? std::clamp(scaleX / scaleY, 1.0 / 100, largestStretch) : 1.0;
    double stretch = turned ? 1.0 : scaleX / scaleY;
    if (logicalFont.width > 0) {
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0) {
            stretch = logicalFont.width * scaleX / frameStretch / natural;
        }
    }
    stretch = std::clamp(stretch, 1.0 / 100, largestStretch);
    if (pixelSize * stretch * frameStretch > widestGlyphPixels) {
        frameStretch = std::min(frameStretch, widestGlyphPixels / pixelSize);
        stretch = std::max(1.0 / 100, widestGlyphPixels / (pixelSize * frameStretch));
    }
    // The frame's units along the baseline, per logical unit.
    const double frameUnits = scaleX / frameStretch;
    if (std::abs(stretch - 1.0) >= 0.005) {
        font.setStretch(int(std::round(stretch * 100)));
    }
    const QFontMetricsF metrics(font);
    const quint8 charSet = charSetForText(logicalFont.charSet, logicalFont.impliedCharSet, bytes);
    const DecodedText decoded =
        m_textDecoder.decode(bytes, charSet, logicalFont.symbols, [&metrics](char32_t character) {
            return metrics.inFontUcs4(uint(character));
        });
    if (decoded.text.isEmpty()) {
        return;
    }

    // Each character's advance in logical units, from the spacing of its bytes.
    std::vector<double> advances;
    double logicalWidth = 0;
    if (!spacing.isEmpty()) {
        const qsizetype step = options & spacingInPairs ? 4 : 2;
        advances.reserve(decoded.pieces.size());
        qsizetype byte = 0;
        for (const DecodedText::Piece& piece : decoded.pieces) {
            double advance = 0;
            for (; byte < piece.byteEnd && (byte + 1) * step <= spacing.size(); ++byte) {
                advance += qFromLittleEndian<qint16>(spacing.data() + byte * step);
            }
            advances.push_back(advance);
            logicalWidth += advance;
        }
    } else {
        logicalWidth = metrics.horizontalAdvance(decoded.text) / frameUnits;
    }
    const double width = logicalWidth * frameUnits;
    double x = 0;
    switch (m_state.textAlign & horizontalAlignMask) {
    case alignRight:
        x = -width;
        break;
    case alignCenter:
        x = -width / 2;
        break;
    default:
        break;
    }
    // Text set by its top or bottom keeps the place the face asked for gives it, where that
    // face's cell is known: a face standing in for it may reach further.
    const bool cellKnown = logicalFont.ascent > 0;
    const double ascent = cellKnown ? logicalFont.ascent * pixelSize : metrics.ascent();
    const double descent = cellKnown ? logicalFont.descent * pixelSize : metrics.descent();
    double y = ascent;
    switch (m_state.textAlign & verticalAlignMask) {
    case alignBottom:
        y = -descent;
        break;
    case alignBaseline:
        y = 0;
        break;
    default:
        break;
    }
    if (box && (options & clippedBox)) {
        m_painter.setClipRegion(m_state.clip ? m_state.clip->intersected(boxPixels)
                                             : QRegion(boxPixels));
        m_clipDirty = true;
    }
    m_painter.setFont(font);
    m_painter.setPen(m_state.textColor);
    m_penDirty = true;
    m_painter.translate(anchor);
    if (turned) {
        if (std::abs(frameStretch - 1.0) > 1e-9) {
            m_painter.scale(frameStretch, 1);
        }
        m_painter.rotate(-logicalFont.escapement / 10.0);
    }
    // Turned text is filled as outlines: FreeType fails on some long, slightly turned glyphs,
    // and Qt then draws from a glyph image that is not there.
    QPainterPath outlines;
    const auto drawRun = [&](double at, const QString& run) {
        if (turned) {
            outlines.addText(QPointF(at, y), font, run);
        } else {
            m_painter.drawText(QPointF(at, y), run);
        }
    };
    if (turned && m_state.opaqueBackground) {
        m_painter.fillRect(QRectF(x, y - ascent, width, ascent + descent), m_state.backgroundColor);
    }
    if (advances.empty() || decoded.pieces.size() == 1 || shapedAsWhole(charSet)) {
        drawRun(x, decoded.text);
    } else {
        qsizetype textStart = 0;
        for (std::size_t index = 0; index < decoded.pieces.size(); ++index) {
            const qsizetype textEnd = decoded.pieces[index].textEnd;
            if (textEnd > textStart) {
                drawRun(x, decoded.text.sliced(textStart, textEnd - textStart));
            }
            textStart = textEnd;
            x += advances[index] * frameUnits;
        }
    }
    if (turned) {
        m_painter.fillPath(outlines, m_state.textColor);
    }
    if (updatesPosition) {
        // The position moves the way the text runs on the device, whichever way the mapping
        // counts.
        const int alignment = m_state.textAlign & horizontalAlignMask;
        const double advance = alignment == alignCenter  ? 0
                               : alignment == alignRight ? -logicalWidth
                                                         : logicalWidth;
        const double moved =
            m_state.currentPosition.x() + (m_transform.m11() < 0 ? -advance : advance);
        m_state.currentPosition.setX(int(std::clamp(moved, -32768.0, 32767.0)));
    }
}

} // namespace pictures::wmf
