// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmfplayer.h"

#include <algorithm>

namespace pictures::wmf {

namespace {

// The composition mode nearest to a ternary raster operation with a source bitmap.
QPainter::CompositionMode compositionForRop3(quint32 rop)
{
    switch (rop) {
    case 0x008800C6: // source and destination
        return QPainter::RasterOp_SourceAndDestination;
    case 0x00EE0086: // source or destination
        return QPainter::RasterOp_SourceOrDestination;
    case 0x00660046: // source xor destination
        return QPainter::RasterOp_SourceXorDestination;
    case 0x00330008: // not source
        return QPainter::RasterOp_NotSource;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

// The DIB records carry a device-independent bitmap, the older blits a device-dependent one.
Dib Player::decodeBlitBitmap(const Record& record, qsizetype first, qint64 largestPixels)
{
    if (record.function() == DibBitBlt || record.function() == DibStretchBlt) {
        return decodeDib(record.bytesFrom(first), ColorTable::Colors, largestPixels);
    }
    return {decodeBitmap16(record.bytesFrom(first), largestPixels), false};
}

void Player::playBitmap(const Record& record)
{
    const quint32 rop = record.uint32At(0);
    const auto destination = [&record](qsizetype first) {
        return QRect(record.int16At(first + 3), record.int16At(first + 2),
                     record.int16At(first + 1), record.int16At(first));
    };
    // A blit record carries no bitmap when its parameters are as many words as the high byte
    // of its function says.
    const bool withoutBitmap = record.wordCount() == (record.function() >> 8);
    switch (record.function()) {
    case PatBlt:
        if (record.hasWords(6)) {
            patBlt(destination(2), rop);
        }
        break;
    case StretchDib: {
        if (!record.hasWords(11)) {
            break;
        }
        const QRect source(record.int16At(6), record.int16At(5), record.int16At(4),
                           record.int16At(3));
        const ColorTable table =
            record.uint16At(2) == 1 ? ColorTable::PaletteIndexes : ColorTable::Colors;
        if (prepareMapping()) {
            drawDib(decodeDib(record.bytesFrom(11), table, m_bitmapPixelsLeft), source,
                    destination(7), rop, true);
        }
        break;
    }
    case DibStretchBlt:
    case StretchBlt:
        if (withoutBitmap) {
            patBlt(destination(7), rop);
        } else if (record.hasWords(10) && prepareMapping()) {
            const QRect source(record.int16At(5), record.int16At(4), record.int16At(3),
                               record.int16At(2));
            drawDib(decodeBlitBitmap(record, 10, m_bitmapPixelsLeft), source, destination(6), rop,
                    false);
        }
        break;
    default:
        if (withoutBitmap) {
            patBlt(destination(5), rop);
        } else if (record.hasWords(8) && prepareMapping()) {
            const QRect target = destination(4);
            const QRect source(record.int16At(3), record.int16At(2), target.width(),
                               target.height());
            drawDib(decodeBlitBitmap(record, 8, m_bitmapPixelsLeft), source, target, rop, false);
        }
        break;
    }
}

// A ternary raster operation's truth table is its third byte, indexed by pattern (4), source (2)
// and destination (1) bits. A blit without a bitmap has no source, so only the operations that
// leave the source out are drawn: those of the destination alone (nothing, black, white,
// invert) do what they say, those with the pattern paint the brush through the matching binary
// operation, and those that need a source draw nothing.
void Player::patBlt(const QRectF& logical, quint32 rop)
{
    const unsigned table = (rop >> 16) & 0xFF;
    const bool usesSource = ((table >> 2) & 0x33) != (table & 0x33);
    if (usesSource || table == 0xAA || !prepareToDraw()) {
        return;
    }
    // The same function of pattern and destination, as a binary raster operation: its truth
    // table is indexed by pen (2) and destination (1), and the operations count from 1.
    unsigned binary = 0;
    for (unsigned pattern = 0; pattern < 2; ++pattern) {
        for (unsigned destination = 0; destination < 2; ++destination) {
            if (table & (1U << (pattern * 4 + destination))) {
                binary |= 1U << (pattern * 2 + destination);
            }
        }
    }
    const QRectF rect = atLeastOnePixel(logical.normalized());
    if (!charge(pixelsWork(m_transform.mapRect(rect), table == 0x00 || table == 0xFF))) {
        return;
    }
    switch (table) {
    case 0x00: // black
        setComposition(QPainter::CompositionMode_SourceOver);
        m_painter.fillRect(rect, Qt::black);
        break;
    case 0xFF: // white
        setComposition(QPainter::CompositionMode_SourceOver);
        m_painter.fillRect(rect, Qt::white);
        break;
    case 0x55: // invert the destination
        setComposition(QPainter::RasterOp_NotDestination);
        m_painter.fillRect(rect, Qt::black);
        break;
    default:
        setComposition(compositionForRop2(int(binary) + 1));
        m_painter.fillRect(rect, m_painter.brush());
        break;
    }
}

QRect Player::pixelsBetween(QPointF from, QPointF to)
{
    const int left = qRound(std::min(from.x(), to.x()));
    const int top = qRound(std::min(from.y(), to.y()));
    return {left, top, std::max(1, qRound(std::max(from.x(), to.x())) - left),
            std::max(1, qRound(std::max(from.y(), to.y())) - top)};
}

// Draws the source part of a bitmap over the destination in logical units, mirrored where the
// signs of the two sizes differ. Stretch-DIB counts a bottom-up bitmap's source rows from its
// bottom row; the blits count from the top. The bitmap covers the target pixels between its
// destination's mapped corners.
void Player::drawDib(const Dib& bitmap, QRect source, QRect destination, quint32 rop,
                     bool sourceFromBottom)
{
    QImage image = bitmap.image;
    if (image.isNull()) {
        return;
    }
    const qint64 pixels = qint64(image.width()) * image.height();
    if (pixels > m_bitmapPixelsLeft || !prepareToDraw()) {
        return;
    }
    m_bitmapPixelsLeft -= pixels;
    QRectF sourceRect = QRectF(source).normalized();
    if (sourceFromBottom && bitmap.bottomUp) {
        sourceRect.moveTop(image.height() - sourceRect.bottom());
    }
    sourceRect = sourceRect.intersected(QRectF(image.rect()));
    if (sourceRect.isEmpty() || destination.width() == 0 || destination.height() == 0) {
        return;
    }
    const QPointF from = m_transform.map(QPointF(destination.x(), destination.y()));
    const QPointF to = m_transform.map(QPointF(double(destination.x()) + destination.width(),
                                               double(destination.y()) + destination.height()));
    const QRect target = pixelsBetween(from, to);
    if (!charge(pixelsWork(QRectF(target), false))) {
        return;
    }
    const bool mirrorX = (source.width() < 0) != (to.x() < from.x());
    const bool mirrorY = (source.height() < 0) != (to.y() < from.y());
    if (mirrorX || mirrorY) {
        image = image.copy(sourceRect.toAlignedRect()).mirrored(mirrorX, mirrorY);
        sourceRect = QRectF(image.rect());
    }
    useDeviceSpace();
    setComposition(compositionForRop3(rop));
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, m_state.smoothStretch);
    m_painter.drawImage(QRectF(target), image, sourceRect);
}

} // namespace pictures::wmf
