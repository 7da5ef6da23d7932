// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Counting a JPEG file's scans without decoding them, so that a file that would go over every
// coefficient of a huge picture thousands of times is refused before any memory is spent.

#include <QFile>

namespace pictures {

struct JpegScans
{
    int count = 0;         // start-of-scan markers
    qint64 codedBytes = 0; // the bytes of coded data after them
};

// The scans of the JPEG file, found by walking its segments and the coded data between them
// from the file's start to its end-of-image marker or its end; stops once past `enough`
// scans. Leaves the file's position where it was. Costs one pass over the file's bytes.
JpegScans countJpegScans(QFile& file, int enough);

} // namespace pictures
