// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/dib.h"

#include <bit>
#include <limits>
#include <optional>
#include <QtEndian>
#include <QtNumeric>

namespace pictures::dib {

namespace {

constexpr qint64 coreHeaderBytes = 12;     // OS/2 1 and Windows 2: 16-bit sizes
constexpr qint64 infoHeaderBytes = 40;     // Windows 3 and later
constexpr qint64 masksInHeaderBytes = 52;  // the headers that hold the colour masks
constexpr qint64 alphaInHeaderBytes = 56;  // ... and the alpha mask
constexpr qint64 os2ShortHeaderBytes = 16; // OS/2 2, cut after any field: other compression codes
constexpr qint64 os2HeaderBytes = 64;

constexpr quint32 compressionNone = 0;
constexpr quint32 compressionAlphaBitFields = 6;

// The three layouts of header. An OS/2 2 header may stop after any of its fields, and its
// first 40 bytes are laid out as the info header's: of the lengths both could have, 40, 52 and
// 56 are taken for Windows'.
enum class HeaderKind
{
    Core,
    Os2,
    Windows
};

std::optional<HeaderKind> headerKindOf(qint64 headerSize)
{
    if (headerSize == coreHeaderBytes)
        return HeaderKind::Core;
    const bool windowsLength = headerSize == infoHeaderBytes || headerSize == masksInHeaderBytes ||
                               headerSize == alphaInHeaderBytes;
    if (headerSize >= os2ShortHeaderBytes && headerSize <= os2HeaderBytes && !windowsLength)
        return HeaderKind::Os2;
    if (headerSize >= infoHeaderBytes)
        return HeaderKind::Windows;
    return std::nullopt;
}

// The codes 3 and 4 mean other things in OS/2's headers than in Windows'.
Compression compressionOf(HeaderKind kind, quint32 code)
{
    const bool os2 = kind == HeaderKind::Os2;
    switch (code) {
    case 0:
        return Compression::None;
    case 1:
        return Compression::RunLength8;
    case 2:
        return Compression::RunLength4;
    case 3:
        return os2 ? Compression::Huffman : Compression::BitFields;
    case 4:
        return os2 ? Compression::RunLength24 : Compression::Jpeg;
    case 5:
        return os2 ? Compression::Unknown : Compression::Png;
    case compressionAlphaBitFields:
        return os2 ? Compression::Unknown : Compression::BitFields;
    default:
        return Compression::Unknown;
    }
}

quint16 word(QByteArrayView bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 doubleWord(QByteArrayView bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

Parsed damaged()
{
    return {Parsed::Outcome::Damaged, {}};
}

QRgb packedColour(const Format& format, quint32 value)
{
    const int alpha = format.hasAlpha ? format.alpha.value(value) : 255;
    return qRgba(format.colours[0].value(value), format.colours[1].value(value),
                 format.colours[2].value(value), alpha);
}

template <int Bits> QRgb pixelOfDepth(const Format& format, const uchar* at, qint64 x)
{
    if constexpr (Bits == 1)
        return paletteColour(format, (*at >> (7 - (x & 7))) & 1);
    else if constexpr (Bits == 4)
        return paletteColour(format, (*at >> ((x & 1) ? 0 : 4)) & 0x0f);
    else if constexpr (Bits == 8)
        return paletteColour(format, *at);
    else if constexpr (Bits == 16)
        return packedColour(format, qFromLittleEndian<quint16>(at));
    else if constexpr (Bits == 24)
        return qRgb(at[2], at[1], at[0]);
    else
        return packedColour(format, qFromLittleEndian<quint32>(at));
}

template <int Bits> void decodeRowOfDepth(const Format& format, const uchar* row, QRgb* out)
{
    for (qint64 x = 0; x < format.width; ++x)
        out[x] = pixelOfDepth<Bits>(format, row + x * Bits / 8, x);
}

} // namespace

Channel::Channel(quint32 mask) : m_mask(mask)
{
    if (mask == 0)
        return;
    m_shift = std::countr_zero(mask);
    m_largest = mask >> m_shift;
}

Parsed parseHeader(QByteArrayView bytes, ColorTable table, TableLength tableLength)
{
    if (bytes.size() < 4)
        return damaged();
    const qint64 headerSize = doubleWord(bytes, 0);
    const std::optional<HeaderKind> kind = headerKindOf(headerSize);
    if (!kind || headerSize > bytes.size())
        return damaged();
    // Fields past a short OS/2 2 header's end read as zero.
    const auto field = [&](qint64 at) { return at + 4 <= headerSize ? doubleWord(bytes, at) : 0; };

    Parsed parsed{Parsed::Outcome::Read, {}};
    Format& format = parsed.format;
    qint64 height = 0;
    quint32 compression = compressionNone;
    qint64 coloursUsed = 0;
    if (kind == HeaderKind::Core) {
        format.width = word(bytes, 4);
        height = word(bytes, 6);
        format.bitsPerPixel = word(bytes, 10);
    } else {
        format.width = qint32(doubleWord(bytes, 4));
        height = qint32(doubleWord(bytes, 8));
        format.bitsPerPixel = word(bytes, 14);
        compression = field(16);
        coloursUsed = field(32);
    }
    if (format.width <= 0 || height == 0)
        return damaged();
    format.topDown = height < 0;
    height = qAbs(height);
    if (height > std::numeric_limits<int>::max())
        return damaged();
    format.height = int(height);
    format.compression = compressionOf(*kind, compression);

    const int depth = format.bitsPerPixel;
    switch (format.compression) {
    case Compression::None:
        if (depth == 2 || depth == 64) // Windows CE's and scRGB's, not drawn here
            parsed.outcome = Parsed::Outcome::Unsupported;
        else if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 &&
                 depth != 32)
            return damaged();
        break;
    case Compression::BitFields:
        if (depth != 16 && depth != 32)
            return damaged();
        break;
    case Compression::RunLength8:
    case Compression::RunLength4:
    case Compression::RunLength24: {
        const int runDepth = format.compression == Compression::RunLength8   ? 8
                             : format.compression == Compression::RunLength4 ? 4
                                                                             : 24;
        if (depth != runDepth)
            return damaged();
        parsed.outcome = Parsed::Outcome::RunLength;
        break;
    }
    case Compression::Huffman:
    case Compression::Jpeg:
    case Compression::Png:
    case Compression::Unknown:
        parsed.outcome = Parsed::Outcome::Unsupported;
        break;
    }
    if (parsed.outcome == Parsed::Outcome::Unsupported)
        return parsed;

    // The masks stand inside the later headers, or just after the info header.
    const bool masked = format.compression == Compression::BitFields;
    qint64 afterHeader = headerSize;
    std::array<quint32, 4> masks{0x00ff0000, 0x0000ff00, 0x000000ff, 0};
    if (depth == 16)
        masks = {0x7c00, 0x03e0, 0x001f, 0};
    if (masked) {
        qint64 masksAt = infoHeaderBytes;
        int maskCount = 3;
        if (headerSize >= masksInHeaderBytes) {
            maskCount = headerSize >= alphaInHeaderBytes ? 4 : 3;
        } else {
            masksAt = headerSize;
            maskCount = compression == compressionAlphaBitFields ? 4 : 3;
            afterHeader += 4 * maskCount;
        }
        if (masksAt + 4 * maskCount > bytes.size())
            return damaged();
        for (int index = 0; index < maskCount; ++index)
            masks[index] = doubleWord(bytes, masksAt + 4 * index);
    }
    for (int index = 0; index < 3; ++index)
        format.colours[index] = Channel(masks[index]);
    format.alpha = Channel(masks[3]);
    format.hasAlpha = masks[3] != 0;

    // The table holds the colours the header counts, or all that the depth can index; only
    // those the depth can index are read.
    const int entrySize =
        table == ColorTable::PaletteIndexes ? 2 : (kind == HeaderKind::Core ? 3 : 4);
    const qint64 indexable = depth <= 8 ? qint64(1) << depth : 0;
    const qint64 tableCount = coloursUsed != 0 ? coloursUsed : indexable;
    qint64 readCount = qMin(tableCount, indexable);
    if (tableLength == TableLength::UpToEnd)
        readCount = qMin(readCount, qMax<qint64>(0, (bytes.size() - afterHeader) / entrySize));
    if (afterHeader > bytes.size() || afterHeader + readCount * entrySize > bytes.size())
        return damaged();
    format.palette.reserve(readCount);
    for (qint64 index = 0; index < readCount; ++index) {
        const auto* entry =
            reinterpret_cast<const uchar*>(bytes.data()) + afterHeader + index * entrySize;
        if (table == ColorTable::PaletteIndexes) {
            const int grey = qFromLittleEndian<quint16>(entry) & 0xff;
            format.palette.append(qRgb(grey, grey, grey));
        } else {
            format.palette.append(qRgb(entry[2], entry[1], entry[0]));
        }
    }
    format.headerBytesRead = afterHeader + readCount * entrySize;
    format.pixelsAfterTable = afterHeader + tableCount * entrySize; // below 2^35: no overflow
    format.rowStride = (qint64(format.width) * depth + 31) / 32 * 4;
    return parsed;
}

qint64 pixelBytes(const Format& format)
{
    qint64 bytes = 0;
    if (qMulOverflow(format.rowStride, qint64(format.height), &bytes))
        return -1;
    return bytes;
}

QRgb pixel(const Format& format, const uchar* at, qint64 x)
{
    switch (format.bitsPerPixel) {
    case 1:
        return pixelOfDepth<1>(format, at, x);
    case 4:
        return pixelOfDepth<4>(format, at, x);
    case 8:
        return pixelOfDepth<8>(format, at, x);
    case 16:
        return pixelOfDepth<16>(format, at, x);
    case 24:
        return pixelOfDepth<24>(format, at, x);
    default:
        return pixelOfDepth<32>(format, at, x);
    }
}

void decodeRow(const Format& format, const uchar* row, QRgb* out)
{
    switch (format.bitsPerPixel) {
    case 1:
        return decodeRowOfDepth<1>(format, row, out);
    case 4:
        return decodeRowOfDepth<4>(format, row, out);
    case 8:
        return decodeRowOfDepth<8>(format, row, out);
    case 16:
        return decodeRowOfDepth<16>(format, row, out);
    case 24:
        return decodeRowOfDepth<24>(format, row, out);
    default:
        return decodeRowOfDepth<32>(format, row, out);
    }
}

} // namespace pictures::dib
