// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Icon and cursor files written entry by entry for the picture tests: bitmap entries of every
// depth with their AND masks, PNG entries, and directories that claim other sizes than their
// entries hold.

#include "bitmapwriter.h"

#include <functional>
#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>

namespace iconwriter {

struct Entry
{
    QSize size{};
    int depth = 32;
    QRgb colour = 0;                        // of every pixel the mask leaves shown
    std::function<bool(int, int)> masked{}; // the AND mask's set bits, from the top left
    bool alphaChannel = true;               // 32 bits: alpha 255 where shown, 0 where masked;
                                            // else alpha 0 throughout, as old icons have
    QByteArray png{};                       // when given, the entry's picture instead
    QSize claimed{};                        // the directory's size; by default the real one
};

// A bitmap entry: its header (twice its height, for the colours and the mask), the palette
// (black, then the colour), the colours' rows and the mask's, bottom row first.
inline QByteArray bitmapEntry(const Entry& entry)
{
    using bitmapwriter::appendDoubleWord;
    using bitmapwriter::appendWord;
    const int width = entry.size.width();
    const int height = entry.size.height();
    const auto masked = [&entry](int x, int y) { return entry.masked && entry.masked(x, y); };
    QByteArray bytes;
    appendDoubleWord(bytes, 40);
    appendDoubleWord(bytes, quint32(width));
    appendDoubleWord(bytes, quint32(2 * height));
    appendWord(bytes, 1);
    appendWord(bytes, quint16(entry.depth));
    bytes.append(24, '\0');
    if (entry.depth <= 8) {
        for (int index = 0; index < (1 << entry.depth); ++index) {
            const QRgb colour = index == 1 ? entry.colour : qRgb(0, 0, 0);
            const char palette[4] = {char(qBlue(colour)), char(qGreen(colour)), char(qRed(colour)),
                                     0};
            bytes.append(palette, 4);
        }
    }
    const int stride = (width * entry.depth + 31) / 32 * 4;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const int y = height - 1 - fileRow;
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb colour = entry.colour;
            switch (entry.depth) {
            case 1:
                row[x / 8] = char(row[x / 8] | (1 << (7 - x % 8)));
                break;
            case 4:
                row[x / 2] = char(row[x / 2] | (x % 2 ? 1 : 0x10));
                break;
            case 8:
                row[x] = 1;
                break;
            case 16:
                row[2 * x] = char(((qGreen(colour) >> 3) << 5 & 0xe0) | qBlue(colour) >> 3);
                row[2 * x + 1] = char((qRed(colour) >> 3) << 2 | qGreen(colour) >> 6);
                break;
            default: {
                const int pixelBytes = entry.depth / 8;
                row[pixelBytes * x] = char(qBlue(colour));
                row[pixelBytes * x + 1] = char(qGreen(colour));
                row[pixelBytes * x + 2] = char(qRed(colour));
                if (entry.depth == 32)
                    row[4 * x + 3] = char(entry.alphaChannel && !masked(x, y) ? 255 : 0);
            }
            }
        }
        bytes.append(row);
    }
    const int maskStride = (width + 31) / 32 * 4;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const int y = height - 1 - fileRow;
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < width; ++x)
            if (masked(x, y))
                row[x / 8] = char(row[x / 8] | (1 << (7 - x % 8)));
        bytes.append(row);
    }
    return bytes;
}

// type 1 for an icon, 2 for a cursor.
inline QByteArray file(const QList<Entry>& entries, int type = 1)
{
    using bitmapwriter::appendDoubleWord;
    using bitmapwriter::appendWord;
    QByteArray directory;
    appendWord(directory, 0);
    appendWord(directory, quint16(type));
    appendWord(directory, quint16(entries.size()));
    QByteArray pictures;
    const qsizetype picturesAt = 6 + 16 * entries.size();
    for (const Entry& entry : entries) {
        const QByteArray picture = entry.png.isEmpty() ? bitmapEntry(entry) : entry.png;
        const QSize claimed = entry.claimed.isValid() ? entry.claimed : entry.size;
        directory.append(char(claimed.width() >= 256 ? 0 : claimed.width()));
        directory.append(char(claimed.height() >= 256 ? 0 : claimed.height()));
        directory.append(char(entry.depth < 8 ? 1 << entry.depth : 0)).append('\0');
        appendWord(directory, type == 1 ? 1 : 0);
        appendWord(directory, quint16(type == 1 ? entry.depth : 0));
        appendDoubleWord(directory, quint32(picture.size()));
        appendDoubleWord(directory, quint32(picturesAt + pictures.size()));
        pictures.append(picture);
    }
    return directory + pictures;
}

} // namespace iconwriter
