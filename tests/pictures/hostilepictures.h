// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmapwriter.h"
#include "gifwriter.h"
#include "iconwriter.h"
#include "metafilewriter.h"
#include "pngwriter.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QSize>
#include <QString>
#include <utility>

// Pictures made to cost a reader as much as they can, each small to make: a metafile whose
// clip region has tens of thousands of holes, one of huge polygons, JPEG files that claim
// enormous sizes or repeat a scan thousands of times, a sparse BMP of one 2 GiB row, run-length
// BMPs that claim the largest size or whose runs never end, an icon whose directory hides a PNG
// of 4000 x 4000 pixels, a GIF whose codes expand to more than four billion pixels and one of
// millions of records. Tests check that each is refused or drawn within bounds; bench_pictures
// measures them.
namespace hostile {

// The picture box of the image viewer, where the hostile files are shown.
inline const QSize boxSize(209, 265);

// A clip region of `holes` one-pixel holes (a checkerboard over the box, one logical unit a
// pixel), then `rounds` clip changes each followed by a fill of the whole box: every change
// and every fill has to go through the whole region. About 3.4 MB with the defaults.
inline QByteArray clipRegionMetafile(int holes = 27'000, int rounds = 100'000)
{
    MetafileWriter writer;
    writer.windowOrigin(0, 0).windowExtent(boxSize.width(), boxSize.height());
    writer.solid(qRgb(200, 40, 40), 0);
    int made = 0;
    for (int y = 0; y < boxSize.height() && made < holes; ++y) {
        for (int x = y % 2; x < boxSize.width() && made < holes; x += 2, ++made) {
            writer.record(MetafileWriter::ExcludeClipRect, {y + 1, x + 1, y, x});
        }
    }
    constexpr quint16 offsetClipRegion = 0x0220;
    for (int round = 0; round < rounds; ++round) {
        const int step = round % 2 ? -1 : 1;
        writer.record(offsetClipRegion, {0, step});
        writer.rectangle(0, 0, boxSize.width(), boxSize.height());
    }
    return writer.bytes();
}

// `count` polygons of `points` points each, spread at random over the whole frame, so that
// nearly every edge crosses a good part of the box. About 32 MB with the defaults.
inline QByteArray manyPointsMetafile(int count = 500, int points = 16'000)
{
    MetafileWriter writer;
    writer.windowOrigin(0, 0).windowExtent(20'000, 20'000);
    writer.solid(qRgb(40, 40, 200), 0);
    QRandomGenerator random(1234);
    for (int polygon = 0; polygon < count; ++polygon) {
        QByteArray parameters;
        MetafileWriter::appendWord(parameters, points);
        for (int point = 0; point < points; ++point) {
            MetafileWriter::appendWord(parameters, random.bounded(20'000));
            MetafileWriter::appendWord(parameters, random.bounded(20'000));
        }
        writer.recordWithSize(MetafileWriter::Polygon, quint32(3 + parameters.size() / 2),
                              parameters);
    }
    return writer.bytes();
}

namespace detail {

inline void appendBigEndian(QByteArray& bytes, int value)
{
    bytes.append(char((value >> 8) & 0xff)).append(char(value & 0xff));
}

inline void appendMarker(QByteArray& bytes, int marker, const QByteArray& body)
{
    bytes.append(char(0xff)).append(char(marker));
    appendBigEndian(bytes, int(body.size()) + 2);
    bytes.append(body);
}

} // namespace detail

// A JPEG of three components (luma at full resolution, chroma halved both ways) claiming
// `size`, whose only scan gives the first DC coefficients and is sent `scans` times, each
// with codedBytes bytes of coded data. `progressive` marks it progressive, which makes a
// decoder keep every coefficient of the claimed size; otherwise it is a baseline file.
inline QByteArray claimingJpeg(QSize size, int scans, bool progressive, int codedBytes = 12)
{
    using detail::appendBigEndian;
    using detail::appendMarker;
    QByteArray bytes;
    bytes.append(char(0xff)).append(char(0xd8));

    QByteArray quantisation(1, '\0');
    quantisation.append(64, char(1));
    appendMarker(bytes, 0xdb, quantisation);

    QByteArray frame(1, char(8));
    appendBigEndian(frame, size.height());
    appendBigEndian(frame, size.width());
    frame.append(char(3));
    for (const auto& [id, sampling] : {std::pair{1, 0x22}, std::pair{2, 0x11}, std::pair{3, 0x11}})
        frame.append(char(id)).append(char(sampling)).append('\0');
    appendMarker(bytes, progressive ? 0xc2 : 0xc0, frame);

    // DC and AC tables 0 of one one-bit code each, for the value 0: every zero bit is one
    // block's coefficients, so the decoder never runs out of what to decode.
    for (const int tableClass : {0x00, 0x10}) {
        QByteArray table(1, char(tableClass));
        table.append(char(1)).append(15, '\0');
        table.append('\0');
        appendMarker(bytes, 0xc4, table);
    }

    QByteArray scanHeader(1, char(3));
    for (const int id : {1, 2, 3})
        scanHeader.append(char(id)).append('\0');
    scanHeader.append('\0').append(char(progressive ? 0 : 63)).append('\0');
    for (int scan = 0; scan < scans; ++scan) {
        appendMarker(bytes, 0xda, scanHeader);
        bytes.append(codedBytes, '\0');
    }
    bytes.append(char(0xff)).append(char(0xd9));
    return bytes;
}

// A progressive 16384 x 16384 JPEG whose one scan comes 10,000 times: about 261 KB.
inline QByteArray repeatedScanJpeg()
{
    return claimingJpeg({16384, 16384}, 10'000, true);
}

// A progressive JPEG of 1.4 KB claiming 32768 x 32768 pixels.
inline QByteArray hugeClaimJpeg()
{
    return claimingJpeg({32768, 32768}, 52, true);
}

// A progressive JPEG claiming 32768 x 32768 pixels in one scan that holds a bit for each of
// its blocks: its coefficients would take 3.2 GB. About 3.2 MB.
inline QByteArray hugeMemoryJpeg()
{
    return claimingJpeg({32768, 32768}, 1, true, 3'200'000);
}

// Writes a file of the header given followed by zeros, sparse up to fileSize bytes.
inline bool writeSparseBitmap(const QString& path, const bitmapwriter::Header& header,
                              qint64 fileSize)
{
    const qint64 pixelOffset =
        header.pixelOffset.value_or(quint32(bitmapwriter::headerBytes(header, 0).size()));
    const QByteArray headers = bitmapwriter::headerBytes(header, fileSize - pixelOffset);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(headers) == headers.size() &&
           file.resize(fileSize);
}

// A BMP of one row 2 GiB long (536,870,912 pixels of 32 bits), written sparse: only the
// headers take room on the disk.
inline bool writeSparseOneRowBitmap(const QString& path)
{
    constexpr qint64 width = qint64(1) << 29;
    return writeSparseBitmap(path, {.width = width, .height = 1, .depth = 32}, 14 + 40 + width * 4);
}

// A run-length BMP claiming the largest size, 2^31 - 1 pixels each way, whose thousand runs of
// 255 pixels are each followed by a move of 255 rows and columns: a few kilobytes.
inline QByteArray runLengthClaimBitmap()
{
    bitmapwriter::RunLengthCodes codes;
    for (int run = 0; run < 1000; ++run)
        codes.run(255, 1).move(255, 255);
    codes.endOfPicture();
    bitmapwriter::Header header{.width = 0x7fffffff,
                                .height = 0x7fffffff,
                                .depth = 8,
                                .compression = bitmapwriter::runLength8};
    header.palette = {qRgb(0, 0, 0), qRgb(200, 40, 40)};
    return bitmapwriter::file(header, codes.bytes());
}

// A run-length BMP of one column and 2^31 - 1 rows whose codes are 300 MB of zeros, every two
// an end of line: written sparse.
inline bool writeEndlessRunLengthBitmap(const QString& path)
{
    bitmapwriter::Header header{
        .width = 1, .height = 0x7fffffff, .depth = 8, .compression = bitmapwriter::runLength8};
    header.palette = {qRgb(0, 0, 0), qRgb(200, 40, 40)};
    header.pixelOffset = 14 + 40 + 2 * 4;
    return writeSparseBitmap(path, header, qint64(300) * 1024 * 1024);
}

// An icon whose directory gives one entry of 256 x 256 pixels, which is a PNG of 4000 x 4000:
// a few kilobytes, 64 MB decoded.
inline QByteArray hugePngIcon()
{
    iconwriter::Entry entry;
    entry.size = {4000, 4000};
    entry.claimed = {256, 256};
    entry.png = pngwriter::rgba(entry.size, [](int y, uchar* row) {
        for (int x = 0; x < 4000; ++x) {
            row[4 * x] = uchar(y < 2000 ? 220 : 30);
            row[4 * x + 1] = uchar(x < 2000 ? 200 : 60);
            row[4 * x + 2] = 90;
            row[4 * x + 3] = 255;
        }
    });
    return iconwriter::file({entry});
}

// An icon whose 256 entries are all the same PNG of 4000 x 4000 pixels, damaged at its very end
// (its data's checksum is wrong): each found damaged only once decoded whole. About 60 KB.
inline QByteArray damagedPngIcon()
{
    const QByteArray icon = hugePngIcon();
    const qsizetype pictureAt = 6 + 16;
    QByteArray picture = icon.mid(pictureAt);
    const qsizetype end = picture.indexOf("IEND") - 4; // after the picture data's checksum
    picture[end - 1] = char(picture[end - 1] ^ 0xff);
    QByteArray entries = icon.mid(6, 16);
    QByteArray bytes = icon.left(4);
    bitmapwriter::appendWord(bytes, 256);
    for (int entry = 0; entry < 256; ++entry) {
        qToLittleEndian<quint32>(quint32(6 + 16 * 256), entries.data() + 12);
        bytes.append(entries);
    }
    return bytes + picture;
}

// A GIF of one 65535 x 65535 frame of red on a screen of 4096 x 4096 (the largest picture the
// viewer ever made), its codes standing for the longest runs LZW allows: about 3.2 MB that a
// decoder takes 4.3 billion pixels to decode, 268 million of them on the screen.
inline QByteArray slowGif()
{
    const QSize size(65535, 65535);
    const gifwriter::Frame frame{QRect(QPoint(0, 0), size),
                                 {},
                                 false,
                                 -1,
                                 8,
                                 gifwriter::longRunCodes(qint64(size.width()) * size.height())};
    return gifwriter::file({QSize(4096, 4096), {qRgb(255, 0, 0), qRgb(0, 0, 255)}, 0, {frame}});
}

// A GIF of 12 million empty comment records before its frame: 36 MB that a reader goes through
// three bytes at a time.
inline QByteArray recordsGif()
{
    const QSize size(8, 8);
    QByteArray bytes = gifwriter::file({size, {qRgb(0, 0, 255), qRgb(255, 0, 0)}, 0, {}});
    bytes.chop(1); // the trailer
    QByteArray records;
    records.reserve(36'000'000);
    for (int record = 0; record < 12'000'000; ++record)
        records.append("\x21\xfe\x00", 3);
    const gifwriter::Frame frame{
        QRect(QPoint(0, 0), size), {}, false, -1, 8, gifwriter::literalCodes(QByteArray(64, '\1'))};
    return bytes + records + gifwriter::file({size, {}, 0, {frame}}).mid(13);
}

} // namespace hostile
