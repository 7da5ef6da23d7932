// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmfplayer.h"

#include <algorithm>
#include <cmath>
#include <QGuiApplication>

// The player's core: records sent to their family, the frame fitted into the target, and the
// painter readied for drawing. The families' records are played in wmfobjects.cpp (objects,
// state, mapping, clipping), wmfshapes.cpp, wmftext.cpp and wmfblits.cpp.

namespace pictures::wmf {

namespace {

// A mapping must keep every logical point, all of them 16-bit, within this many target pixels
// of the origin, where the rasterizer's fixed-point arithmetic is exact; and must not shrink
// the drawing below this scale. Past either, drawing waits for a sane mapping.
constexpr double farthestReach = 1 << 24;
constexpr double smallestScale = 1e-6;
constexpr double widestPen = 1024;

Qt::BrushStyle hatchStyle(quint16 hatch)
{
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern;
    case 3:
        return Qt::BDiagPattern;
    case 4:
        return Qt::CrossPattern;
    case 5:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

QVector<qreal> dashPattern(int style)
{
    switch (style) {
    case PenDash:
        return {18, 6};
    case PenDot:
        return {3, 3};
    case PenDashDot:
        return {9, 6, 3, 6};
    default:
        return {9, 3, 3, 3, 3, 3};
    }
}

} // namespace

// The composition mode nearest to a binary raster operation on the pen or brush.
QPainter::CompositionMode compositionForRop2(int rop2)
{
    switch (rop2) {
    case 1:
        return QPainter::RasterOp_ClearDestination;
    case 2:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3:
        return QPainter::RasterOp_NotSourceAndDestination;
    case 4:
        return QPainter::RasterOp_NotSource;
    case 5:
        return QPainter::RasterOp_SourceAndNotDestination;
    case 6:
        return QPainter::RasterOp_NotDestination;
    case 7:
        return QPainter::RasterOp_SourceXorDestination;
    case 8:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9:
        return QPainter::RasterOp_SourceAndDestination;
    case 10:
        return QPainter::RasterOp_NotSourceXorDestination;
    case 11:
        return QPainter::CompositionMode_Destination;
    case 15:
        return QPainter::RasterOp_SourceOrDestination;
    case 16:
        return QPainter::RasterOp_SetDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

Player::Player(QPainter& painter, const QRectF& target, const Header& header, QByteArrayView data)
    : m_painter(painter), m_target(target), m_targetPixels(target.toAlignedRect()),
      m_header(header), m_data(data), m_objects(header.objectCount),
      m_textAvailable(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setClipping(false);
    // A placeable file is played the way programs place it: its window, the header's bounds
    // until the file sets its own, is fitted onto the frame whatever the default mapping mode
    // would do, so a window with a negative extent flips the picture.
    const QRectF& bounds = header.bounds;
    if (header.placeable && bounds.width() != 0 && bounds.height() != 0) {
        Mapping& mapping = m_state.mapping;
        mapping.mode = MapAnisotropic;
        mapping.windowOrigin = bounds.topLeft().toPoint();
        mapping.windowExtent = QPoint(int(bounds.width()), int(bounds.height()));
        mapping.viewportExtent =
            QPoint(std::abs(mapping.windowExtent.x()), std::abs(mapping.windowExtent.y()));
    }
}

void Player::play(const Record& record)
{
    if (!chargeRecord()) {
        return;
    }
    switch (record.function()) {
    case SetWindowOrg:
    case SetWindowExt:
    case SetViewportOrg:
    case SetViewportExt:
    case OffsetWindowOrg:
    case OffsetViewportOrg:
    case ScaleWindowExt:
    case ScaleViewportExt:
    case SetMapMode:
        playMapping(record);
        break;
    case CreatePenIndirect:
    case CreateBrushIndirect:
    case CreateFontIndirect:
    case CreatePalette:
    case CreateRegion:
    case CreatePatternBrush:
    case DibCreatePatternBrush:
    case SelectObject:
    case DeleteObject:
        playObject(record);
        break;
    case Rectangle:
    case Ellipse:
    case RoundRect:
    case Arc:
    case Pie:
    case Chord:
    case LineTo:
    case MoveTo:
    case Polyline:
    case Polygon:
    case PolyPolygon:
    case SetPixel:
        playShape(record);
        break;
    case TextOut:
        textOut(record);
        break;
    case ExtTextOut:
        extTextOut(record);
        break;
    case Escape:
        collectComment(record);
        break;
    case PatBlt:
    case StretchDib:
    case DibStretchBlt:
    case DibBitBlt:
    case StretchBlt:
    case BitBlt:
        playBitmap(record);
        break;
    default:
        playState(record);
        break;
    }
}

void Player::markAllDirty()
{
    m_transformDirty = true;
    m_penDirty = true;
    m_brushDirty = true;
    m_backgroundDirty = true;
    m_clipDirty = true;
}

QRect Player::toDevicePixels(const QRectF& logical) const
{
    const QRectF mapped =
        m_transform.mapRect(logical).intersected(QRectF(m_targetPixels.adjusted(-1, -1, 1, 1)));
    if (mapped.isEmpty()) {
        return {};
    }
    return QRect(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                 QPoint(qRound(mapped.right()) - 1, qRound(mapped.bottom()) - 1));
}

QRectF Player::atLeastOnePixel(const QRectF& logical) const
{
    const QRectF device = m_transform.mapRect(logical);
    if (logical.width() == 0 || logical.height() == 0 ||
        (device.width() >= 1 && device.height() >= 1)) {
        return logical;
    }
    QRectF widened = device;
    if (device.width() < 1) {
        widened.setLeft(std::round(device.center().x() - 0.5));
        widened.setWidth(1);
    }
    if (device.height() < 1) {
        widened.setTop(std::round(device.center().y() - 0.5));
        widened.setHeight(1);
    }
    return m_transform.inverted().mapRect(widened);
}

void Player::fixFrame()
{
    m_frameFixed = true;
    const Mapping& mapping = m_state.mapping;
    QRectF frame;
    if (m_windowExtentSet) {
        frame = QRectF(mapping.windowOrigin,
                       QSizeF(mapping.windowExtent.x(), mapping.windowExtent.y()));
    } else if (m_header.placeable && m_header.bounds.width() != 0 &&
               m_header.bounds.height() != 0) {
        frame = m_header.bounds;
    } else {
        frame = drawingBounds(m_data, m_header.firstRecord);
    }
    QRectF device = mapping.toDevice().mapRect(frame.normalized());
    // A drawing that is one straight line still gets a frame, square on the line's length.
    if (device.width() <= 0) {
        device.setWidth(device.height());
    }
    if (device.height() <= 0) {
        device.setHeight(device.width());
    }
    if (!(device.width() > 0 && device.height() > 0) || m_target.isEmpty()) {
        return;
    }
    m_fit = QTransform::fromTranslate(-device.left(), -device.top()) *
            QTransform::fromScale(m_target.width() / device.width(),
                                  m_target.height() / device.height()) *
            QTransform::fromTranslate(m_target.left(), m_target.top());
    m_drawable = true;
}

void Player::updateTransform()
{
    m_transformDirty = false;
    m_transform = m_state.mapping.toDevice() * m_fit;
    const double scaleX = std::abs(m_transform.m11());
    const double scaleY = std::abs(m_transform.m22());
    const double reach = std::max(scaleX, scaleY) * 32768.0 +
                         std::max(std::abs(m_transform.dx()), std::abs(m_transform.dy()));
    m_transformUsable =
        std::min(scaleX, scaleY) >= smallestScale && reach <= farthestReach; // false for NaN
    m_painter.setWorldTransform(m_transform);
    m_penDirty = true;
    m_brushDirty = true;
}

bool Player::prepareMapping()
{
    if (!m_frameFixed) {
        fixFrame();
    }
    if (!m_drawable) {
        return false;
    }
    if (m_transformDirty) {
        updateTransform();
    }
    return m_transformUsable;
}

bool Player::prepareToDraw()
{
    m_drawnAnything = true;
    if (!prepareMapping()) {
        return false;
    }
    if (m_penDirty) {
        m_painter.setPen(makePen());
        m_penDirty = false;
    }
    if (m_brushDirty) {
        if (m_state.brush.monochrome && !tintPattern()) {
            return false;
        }
        m_painter.setBrush(makeBrush());
        m_brushDirty = false;
    }
    if (m_backgroundDirty) {
        m_painter.setBackgroundMode(m_state.opaqueBackground ? Qt::OpaqueMode
                                                             : Qt::TransparentMode);
        m_painter.setBackground(m_state.backgroundColor);
        m_backgroundDirty = false;
    }
    if (m_clipDirty) {
        if (!charge(clipSettingWork())) {
            return false;
        }
        if (m_state.clip) {
            m_painter.setWorldTransform(QTransform());
            m_painter.setClipRegion(*m_state.clip);
            m_painter.setWorldTransform(m_transform);
        } else {
            m_painter.setClipping(false);
        }
        m_clipDirty = false;
    }
    setComposition(compositionForRop2(m_state.rop2));
    return true;
}

// For drawing in target pixels; the next prepareToDraw() brings the mapping back.
void Player::useDeviceSpace()
{
    m_painter.setWorldTransform(QTransform());
    m_transformDirty = true;
}

void Player::setComposition(QPainter::CompositionMode mode)
{
    if (mode != m_composition) {
        m_painter.setCompositionMode(mode);
        m_composition = mode;
    }
}

// Pens are cosmetic, their width taken through the horizontal scale as the format does, so a
// thin line stays one pixel at any size. Styled lines are one pixel wide, as wide pens of
// those styles are drawn solid.
QPen Player::makePen() const
{
    const PenObject& pen = m_state.pen;
    const int style = pen.style & 0x0F;
    if (style == PenNull) {
        return QPen(Qt::NoPen);
    }
    const double width =
        std::clamp(std::round(pen.width * std::abs(m_transform.m11())), 1.0, widestPen);
    QPen result(pen.color, width);
    result.setCosmetic(true);
    switch (pen.style & 0x0F00) {
    case 0x0100:
        result.setCapStyle(Qt::SquareCap);
        break;
    case 0x0200:
        result.setCapStyle(Qt::FlatCap);
        break;
    default:
        result.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (pen.style & 0xF000) {
    case 0x1000:
        result.setJoinStyle(Qt::BevelJoin);
        break;
    case 0x2000:
        result.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        result.setJoinStyle(Qt::RoundJoin);
        break;
    }
    if (style >= PenDash && style <= PenDashDotDot && width <= 1) {
        result.setDashPattern(dashPattern(style));
        result.setCapStyle(Qt::FlatCap);
    }
    return result;
}

bool Player::tintPattern()
{
    const QImage& pattern = m_state.brush.pattern;
    const QRgb text = m_state.textColor.rgb();
    const QRgb background = m_state.backgroundColor.rgb();
    if (pattern.cacheKey() == m_tintedFrom && m_tintedColors[0] == text &&
        m_tintedColors[1] == background) {
        return true;
    }
    if (!charge(tintWork(pattern))) {
        return false;
    }
    m_tintedPattern = pattern.copy();
    for (int y = 0; y < m_tintedPattern.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(m_tintedPattern.scanLine(y));
        for (int x = 0; x < m_tintedPattern.width(); ++x) {
            pixels[x] = qGray(pixels[x]) < 128 ? text : background;
        }
    }
    m_tintedFrom = pattern.cacheKey();
    m_tintedColors[0] = text;
    m_tintedColors[1] = background;
    return true;
}

QBrush Player::makeBrush() const
{
    const BrushObject& brush = m_state.brush;
    switch (brush.style) {
    case BrushNull:
        return Qt::NoBrush;
    case BrushHatched:
        return QBrush(brush.color, hatchStyle(brush.hatch));
    case BrushPattern: {
        // A pattern repeats in device pixels, whatever the mapping.
        QBrush result(brush.monochrome ? m_tintedPattern : brush.pattern);
        result.setTransform(
            QTransform::fromScale(1.0 / m_transform.m11(), 1.0 / m_transform.m22()));
        return result;
    }
    default:
        return QBrush(brush.color);
    }
}

} // namespace pictures::wmf
