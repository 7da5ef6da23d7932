// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/pictures.h"

#include <QByteArray>
#include <QFile>
#include <QSize>

namespace platform {
class WorkControl;
}

namespace pictures {

// Whether the file's first bytes are a BMP file's signature.
bool isBitmap(const QByteArray& head);

// Reads a BMP file sampled down to no more than twice boxSize in each direction: rows of 1, 4,
// 8, 16, 24 or 32 bits a pixel (plain or with bit masks) are read only where the box samples
// them, so that a huge file costs only the bytes of the rows and columns the box needs; pixels
// coded in runs (8-bit, 4-bit, OS/2's 24-bit) are decoded in one pass that keeps only the
// sampled ones. Takes the headers of Windows and OS/2 (1, and 2 of every length) and short
// palettes. Every size the headers give is checked against the file's length, without
// overflow, before any pixel is read; a kind not shown is refused with a reason that names it.
// With a control, reports progress and stops when it is cancelled. The file must be open for
// reading.
Picture readBitmapForBox(QFile& file, const QSize& boxSize, platform::WorkControl* control);

} // namespace pictures
