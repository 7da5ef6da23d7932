// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace pictures {

// The largest image made for a picture, and the largest bitmap decoded from inside a
// metafile: 4096 x 4096 pixels of 32 bits take 64 MB, which keeps the program's peak under
// 100 MB whatever the file asks for. (A progressive JPEG's decoder keeps the picture's
// coefficients besides, within a budget set from the machine's memory: see jpegfile.cpp.)
constexpr qint64 largestImagePixels = qint64(4096) * 4096;
constexpr qint64 largestImageBytes = largestImagePixels * 4;

} // namespace pictures
