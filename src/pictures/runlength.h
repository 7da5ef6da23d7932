// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The run-length coded pixels of a BMP file (8-bit and 4-bit indexes, OS/2's 24-bit colours),
// decoded straight into the sampled picture a box needs.

#include "pictures/dib.h"
#include "pictures/pictures.h"

#include <QIODevice>
#include <QSize>

namespace platform {
class WorkControl;
}

namespace pictures {

// The most coded bytes read for one picture: a real run-length file of 8000 x 8000 pixels
// takes less (the kind is made for drawings, whose runs are long), and reading and going over
// them takes about a quarter of a second.
constexpr qint64 largestRunLengthBytes = qint64(64) * 1024 * 1024;

// Decodes the runs of `format` (whose compression is one of the run-length ones) that start at
// the device's position and end at most at streamEnd, into an ARGB32 image of sampledSize
// that keeps only the sampled rows and columns. Pixels that the file skips (by a move, an early
// end of a line or of the picture) are transparent; runs past a row's end are dropped. Reads
// only as far as the last sampled row; refuses a file that ends before it, and one whose runs
// go on for more than largestRunLengthBytes. With a control, reports progress and stops when
// it is cancelled.
Picture decodeRunLength(QIODevice& source, qint64 streamEnd, const dib::Format& format,
                        const QSize& sampledSize, platform::WorkControl* control);

} // namespace pictures
