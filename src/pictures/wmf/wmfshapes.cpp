// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmfplayer.h"

#include <algorithm>
#include <cmath>
#include <QCoreApplication>
#include <QPainterPath>
#include <QtMath>

// The records that draw with the pen and the brush: lines, rectangles, ellipses and their
// parts, polygons and pixels.

namespace pictures::wmf {

bool Player::readPoints(const Record& record, qsizetype first, qint64 count)
{
    if (count <= 0 || !record.hasWords(first + 2 * count)) {
        return false;
    }
    if (count > shapePointLimit) {
        stop(QCoreApplication::translate(
                 "pictures", "A shape of the metafile has more than %1 points; it is drawn as far "
                             "as it got.")
                 .arg(shapePointLimit));
        return false;
    }
    m_points.resize(count);
    for (qint64 index = 0; index < count; ++index) {
        m_points[index] =
            QPoint(record.int16At(first + 2 * index), record.int16At(first + 2 * index + 1));
    }
    return true;
}

void Player::playShape(const Record& record)
{
    switch (record.function()) {
    case Rectangle:
    case Ellipse:
    case RoundRect:
        drawRect(record);
        break;
    case Arc:
        drawArc(record, ArcShape::Arc);
        break;
    case Pie:
        drawArc(record, ArcShape::Pie);
        break;
    case Chord:
        drawArc(record, ArcShape::Chord);
        break;
    case MoveTo:
        m_state.currentPosition = reversedPoint(record, 0);
        break;
    case LineTo: {
        const QPoint to = reversedPoint(record, 0);
        if (record.hasWords(2) && prepareToDraw()) {
            m_points = QPolygon({m_state.currentPosition, to});
            if (charge(pointsWork(0, 2, false, false))) {
                m_painter.drawLine(m_state.currentPosition, to);
            }
        }
        m_state.currentPosition = to;
        break;
    }
    case Polyline:
    case Polygon:
        drawPolygon(record, record.function() == Polygon);
        break;
    case PolyPolygon:
        drawPolyPolygon(record);
        break;
    default:
        drawPixel(record);
        break;
    }
}

void Player::drawRect(const Record& record)
{
    const qsizetype first = record.function() == RoundRect ? 2 : 0;
    if (!record.hasWords(first + 4) || !prepareToDraw()) {
        return;
    }
    const QRectF rect = reversedRect(record, first);
    if (!charge(shapeWork(rect))) {
        return;
    }
    switch (record.function()) {
    case Rectangle:
        // An outline shows however thin the rectangle; a fill alone is a rule kept visible.
        m_painter.drawRect(m_painter.pen().style() == Qt::NoPen ? atLeastOnePixel(rect) : rect);
        break;
    case Ellipse:
        m_painter.drawEllipse(rect);
        break;
    default: {
        const double xRadius = std::min(std::abs(record.int16At(1)) / 2.0, rect.width() / 2);
        const double yRadius = std::min(std::abs(record.int16At(0)) / 2.0, rect.height() / 2);
        m_painter.drawRoundedRect(rect, xRadius, yRadius);
        break;
    }
    }
}

// The arc runs counter-clockwise on the device from the ray through its start point to the
// ray through its end point; the same two points draw the whole ellipse.
void Player::drawArc(const Record& record, ArcShape shape)
{
    if (!record.hasWords(8) || !prepareToDraw()) {
        return;
    }
    const QRectF rect = reversedRect(record, 4);
    if (rect.width() <= 0 || rect.height() <= 0 || !charge(shapeWork(rect))) {
        return;
    }
    const QPointF centre = rect.center();
    const double xRadius = rect.width() / 2;
    const double yRadius = rect.height() / 2;
    // Qt counts angles on the ellipse's own circle, with y up.
    const auto angleOf = [&](QPointF point) {
        return qRadiansToDegrees(
            std::atan2(-(point.y() - centre.y()) / yRadius, (point.x() - centre.x()) / xRadius));
    };
    const double startAngle = angleOf(reversedPoint(record, 2));
    const double endAngle = angleOf(reversedPoint(record, 0));
    double sweep = std::fmod(endAngle - startAngle + 720.0, 360.0);
    if (sweep <= 1e-9) {
        sweep = 360.0;
    }
    if (m_transform.determinant() < 0) {
        sweep = sweep == 360.0 ? -360.0 : sweep - 360.0;
    }
    QPainterPath path;
    if (shape == ArcShape::Pie) {
        path.moveTo(centre);
        path.arcTo(rect, startAngle, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(rect, startAngle);
        path.arcTo(rect, startAngle, sweep);
        if (shape == ArcShape::Chord) {
            path.closeSubpath();
        }
    }
    if (shape == ArcShape::Arc) {
        m_painter.strokePath(path, m_painter.pen());
    } else {
        m_painter.drawPath(path);
    }
}

void Player::drawPolygon(const Record& record, bool closed)
{
    if (!readPoints(record, 1, record.int16At(0)) || !prepareToDraw() ||
        !charge(pointsWork(0, m_points.size(), closed, closed))) {
        return;
    }
    if (closed) {
        m_painter.drawPolygon(m_points.constData(), int(m_points.size()), m_state.fillRule);
    } else {
        m_painter.drawPolyline(m_points.constData(), int(m_points.size()));
    }
}

// The polygons fill as one shape under the fill mode, so that holes stay holes.
void Player::drawPolyPolygon(const Record& record)
{
    const qint64 polygonCount = record.uint16At(0);
    if (polygonCount == 0 || !record.hasWords(1 + polygonCount)) {
        return;
    }
    qint64 pointCount = 0;
    for (qint64 index = 0; index < polygonCount; ++index) {
        pointCount += record.uint16At(1 + index);
    }
    if (!readPoints(record, 1 + polygonCount, pointCount) || !prepareToDraw()) {
        return;
    }
    double work = 0;
    for (qint64 index = 0, first = 0; index < polygonCount; ++index) {
        const qint64 count = record.uint16At(1 + index);
        work += pointsWork(first, count, true, true);
        first += count;
    }
    if (!charge(work)) {
        return;
    }
    QPainterPath path;
    path.setFillRule(m_state.fillRule);
    qint64 first = 0;
    for (qint64 index = 0; index < polygonCount; ++index) {
        const qint64 count = record.uint16At(1 + index);
        if (count == 0) {
            continue;
        }
        path.moveTo(m_points[first]);
        for (qint64 point = first + 1; point < first + count; ++point) {
            path.lineTo(m_points[point]);
        }
        path.closeSubpath();
        first += count;
    }
    m_painter.drawPath(path);
}

// A pixel covers its logical unit, at least one target pixel, so that pictures drawn pixel by
// pixel stay whole when stretched.
void Player::drawPixel(const Record& record)
{
    if (!record.hasWords(4) || !prepareToDraw()) {
        return;
    }
    const QPoint point = reversedPoint(record, 2);
    QRectF area = m_transform.mapRect(QRectF(point, QSizeF(1, 1)));
    area.setWidth(std::max(area.width(), 1.0));
    area.setHeight(std::max(area.height(), 1.0));
    if (!area.intersects(QRectF(m_targetPixels)) || !charge(pixelsWork(area, true))) {
        return;
    }
    useDeviceSpace();
    setComposition(QPainter::CompositionMode_SourceOver);
    m_painter.fillRect(area.intersected(QRectF(m_targetPixels)), colorAt(record, 0));
}

} // namespace pictures::wmf
