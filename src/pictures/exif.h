// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which way up a photograph is to be seen: the orientation tag of the Exif data that cameras
// and phones write into JPEG files, which store the pixels as the sensor read them.

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace pictures {

// The tag's eight values: what turns the stored pixels into the picture as it is seen.
enum class Orientation
{
    AsStored = 1,
    MirrorLeftRight = 2,
    TurnHalfway = 3,
    MirrorTopBottom = 4,
    Transpose = 5, // mirrored along the diagonal from the top left
    TurnClockwise = 6,
    Transverse = 7, // mirrored along the diagonal from the top right
    TurnAnticlockwise = 8
};

// The orientation that an APP1 segment's bytes (after its length) give when they are Exif
// data: the tag of the first image directory. A segment of other data, or damaged, or with a
// value outside the eight, gives AsStored; no offset or count in it is trusted past the bytes
// given.
Orientation exifOrientation(QByteArrayView segment);

// Whether the orientation swaps width and height.
bool swapsSides(Orientation orientation);

// The size before turning of a picture that is `seen` after it.
QSize storedSize(const QSize& seen, Orientation orientation);

// The stored pixels turned to be seen; a null image stays null.
QImage turnedUpright(const QImage& stored, Orientation orientation);

} // namespace pictures
