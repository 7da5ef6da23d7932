// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmf.h"

#include "pictures/limits.h"
#include "pictures/reasons.h"
#include "pictures/wmf/wmfplayer.h"
#include "platform/workcontrol.h"

namespace pictures {

namespace {

// With largestImagePixels, bounds the memory a picture takes whatever box it is asked for.
constexpr int largestPictureSide = 16384;

// How often the drawing reports its progress, in records; Cancel is looked for at each.
constexpr int recordsBetweenProgress = 256;

} // namespace

bool isMetafile(QByteArrayView head)
{
    return wmf::hasPlaceableKey(head) || wmf::beginsPlainHeader(head, 0);
}

MetafileDrawing drawMetafile(const QByteArray& data, QPainter& painter, const QRectF& target,
                             platform::WorkControl* control)
{
    MetafileDrawing drawing;
    const wmf::HeaderReading reading = wmf::readHeader(data);
    if (!reading.ok()) {
        drawing.error = reading.error;
        return drawing;
    }
    painter.save();
    wmf::Player player(painter, target, reading.header, data);
    wmf::RecordCursor cursor(data, reading.header.firstRecord);
    wmf::Record record;
    int sinceCheck = 0;
    while (player.stopped().isEmpty() && cursor.next(record)) {
        if (control) {
            if (control->cancelled()) {
                drawing.cancelled = true;
                break;
            }
            if (++sinceCheck == recordsBetweenProgress) {
                sinceCheck = 0;
                control->setProgress(cursor.offset(), data.size());
            }
        }
        player.play(record);
    }
    player.finish();
    painter.restore();
    drawing.damage = player.stopped().isEmpty() ? cursor.damage() : player.stopped();
    drawing.partial = !drawing.damage.isEmpty();
    return drawing;
}

Picture renderMetafile(const QByteArray& data, const QSize& size, platform::WorkControl* control)
{
    if (size.width() <= 0 || size.height() <= 0) {
        return refusedPicture(reasons::noRoom());
    }
    if (size.width() > largestPictureSide || size.height() > largestPictureSide ||
        qint64(size.width()) * size.height() > largestImagePixels) {
        return refusedPicture(reasons::boxTooLarge(size));
    }
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        return refusedPicture(reasons::notEnoughMemory());
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    const MetafileDrawing drawing =
        drawMetafile(data, painter, QRectF(QPointF(0, 0), size), control);
    painter.end();
    if (drawing.cancelled) {
        return refusedPicture(reasons::cancelled());
    }
    if (!drawing.ok()) {
        return refusedPicture(drawing.error);
    }
    return {image, std::nullopt};
}

} // namespace pictures
