// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmfplayer.h"

#include <algorithm>
#include <cmath>

// The records of objects and state: pens, brushes, fonts and the object table; colours,
// modes, saving and restoring; the window and viewport; clipping.

namespace pictures::wmf {

namespace {

// Origins and extents stay within this many logical units, so that sums of them can't
// overflow.
constexpr qint64 coordinateLimit = 1 << 30;

enum BackgroundMode
{
    Transparent = 1,
    Opaque = 2
};
enum FillMode
{
    Alternate = 1,
    Winding = 2
};
constexpr int halftoneStretch = 4;

bool withinCoordinateLimit(qint64 x, qint64 y)
{
    return std::abs(x) <= coordinateLimit && std::abs(y) <= coordinateLimit;
}

} // namespace

void Player::playState(const Record& record)
{
    switch (record.function()) {
    case SetBackgroundMode: {
        const int mode = record.uint16At(0);
        if (mode == Transparent || mode == Opaque) {
            m_state.opaqueBackground = mode == Opaque;
            m_backgroundDirty = true;
        }
        break;
    }
    case SetBackgroundColor:
        m_state.backgroundColor = colorAt(record, 0);
        m_backgroundDirty = true;
        m_brushDirty = m_brushDirty || m_state.brush.monochrome;
        break;
    case SetTextColor:
        m_state.textColor = colorAt(record, 0);
        m_brushDirty = m_brushDirty || m_state.brush.monochrome;
        break;
    case SetTextAlign:
        m_state.textAlign = record.uint16At(0);
        break;
    case SetPolyFillMode: {
        const int mode = record.uint16At(0);
        if (mode == Alternate || mode == Winding) {
            m_state.fillRule = mode == Winding ? Qt::WindingFill : Qt::OddEvenFill;
        }
        break;
    }
    case SetRop2: {
        const int rop2 = record.uint16At(0);
        if (rop2 >= 1 && rop2 <= 16) {
            m_state.rop2 = rop2;
        }
        break;
    }
    case SetStretchBltMode:
        m_state.smoothStretch = record.uint16At(0) == halftoneStretch;
        break;
    case SaveDc:
        saveState();
        break;
    case RestoreDc:
        restoreState(record.int16At(0));
        break;
    case IntersectClipRect:
    case ExcludeClipRect:
        clipRect(record, record.function() == ExcludeClipRect);
        break;
    case OffsetClipRegion:
        offsetClip(record);
        break;
    case SelectClipRegion:
        // Regions are kept only as placeholders, so a selected one lifts the clipping: the
        // picture then shows more than it should rather than less.
        m_state.clip.reset();
        m_clipDirty = true;
        break;
    default:
        break; // records that change nothing drawn here, or that are not known, are skipped
    }
}

void Player::playMapping(const Record& record)
{
    Mapping& mapping = m_state.mapping;
    const QPoint point = reversedPoint(record, 0);
    switch (record.function()) {
    case SetMapMode: {
        const int mode = record.uint16At(0);
        if (mode >= MapText && mode <= MapAnisotropic) {
            mapping.mode = mode;
        }
        break;
    }
    case SetWindowOrg:
        mapping.windowOrigin = point;
        break;
    case SetViewportOrg:
        mapping.viewportOrigin = point;
        break;
    case SetWindowExt:
        setWindowExtent(record);
        break;
    case SetViewportExt:
        if (point.x() != 0 && point.y() != 0) {
            mapping.viewportExtent = point;
        }
        break;
    case OffsetWindowOrg:
    case OffsetViewportOrg: {
        QPoint& origin =
            record.function() == OffsetWindowOrg ? mapping.windowOrigin : mapping.viewportOrigin;
        const qint64 x = qint64(origin.x()) + point.x();
        const qint64 y = qint64(origin.y()) + point.y();
        if (withinCoordinateLimit(x, y)) {
            origin = QPoint(int(x), int(y));
        }
        break;
    }
    case ScaleWindowExt:
        scaleExtent(record, mapping.windowExtent);
        break;
    case ScaleViewportExt:
        scaleExtent(record, mapping.viewportExtent);
        break;
    default:
        break;
    }
    m_transformDirty = true;
}

void Player::setWindowExtent(const Record& record)
{
    const QPoint extent = reversedPoint(record, 0);
    if (extent.x() != 0 && extent.y() != 0) {
        m_state.mapping.windowExtent = extent;
        m_windowExtentSet = true;
    }
}

// The parameters are the y denominator and numerator, then the x ones.
void Player::scaleExtent(const Record& record, QPoint& extent)
{
    const qint64 yDenominator = record.int16At(0);
    const qint64 yNumerator = record.int16At(1);
    const qint64 xDenominator = record.int16At(2);
    const qint64 xNumerator = record.int16At(3);
    if (xDenominator == 0 || yDenominator == 0) {
        return;
    }
    const qint64 x = extent.x() * xNumerator / xDenominator;
    const qint64 y = extent.y() * yNumerator / yDenominator;
    if (x != 0 && y != 0 && withinCoordinateLimit(x, y)) {
        extent = QPoint(int(x), int(y));
    }
}

void Player::playObject(const Record& record)
{
    switch (record.function()) {
    case SelectObject:
        selectObject(record.uint16At(0));
        break;
    case DeleteObject:
        // The drawing state holds copies, so deleting a selected object leaves it in use, as
        // the format's players do.
        m_objects.remove(record.uint16At(0));
        break;
    default:
        createObject(record);
        break;
    }
}

// Every create record takes a slot, even a short one (its missing fields read as 0), so that
// the slots the later records name stay where the file's writer meant them.
void Player::createObject(const Record& record)
{
    switch (record.function()) {
    case CreatePenIndirect: {
        PenObject pen;
        pen.style = record.uint16At(0);
        pen.width = std::abs(record.int16At(1));
        pen.color = colorAt(record, 3);
        m_objects.add(pen);
        break;
    }
    case CreateBrushIndirect: {
        BrushObject brush;
        brush.style = record.uint16At(0);
        brush.color = colorAt(record, 1);
        brush.hatch = record.uint16At(3);
        m_objects.add(brush);
        break;
    }
    case CreateFontIndirect:
        m_objects.add(readFont(record));
        break;
    case DibCreatePatternBrush: {
        // A pattern brush (rather than a DIB pattern brush) takes a one-bit bitmap as a
        // monochrome pattern, and its colour table as colours whatever the record says.
        const bool patternStyle = record.uint16At(0) == BrushPattern;
        const Dib pattern =
            decodeDib(record.bytesFrom(2),
                      !patternStyle && record.uint16At(1) == 1 ? ColorTable::PaletteIndexes
                                                               : ColorTable::Colors,
                      std::min(patternPixelLimit, m_bitmapPixelsLeft),
                      patternStyle ? OneBit::Bits : OneBit::Colors);
        m_objects.add(patternBrush(pattern.image, pattern.bits));
        break;
    }
    case CreatePatternBrush: {
        // The old bitmap, then fields of no use here, then its pixels. Those of one bit are a
        // monochrome pattern; those of a device palette are drawn as a mid grey.
        constexpr qsizetype pixelsFrom = 32;
        const QImage pattern = decodeBitmap16(
            record.bytesFrom(0), std::min(patternPixelLimit, m_bitmapPixelsLeft), pixelsFrom);
        m_objects.add(patternBrush(pattern, record.byteAt(9) == 1));
        break;
    }
    default:
        m_objects.add(PlaceholderObject());
        break;
    }
}

BrushObject Player::patternBrush(const QImage& pattern, bool monochrome)
{
    BrushObject brush;
    if (pattern.isNull()) {
        brush.color = Qt::gray;
        return brush;
    }
    brush.style = BrushPattern;
    brush.pattern = pattern;
    brush.monochrome = monochrome;
    m_bitmapPixelsLeft -= qint64(pattern.width()) * pattern.height();
    return brush;
}

void Player::selectObject(int index)
{
    const GraphicsObject* object = m_objects.at(index);
    if (object == nullptr) {
        return;
    }
    if (const auto* pen = std::get_if<PenObject>(object)) {
        m_state.pen = *pen;
        m_penDirty = true;
    } else if (const auto* brush = std::get_if<BrushObject>(object)) {
        m_state.brush = *brush;
        m_brushDirty = true;
    } else if (const auto* font = std::get_if<FontObject>(object)) {
        m_state.font = *font;
    }
}

void Player::saveState()
{
    if (int(m_savedStates.size()) >= saveDepthLimit) {
        ++m_savesPastLimit;
        return;
    }
    m_savedStates.push_back(m_state);
}

// A negative count restores the state saved that many saves ago; a positive one the state of
// that save counted from the first.
void Player::restoreState(int which)
{
    const int kept = int(m_savedStates.size());
    int restoreTo = 0;
    if (which < 0) {
        const int levels = -which;
        const int unkept = std::min(levels, m_savesPastLimit);
        if (levels - unkept > kept) {
            return;
        }
        m_savesPastLimit -= unkept;
        if (levels == unkept) {
            return; // only saves that were not kept are undone
        }
        restoreTo = kept - (levels - unkept);
    } else if (which > 0 && which <= kept) {
        restoreTo = which - 1;
        m_savesPastLimit = 0;
    } else {
        return;
    }
    m_state = std::move(m_savedStates[restoreTo]);
    m_savedStates.resize(restoreTo);
    markAllDirty();
}

void Player::clipRect(const Record& record, bool exclude)
{
    if (!record.hasWords(4) || !prepareMapping()) {
        return;
    }
    const QRect rect = toDevicePixels(reversedRect(record, 0));
    const QRegion current = m_state.clip.value_or(QRegion(m_targetPixels));
    setClip(exclude ? current.subtracted(rect) : current.intersected(rect));
}

void Player::offsetClip(const Record& record)
{
    if (!m_state.clip || !prepareMapping()) {
        return;
    }
    const QPointF offset =
        m_transform.map(QPointF(reversedPoint(record, 0))) - m_transform.map(QPointF(0, 0));
    const double limit = 4.0 * std::max(m_targetPixels.width(), m_targetPixels.height()) + 4;
    const QPoint pixels(qRound(std::clamp(offset.x(), -limit, limit)),
                        qRound(std::clamp(offset.y(), -limit, limit)));
    setClip(m_state.clip->translated(pixels).intersected(m_targetPixels));
}

} // namespace pictures::wmf
