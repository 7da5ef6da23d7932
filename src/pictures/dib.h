// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <QByteArrayView>
#include <QList>
#include <QRgb>

namespace pictures::dib {

// A device-independent bitmap, as BMP files and metafile records carry it: a header (the old
// core one of OS/2 1 and Windows 2, the OS/2 2 one of any length, the info one or a later
// Windows one), bit masks, a colour table, then rows of pixels padded to 32 bits, or pixels
// coded in runs. Only reading the header and decoding pixels live here; where the rows come
// from (a file read row by row, bytes in a record) is the caller's.

// How the colour table is to be read: colours, or indexes into a logical palette (inside
// metafiles), which are drawn as greys since no palette is kept.
enum class ColorTable
{
    Colors,
    PaletteIndexes
};

// One colour channel of a packed pixel: where its bits lie and how to widen them to 8 bits.
class Channel
{
public:
    Channel() = default;
    explicit Channel(quint32 mask);

    // The channel's value scaled to 0..255, rounded to the nearest.
    int value(quint32 pixel) const
    {
        if (m_largest == 0)
            return 0;
        const quint32 bits = (pixel & m_mask) >> m_shift;
        return int((quint64(bits) * 255 + m_largest / 2) / m_largest);
    }

private:
    quint32 m_mask = 0;
    int m_shift = 0;
    quint32 m_largest = 0; // the channel's value at full strength
};

// How the pixels are stored, as the header's compression field says for its kind of header.
enum class Compression
{
    None,
    BitFields,   // packed pixels whose channels the masks give
    RunLength8,  // runs of 8-bit indexes
    RunLength4,  // runs of 4-bit indexes
    RunLength24, // runs of 24-bit colours (OS/2 2)
    Huffman,     // OS/2 2's one-bit fax coding
    Jpeg,        // a whole JPEG or PNG file in place of the pixels
    Png,
    Unknown
};

// What a header says about the pixels.
struct Format
{
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0; // 1, 4, 8, 16, 24 or 32 when read; any value when unsupported
    Compression compression = Compression::None;
    qint64 rowStride = 0; // bytes a row takes, padding included
    // Where the pixels start when they follow the whole colour table, as in a metafile,
    // counted from the header's first byte.
    qint64 pixelsAfterTable = 0;
    // The bytes from the header's first byte that the header, masks and palette took.
    qint64 headerBytesRead = 0;
    QList<QRgb> palette; // at most 2^bitsPerPixel colours; indexes past its end are black
    std::array<Channel, 3> colours; // red, green, blue of 16- and 32-bit pixels
    Channel alpha;
    bool hasAlpha = false; // the masks give an alpha channel; otherwise pixels are opaque
};

struct Parsed
{
    enum class Outcome
    {
        Read,       // rows of pixels that decodeRow() decodes
        RunLength,  // pixels coded in runs (format.compression says which), palette read
        Damaged,    // sizes that can't be, or fields past the bytes given
        Unsupported // a kind not decoded here; format's size, depth and compression say which
    };

    Outcome outcome = Outcome::Damaged;
    Format format;
};

// How long the colour table is: as the header declares it (it must fit in the bytes given), or
// as much of the declared table as the bytes given hold, which end where a BMP file's pixels
// start (a short palette; the indexes past its end are black).
enum class TableLength
{
    Declared,
    UpToEnd
};

// Reads the header at the start of `bytes`, its masks and colour table; every field read is
// checked against `bytes`, which need not hold the pixels.
Parsed parseHeader(QByteArrayView bytes, ColorTable table,
                   TableLength tableLength = TableLength::Declared);

// The bytes from the first row's start to the last row's end, or -1 when that can't be
// counted in 63 bits.
qint64 pixelBytes(const Format& format);

// Where column x starts in a row, in bytes, and how many bytes from there hold it.
inline qint64 pixelByte(const Format& format, qint64 x)
{
    return x * format.bitsPerPixel / 8;
}
inline int pixelByteCount(const Format& format)
{
    return (format.bitsPerPixel + 7) / 8;
}

// The colour of a palette index; indexes past the palette's end are black.
inline QRgb paletteColour(const Format& format, int index)
{
    return index < format.palette.size() ? format.palette[index] : qRgb(0, 0, 0);
}

// The colour of column x, whose bytes start at `at` (the byte pixelByte(format, x) of its row).
QRgb pixel(const Format& format, const uchar* at, qint64 x);

// Decodes a whole row into `out`, format.width pixels.
void decodeRow(const Format& format, const uchar* row, QRgb* out);

} // namespace pictures::dib
