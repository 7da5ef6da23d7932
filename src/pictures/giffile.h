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

// Whether the file's first bytes are a GIF file's signature (GIF87a or GIF89a).
bool isGif(const QByteArray& head);

// Reads the first picture of a GIF file through giflib, line by line, keeping only the rows
// and columns sampled for no more than twice boxSize in each direction: the picture as big as
// the file's logical screen, the first frame drawn on it where the file places it. So a huge
// picture costs the time of its decoding, not its memory. Decoding is charged against a
// budget of work between lines: a picture over it, or one that is damaged or cut short once
// its pixels have begun, is drawn as far as it got. With a control, reports progress and
// stops when it is cancelled (the picture is then refused). The file must be open for reading.
Picture readGifForBox(QFile& file, const QSize& boxSize, platform::WorkControl* control);

} // namespace pictures
