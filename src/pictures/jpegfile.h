// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/exif.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {
class WorkControl;
}

namespace pictures {

// How reading a JPEG file ended: the picture as stored, with the way it is to be turned to be
// seen, or why it was refused (a sentence).
struct JpegRead
{
    QImage image; // null when refused
    Orientation orientation = Orientation::AsStored;
    QString error;
};

// Whether the file's first bytes are a JPEG file's start-of-image marker.
bool isJpeg(const QByteArray& head);

// Reads a JPEG file through libjpeg, decoded at 1/8, 1/4 or 1/2 of its size, the smallest
// that still covers boxSize once turned by the Exif orientation (libjpeg scales while it
// decodes, so a huge photograph costs little). Bounded whatever the file claims: its size is
// checked before decoding; a file of several scans (a progressive one), which makes the decoder
// keep every coefficient of the picture, has its scans counted first and must hold at least
// the bits its first scan needs, and that memory is capped by the machine's; the number of
// scans is capped too, since each goes over every coefficient. With a control, reports
// progress and stops when it is cancelled. The file must be open for reading.
JpegRead readJpegForBox(QFile& file, const QSize& boxSize, platform::WorkControl* control);

} // namespace pictures
