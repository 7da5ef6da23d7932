// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmfplayer.h"

#include <QtEndian>

namespace pictures::wmf {

namespace {

// A metafile comment that carries part of an enhanced metafile: the escape's function and
// size, then this header, then the part.
constexpr quint16 commentEscape = 0x000F;
constexpr quint32 embeddedKey = 0x43464D57; // "WMFC"
constexpr quint32 embeddedType = 1;
constexpr qsizetype embeddedHeaderBytes = 34;

// Enhanced metafile records, numbered as that format numbers them.
constexpr quint32 emfHeader = 1;
constexpr quint32 emfEnd = 14;
constexpr quint32 emfBitBlt = 76;
constexpr quint32 emfStretchBlt = 77;
constexpr quint32 emfSetDiBitsToDevice = 80;
constexpr quint32 emfStretchDiBits = 81;
constexpr quint32 emfSignature = 0x464D4520; // " EMF"

quint32 u32(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

qint32 i32(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.data() + offset);
}

// A rectangle stored as left, top, right, bottom, the right and bottom edges inside it.
QRectF inclusiveRect(QByteArrayView bytes, qsizetype offset)
{
    const qint64 left = i32(bytes, offset);
    const qint64 top = i32(bytes, offset + 4);
    const qint64 right = i32(bytes, offset + 8);
    const qint64 bottom = i32(bytes, offset + 12);
    return QRectF(double(left), double(top), double(right - left + 1), double(bottom - top + 1));
}

// Where a bitmap record keeps its parts, counted from the record's start.
struct BitmapFields
{
    qsizetype fixedBytes; // the record's fields before any bitmap
    qsizetype source;     // x, y of the source; the sizes follow unless given apart
    qsizetype sourceSize; // cx, cy of the source; -1: the destination's
    qsizetype bitmap;     // offset and size of the header, then of the bits
    qsizetype usage;      // how the colour table is read
    bool sourceFromBottom;
};

const BitmapFields* fieldsOf(quint32 type)
{
    static constexpr BitmapFields bitBlt{100, 44, -1, 84, 80, false};
    static constexpr BitmapFields stretchBlt{108, 44, 100, 84, 80, false};
    static constexpr BitmapFields setDiBits{76, 32, 40, 48, 64, true};
    static constexpr BitmapFields stretchDiBits{80, 32, 40, 48, 64, true};
    switch (type) {
    case emfBitBlt:
        return &bitBlt;
    case emfStretchBlt:
        return &stretchBlt;
    case emfSetDiBitsToDevice:
        return &setDiBits;
    case emfStretchDiBits:
        return &stretchDiBits;
    default:
        return nullptr;
    }
}

} // namespace

// The parts come in order, each saying how many bytes the whole has; a part out of step
// drops the picture.
void Player::collectComment(const Record& record)
{
    if (m_embeddedBroken || record.uint16At(0) != commentEscape) {
        return;
    }
    const QByteArrayView comment = record.bytesFrom(2).first(
        std::min<qsizetype>(record.uint16At(1), std::max<qsizetype>(0, record.byteCount() - 4)));
    if (comment.size() < embeddedHeaderBytes || u32(comment, 0) != embeddedKey ||
        u32(comment, 4) != embeddedType) {
        return;
    }
    const qint64 partBytes = u32(comment, 22);
    const qint64 remaining = u32(comment, 26);
    const qint64 total = u32(comment, 30);
    if (m_embedded.isEmpty()) {
        m_embeddedTotal = total;
    }
    if (total != m_embeddedTotal || total > m_data.size() ||
        partBytes > comment.size() - embeddedHeaderBytes ||
        m_embedded.size() + partBytes + remaining != total) {
        m_embeddedBroken = true;
        m_embedded.clear();
        return;
    }
    m_embedded.append(comment.sliced(embeddedHeaderBytes, partBytes));
}

void Player::finish()
{
    if (!m_drawnAnything && !m_embeddedBroken && !m_embedded.isEmpty() &&
        m_embedded.size() == m_embeddedTotal) {
        drawEmbeddedBitmaps();
    }
}

// Of the embedded picture only its bitmaps are drawn: each record says in device units where
// its output lands, so that the picture's own mapping records need not be played, and the
// picture's bounds, in the same units, are fitted onto the frame.
void Player::drawEmbeddedBitmaps()
{
    const QByteArrayView emf(m_embedded);
    if (emf.size() < 88 || u32(emf, 0) != emfHeader || u32(emf, 40) != emfSignature) {
        return;
    }
    const QRectF bounds = inclusiveRect(emf, 8);
    if (!(bounds.width() > 0 && bounds.height() > 0) || m_target.isEmpty()) {
        return;
    }
    const QTransform fit = QTransform::fromTranslate(-bounds.left(), -bounds.top()) *
                           QTransform::fromScale(m_target.width() / bounds.width(),
                                                 m_target.height() / bounds.height()) *
                           QTransform::fromTranslate(m_target.left(), m_target.top());
    useDeviceSpace();
    m_painter.setClipping(false);
    m_clipDirty = true;
    setComposition(QPainter::CompositionMode_SourceOver);
    qsizetype offset = u32(emf, 4);
    for (int count = 0; count < RecordCursor::recordLimit; ++count) {
        if (offset < 0 || emf.size() - offset < 8) {
            break;
        }
        const quint32 type = u32(emf, offset);
        const qint64 size = u32(emf, offset + 4);
        if (size < 8 || size % 4 != 0 || size > emf.size() - offset || type == emfEnd) {
            break;
        }
        const QByteArrayView bytes = emf.sliced(offset, size);
        offset += size;
        const BitmapFields* fields = fieldsOf(type);
        if (fields == nullptr || bytes.size() < fields->fixedBytes) {
            continue;
        }
        const qint64 headerAt = u32(bytes, fields->bitmap);
        const qint64 headerBytes = u32(bytes, fields->bitmap + 4);
        const qint64 bitsAt = u32(bytes, fields->bitmap + 8);
        const qint64 bitsBytes = u32(bytes, fields->bitmap + 12);
        if (headerBytes == 0 || headerAt > size || headerBytes > size - headerAt || bitsAt > size ||
            bitsBytes > size - bitsAt) {
            continue; // a blit without a bitmap, or one that is not inside its record
        }
        const QByteArray packed =
            QByteArray(bytes.sliced(headerAt, headerBytes).data(), qsizetype(headerBytes)) +
            QByteArray(bytes.sliced(bitsAt, bitsBytes).data(), qsizetype(bitsBytes));
        const Dib bitmap = decodeDib(packed,
                                     u32(bytes, fields->usage) == 1 ? ColorTable::PaletteIndexes
                                                                    : ColorTable::Colors,
                                     m_bitmapPixelsLeft);
        const QImage& image = bitmap.image;
        const qint64 pixels = qint64(image.width()) * image.height();
        if (image.isNull() || pixels > m_bitmapPixelsLeft) {
            continue;
        }
        m_bitmapPixelsLeft -= pixels;
        const qint64 sourceWidth =
            fields->sourceSize < 0 ? i32(bytes, 32) : i32(bytes, fields->sourceSize);
        const qint64 sourceHeight =
            fields->sourceSize < 0 ? i32(bytes, 36) : i32(bytes, fields->sourceSize + 4);
        QRectF source(double(i32(bytes, fields->source)), double(i32(bytes, fields->source + 4)),
                      double(sourceWidth), double(sourceHeight));
        source = source.normalized();
        if (fields->sourceFromBottom && bitmap.bottomUp) {
            source.moveTop(image.height() - source.bottom());
        }
        source = source.intersected(QRectF(image.rect()));
        const QRectF bitmapBounds = inclusiveRect(bytes, 8);
        const QRectF destination(
            pixelsBetween(fit.map(bitmapBounds.topLeft()), fit.map(bitmapBounds.bottomRight())));
        if (source.isEmpty() || !destination.intersects(QRectF(m_targetPixels))) {
            continue;
        }
        if (!charge(pixelsWork(destination, false))) {
            return;
        }
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, m_state.smoothStretch);
        m_painter.drawImage(destination, image, source);
    }
}

} // namespace pictures::wmf
