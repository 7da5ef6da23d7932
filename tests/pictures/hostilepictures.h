// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gifwriter.h"
#include "metafilewriter.h"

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
// enormous sizes or repeat a scan thousands of times, a sparse BMP of one 2 GiB row, a GIF whose
// codes expand to more than four billion pixels and one of millions of records.
// Tests check that each is refused or drawn within bounds; bench_pictures measures them.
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
// with a few bytes of coded data. `progressive` marks it progressive, which makes a decoder
// keep every coefficient of the claimed size; otherwise it is a baseline file.
inline QByteArray claimingJpeg(QSize size, int scans, bool progressive)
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
        bytes.append(12, '\0');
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

// A BMP of one row 2 GiB long (536,870,912 pixels of 32 bits), written sparse: only the
// headers take room on the disk.
inline bool writeSparseOneRowBitmap(const QString& path)
{
    constexpr qint64 width = qint64(1) << 29;
    constexpr qint64 rowBytes = width * 4;
    constexpr qint64 pixelOffset = 14 + 40;
    QByteArray header("BM");
    MetafileWriter::appendDoubleWord(header, qMin<qint64>(pixelOffset + rowBytes, 0xffffffff));
    MetafileWriter::appendDoubleWord(header, 0);
    MetafileWriter::appendDoubleWord(header, pixelOffset);
    MetafileWriter::appendDoubleWord(header, 40);
    MetafileWriter::appendDoubleWord(header, width);
    MetafileWriter::appendDoubleWord(header, 1);
    MetafileWriter::appendWord(header, 1);
    MetafileWriter::appendWord(header, 32);
    for (int field = 0; field < 6; ++field)
        MetafileWriter::appendDoubleWord(header, 0);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() &&
           file.resize(pixelOffset + rowBytes);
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
