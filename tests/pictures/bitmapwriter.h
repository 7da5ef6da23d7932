// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// BMP files written field by field for the picture tests, the hostile pictures and the
// benchmarks, so that every kind of header, table and pixel coding can be made, damaged ones
// too: the headers and colour table, and run-length codes.

#include <array>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QRgb>

namespace bitmapwriter {

inline void appendWord(QByteArray& bytes, quint16 value)
{
    const char little[2] = {char(value & 0xff), char(value >> 8)};
    bytes.append(little, 2);
}

inline void appendDoubleWord(QByteArray& bytes, quint32 value)
{
    appendWord(bytes, quint16(value & 0xffff));
    appendWord(bytes, quint16(value >> 16));
}

// The compression codes of the headers (3 and 4 mean Huffman and RLE24 in OS/2's).
constexpr quint32 runLength8 = 1;
constexpr quint32 runLength4 = 2;
constexpr quint32 bitFields = 3;
constexpr quint32 os2RunLength24 = 4;
constexpr quint32 embeddedJpeg = 4;
constexpr quint32 embeddedPng = 5;

struct Header
{
    // 12 (OS/2 1), 16 to 64 (OS/2 2, which may end after any field), 40, 52, 56, 108 or 124.
    int headerSize = 40;
    qint64 width = 0; // 16 bits in the 12-byte header, 32 in the others
    qint64 height = 0;
    bool topDown = false;
    int depth = 24;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    std::array<quint32, 4> masks{}; // with bitFields: in the header from 52 bytes, else after it
    QList<QRgb> palette{};          // as given, however long; 3 bytes an entry after 12 bytes
    std::optional<quint32> pixelOffset{}; // the offset field; by default where the table ends
};

// The file header, the bitmap header and its masks and table, for pixelBytes bytes of pixels
// that follow where the offset field says.
inline QByteArray headerBytes(const Header& header, qint64 pixelBytes)
{
    QByteArray info;
    const qint64 height = header.topDown ? -header.height : header.height;
    if (header.headerSize == 12) {
        appendDoubleWord(info, 12);
        appendWord(info, quint16(header.width));
        appendWord(info, quint16(height));
        appendWord(info, 1);
        appendWord(info, quint16(header.depth));
    } else {
        appendDoubleWord(info, quint32(header.headerSize));
        appendDoubleWord(info, quint32(header.width));
        appendDoubleWord(info, quint32(height));
        appendWord(info, 1);
        appendWord(info, quint16(header.depth));
        appendDoubleWord(info, header.compression);
        appendDoubleWord(info, quint32(qMin<qint64>(pixelBytes, 0xffffffff)));
        appendDoubleWord(info, 2835);
        appendDoubleWord(info, 2835);
        appendDoubleWord(info, header.coloursUsed);
        appendDoubleWord(info, 0);
        const bool os2 = header.headerSize != 40 && header.headerSize != 52 &&
                         header.headerSize != 56 && header.headerSize < 108;
        if (!os2 && header.headerSize >= 52) {
            for (int index = 0; index < (header.headerSize >= 56 ? 4 : 3); ++index)
                appendDoubleWord(info, header.masks[size_t(index)]);
        }
        if (header.headerSize >= 108)
            appendDoubleWord(info, 0x73524742); // sRGB
        info.append(qMax<qsizetype>(0, header.headerSize - info.size()), '\0');
        info.truncate(header.headerSize);
        if (header.headerSize == 40 && header.compression == bitFields) {
            for (int index = 0; index < 3; ++index)
                appendDoubleWord(info, header.masks[size_t(index)]);
        }
    }
    for (const QRgb colour : header.palette) {
        const char entry[4] = {char(qBlue(colour)), char(qGreen(colour)), char(qRed(colour)), 0};
        info.append(entry, header.headerSize == 12 ? 3 : 4);
    }
    const quint32 pixelOffset = header.pixelOffset.value_or(quint32(14 + info.size()));
    QByteArray bytes("BM");
    appendDoubleWord(bytes, quint32(qMin<qint64>(pixelOffset + pixelBytes, 0xffffffff)));
    appendDoubleWord(bytes, 0);
    appendDoubleWord(bytes, pixelOffset);
    return bytes + info;
}

inline QByteArray file(const Header& header, const QByteArray& pixels)
{
    return headerBytes(header, pixels.size()) + pixels;
}

// Run-length codes, as the compressed BMP kinds hold them.
class RunLengthCodes
{
public:
    // count pixels of one index (8 bits), or of the two of a byte in turn (4 bits).
    RunLengthCodes& run(int count, int value)
    {
        m_bytes.append(char(count)).append(char(value));
        return *this;
    }
    RunLengthCodes& run24(int count, QRgb colour)
    {
        m_bytes.append(char(count)).append(char(qBlue(colour)));
        m_bytes.append(char(qGreen(colour))).append(char(qRed(colour)));
        return *this;
    }
    // count pixels (3 or more) one by one, packed as the depth packs them, padded to 16 bits.
    RunLengthCodes& absolute(int count, const QByteArray& packed)
    {
        m_bytes.append('\0').append(char(count)).append(packed);
        if (packed.size() % 2)
            m_bytes.append('\0');
        return *this;
    }
    RunLengthCodes& endOfLine() { return escape(0); }
    RunLengthCodes& endOfPicture() { return escape(1); }
    RunLengthCodes& move(int right, int down)
    {
        escape(2);
        m_bytes.append(char(right)).append(char(down));
        return *this;
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    RunLengthCodes& escape(int code)
    {
        m_bytes.append('\0').append(char(code));
        return *this;
    }

    QByteArray m_bytes;
};

} // namespace bitmapwriter
