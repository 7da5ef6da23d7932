// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/dib.h"
#include "pictures/limits.h"

#include <QByteArrayView>
#include <QImage>

namespace pictures::wmf {

using dib::ColorTable;

// How a bitmap of one bit a pixel is decoded: in the colours of its table, or as its bits, 0
// black and 1 white, for a brush that paints them in colours of its own.
enum class OneBit
{
    Colors,
    Bits
};

struct Dib
{
    QImage image;         // top row first; null when the bitmap can't be decoded
    bool bottomUp = true; // how the rows were stored: source rectangles count rows from there
    bool bits = false;    // one bit a pixel, decoded as its bits (OneBit::Bits)
};

// Decodes a device-independent bitmap whose pixels follow its colour table, as metafile
// records carry it, into an opaque image. Gives a null image when the bitmap is damaged, of a
// kind not handled, or larger than largestPixels; every size in it is checked against the
// bytes given.
Dib decodeDib(QByteArrayView bytes, ColorTable table, qint64 largestPixels = largestImagePixels,
              OneBit oneBit = OneBit::Colors);

// The bytes of the old device-dependent bitmap's header, where the bit-blit records' pixels
// start; the pattern brush record has more before its pixels.
constexpr qsizetype bitmap16HeaderBytes = 10;

// Decodes the old device-dependent bitmap of the bit-blit records, rows from the top: one bit
// a pixel (0 black, 1 white), or 24 or 32 bits of blue, green and red. Null for others, which
// need a device palette, and for damaged ones or those larger than largestPixels. The pixels
// start `pixelsFrom` bytes after the header's first byte.
QImage decodeBitmap16(QByteArrayView bytes, qint64 largestPixels = largestImagePixels,
                      qsizetype pixelsFrom = bitmap16HeaderBytes);

} // namespace pictures::wmf
