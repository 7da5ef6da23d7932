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

// Whether the file's first bytes are an icon's or a cursor's directory.
bool isIcon(const QByteArray& head);

// Reads an icon or cursor file's best entry: the largest, by the size its own picture header
// gives (the directory's sizes are not trusted), and of those the one of most bits a pixel (a
// PNG entry counts as 32), the first of equals. A bitmap entry is sampled down to no more than
// twice boxSize each way, as BMP files are, and its AND mask makes its pixels transparent
// unless it has an alpha channel of its own; a PNG entry is decoded within the budget of the
// largest image. A damaged entry gives way to the next best, up to the third. With a control,
// reports progress and stops when it is cancelled. The file must be open for reading.
Picture readIconForBox(QFile& file, const QSize& boxSize, platform::WorkControl* control);

} // namespace pictures
