// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which pixels of a picture are kept for a box: what every reader that samples while it
// decodes (BMP, icon, GIF) shares.

#include "pictures/limits.h"

#include <QList>
#include <QSize>
#include <QtGlobal>

namespace pictures {

// The size a picture is sampled to for a box: its own, or at most twice the box's each way,
// which the stretch to the box then smooths; at most the box's own where twice it would pass
// the largest image.
inline QSize sampledSizeFor(const QSize& pictureSize, const QSize& boxSize)
{
    const QSize twice(
        int(qMin<qint64>(pictureSize.width(), 2 * qint64(qMax(1, boxSize.width())))),
        int(qMin<qint64>(pictureSize.height(), 2 * qint64(qMax(1, boxSize.height())))));
    if (qint64(twice.width()) * twice.height() <= largestImagePixels)
        return twice;
    return pictureSize.boundedTo(boxSize.expandedTo(QSize(1, 1)));
}

// The source positions sampled for each of `count` places spread over `length` pixels
// (count <= length): the centre of each place, so that a halved picture takes every second
// pixel. Strictly increasing.
inline QList<int> samplePositions(int length, int count)
{
    QList<int> positions(count);
    for (int index = 0; index < count; ++index)
        positions[index] = int((qint64(2 * index + 1) * length) / (2 * qint64(count)));
    return positions;
}

} // namespace pictures
