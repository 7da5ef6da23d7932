// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/failure.h"

#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {
class WorkControl;
}

namespace pictures {

// A picture read for showing, or why it could not be shown.
struct Picture
{
    QImage image;              // null when the picture can't be shown
    platform::Outcome failure; // why, when it can't; its paths name the file when there is one

    bool ok() const { return !failure; }
};

// What every picture's failure says could not be done.
inline QString showingAction()
{
    return QCoreApplication::translate("pictures", "The picture could not be shown.");
}

// A picture refused for `reason`, a sentence.
inline Picture refusedPicture(const QString& reason)
{
    return {QImage(), platform::Failure{showingAction(), {}, reason}};
}

// Loads a BMP, icon (or cursor), PNG, GIF, JPEG or Windows metafile picture, recognised by its
// content whatever its name, stretched to exactly boxSize, whatever its own proportions (a JPEG
// photograph turned upright first, as its Exif orientation says). Decodes at the box's scale where
// the format allows it, and bounds the work and the memory any file can make it take: past a budget
// a picture is refused, or a metafile or GIF drawn as far as it got. Takes a moment for big files,
// so the window calls it off its own thread; with a control, it reports progress and gives up when
// the control is cancelled (the picture is then refused).
Picture loadPicture(const QString& path, const QSize& boxSize,
                    platform::WorkControl* control = nullptr);

} // namespace pictures
