// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sampling a bitmap in a file down to the size a box needs, reading only the bytes of the
// sampled rows and columns: the BMP reader's and the icon reader's uncompressed pixels.

#include "pictures/dib.h"
#include "pictures/pictures.h"
#include "pictures/sampling.h"

#include <QFile>
#include <QList>
#include <QSize>

namespace platform {
class WorkControl;
}

namespace pictures {

// Reads the uncompressed rows of `format` that start at pixelOffset in the file, sampled to
// sampledSize: an RGB32 image, or ARGB32 when the format has alpha. The caller has checked
// that every row lies in the file. With a control, reports progress and stops when it is
// cancelled.
Picture readSampledRows(QFile& file, const dib::Format& format, qint64 pixelOffset,
                        const QSize& sampledSize, platform::WorkControl* control);

} // namespace pictures
