// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// PNG files of RGBA pixels (8 or 16 bits a channel) written a row at a time through zlib, so that a
// picture far larger than the file (a flat 4000 x 4000 one is a few kilobytes) is never held whole:
// the memory a test measures is the reader's alone.

#include <functional>
#include <QByteArray>
#include <QSize>
#include <QtEndian>
#include <vector>
#include <zlib.h>

namespace pngwriter {

inline void appendChunk(QByteArray& bytes, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    bytes.append(length, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    bytes.append(typed);
    char crc[4];
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))),
        crc);
    bytes.append(crc, 4);
}

// rowAt(y, pixels) fills the row's width * 4 channels: red, green, blue, alpha, each of one
// byte, or of two (most significant first) when bitsPerChannel is 16.
inline QByteArray rgba(const QSize& size, const std::function<void(int, uchar*)>& rowAt,
                       int bitsPerChannel = 8)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), header.data());
    qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
    header[8] = char(bitsPerChannel);
    header[9] = 6; // colour with alpha

    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // A filter byte, then the pixels.
    std::vector<uchar> row(1 + size_t(size.width()) * 4 * size_t(bitsPerChannel / 8));
    QByteArray compressed;
    std::vector<uchar> out(64 * 1024);
    for (int y = 0; y <= size.height(); ++y) {
        const bool last = y == size.height();
        if (!last)
            rowAt(y, row.data() + 1);
        stream.next_in = row.data();
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()),
                              qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    QByteArray bytes("\x89PNG\r\n\x1a\n");
    appendChunk(bytes, "IHDR", header);
    appendChunk(bytes, "IDAT", compressed);
    appendChunk(bytes, "IEND", {});
    return bytes;
}

} // namespace pngwriter
