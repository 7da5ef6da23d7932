// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmfplayer.h"

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

// The drawing budget. Each drawing is charged, before it is drawn, the work it will take,
// estimated in nanoseconds from what drives the rasterizer's cost: the pixels it fills, the
// rows its edges cross, the length and width of its outline, the rectangles of the clip
// region. The costs were measured with Qt 6.4's raster engine on a desktop computer; they
// are deliberately on the high side, so that a hostile file stops early rather than late.

namespace pictures::wmf {

namespace {

constexpr double recordWork = 100;     // reading and sending on any record
constexpr double solidPixelWork = 0.1; // a pixel filled in one colour, drawn over
constexpr double otherPixelWork = 4;   // a pixel hatched, patterned or of a raster operation
constexpr double edgeRowWork = 60;     // one edge of a filled shape crossing one row
constexpr double linePixelWork = 10;   // a pixel of a thin line
constexpr double pointWork = 10;       // a point read and mapped
constexpr double clipRectWork = 5;     // a clip region's rectangle in a region operation
constexpr double clipSetWork = 250;    // a clip region's rectangle handed to the painter
constexpr double tintPixelWork = 2;    // a pixel of a monochrome pattern painted in a colour

QString tooMuchWork()
{
    return QCoreApplication::translate(
        "pictures", "The metafile asks for more drawing than a picture is allowed; it is "
                    "drawn as far as it got.");
}

} // namespace

bool Player::chargeRecord()
{
    return charge(recordWork);
}

double Player::clipSettingWork() const
{
    return m_state.clip ? m_state.clip->rectCount() * clipSetWork : 0;
}

bool Player::charge(double nanoseconds)
{
    if (!m_stopped.isEmpty()) {
        return false;
    }
    if (!(nanoseconds <= double(m_workLeft))) { // NaN included
        stop(tooMuchWork());
        return false;
    }
    m_workLeft -= qint64(nanoseconds);
    return true;
}

void Player::stop(const QString& reason)
{
    if (m_stopped.isEmpty()) {
        m_stopped = reason;
    }
}

bool Player::setClip(QRegion region)
{
    const int before = m_state.clip ? m_state.clip->rectCount() : 1;
    if (!charge((before + region.rectCount()) * clipRectWork)) {
        return false;
    }
    if (region.rectCount() > clipRectLimit) {
        stop(QCoreApplication::translate(
                 "pictures", "The metafile's clip region grows past %1 rectangles; it is drawn "
                             "as far as it got.")
                 .arg(clipRectLimit));
        return false;
    }
    m_state.clip = std::move(region);
    m_clipDirty = true;
    return true;
}

double Player::pixelsWork(const QRectF& deviceArea, bool solid) const
{
    const QRectF visible = deviceArea.intersected(QRectF(m_targetPixels));
    if (visible.isEmpty()) {
        return 0;
    }
    double work = visible.width() * visible.height() * (solid ? solidPixelWork : otherPixelWork);
    if (m_state.clip) {
        work += m_state.clip->rectCount() * clipRectWork;
    }
    return work;
}

double Player::tintWork(const QImage& pattern)
{
    return double(pattern.width()) * pattern.height() * tintPixelWork;
}

double Player::fillWork(const QRectF& deviceBounds, double edgeRows) const
{
    if (m_state.brush.style == BrushNull) {
        return 0;
    }
    const bool solid =
        m_state.brush.style == BrushSolid && m_composition == QPainter::CompositionMode_SourceOver;
    return pixelsWork(deviceBounds, solid) + edgeRows * edgeRowWork;
}

// A thin pen touches each pixel of the line once; a wide one is filled as an outline of its
// own, which crosses about twice the rows the line does.
double Player::outlineWork(double length, double edgeRows) const
{
    if (m_painter.pen().style() == Qt::NoPen) {
        return 0;
    }
    const double width = std::max(1.0, m_painter.pen().widthF());
    if (width <= 1) {
        return length * linePixelWork;
    }
    return length * width * otherPixelWork + 2 * (edgeRows + width) * edgeRowWork;
}

double Player::shapeWork(const QRectF& logical) const
{
    const QRectF device = m_transform.mapRect(logical);
    const double height = std::min(device.height(), double(m_targetPixels.height())) + 1;
    const double width = std::min(device.width(), double(m_targetPixels.width())) + 1;
    return fillWork(device, 2 * height) + outlineWork(2 * (width + height), 2 * height);
}

// Only the rows and columns of the target count: the rasterizer skips what lies outside.
double Player::pointsWork(qsizetype first, qsizetype count, bool filled, bool closed) const
{
    if (count <= 0) {
        return 0;
    }
    const double rows = m_targetPixels.height();
    const double reach = m_targetPixels.width() + rows;
    double edgeRows = 0;
    double length = 0;
    QPointF previous = m_transform.map(QPointF(m_points[first]));
    QPointF least = previous;
    QPointF most = previous;
    const qsizetype edges = closed ? count : count - 1;
    for (qsizetype index = 1; index <= edges; ++index) {
        const QPointF point = m_transform.map(QPointF(m_points[first + index % count]));
        const double dx = std::abs(point.x() - previous.x());
        const double dy = std::abs(point.y() - previous.y());
        edgeRows += std::min(dy, rows) + 1;
        length += std::min(std::max(dx, dy), reach) + 1;
        least = QPointF(std::min(least.x(), point.x()), std::min(least.y(), point.y()));
        most = QPointF(std::max(most.x(), point.x()), std::max(most.y(), point.y()));
        previous = point;
    }
    double work = count * pointWork + outlineWork(length, edgeRows);
    if (filled) {
        work += fillWork(QRectF(least, most), edgeRows);
    }
    return work;
}

} // namespace pictures::wmf
