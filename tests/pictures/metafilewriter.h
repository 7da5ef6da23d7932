// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QtEndian>

// Builds Windows metafiles record by record, laid out byte by byte as the format lays them
// out, so that tests and benchmarks can make exactly the file they need, damage included.
class MetafileWriter
{
public:
    enum Function : quint16
    {
        SaveDc = 0x001E,
        SetBackgroundMode = 0x0102,
        SetMapMode = 0x0103,
        SetRop2 = 0x0104,
        SetPolyFillMode = 0x0106,
        RestoreDc = 0x0127,
        SelectObject = 0x012D,
        SetTextAlign = 0x012E,
        DibCreatePatternBrush = 0x0142,
        DeleteObject = 0x01F0,
        CreatePatternBrush = 0x01F9,
        SetBackgroundColor = 0x0201,
        SetTextColor = 0x0209,
        SetWindowOrg = 0x020B,
        SetWindowExt = 0x020C,
        SetViewportOrg = 0x020D,
        SetViewportExt = 0x020E,
        OffsetWindowOrg = 0x020F,
        OffsetViewportOrg = 0x0211,
        LineTo = 0x0213,
        MoveTo = 0x0214,
        CreatePenIndirect = 0x02FA,
        CreateFontIndirect = 0x02FB,
        CreateBrushIndirect = 0x02FC,
        Polygon = 0x0324,
        Polyline = 0x0325,
        ScaleWindowExt = 0x0410,
        ScaleViewportExt = 0x0412,
        ExcludeClipRect = 0x0415,
        IntersectClipRect = 0x0416,
        Ellipse = 0x0418,
        Rectangle = 0x041B,
        SetPixel = 0x041F,
        TextOut = 0x0521,
        PolyPolygon = 0x0538,
        RoundRect = 0x061C,
        PatBlt = 0x061D,
        Escape = 0x0626,
        CreatePalette = 0x00F7,
        Arc = 0x0817,
        Pie = 0x081A,
        BitBlt = 0x0922,
        StretchBlt = 0x0B23,
        Chord = 0x0830,
        DibBitBlt = 0x0940,
        ExtTextOut = 0x0A32,
        DibStretchBlt = 0x0B41,
        StretchDib = 0x0F43,
    };

    static constexpr quint32 sourceCopy = 0x00CC0020;
    static constexpr quint32 patternCopy = 0x00F00021;

    // A placeable header before the plain one, its frame given as left, top, right, bottom.
    MetafileWriter& placeable(int left, int top, int right, int bottom, int unitsPerInch = 1440)
    {
        m_placeable = true;
        m_bounds = {left, top, right, bottom};
        m_unitsPerInch = unitsPerInch;
        return *this;
    }
    MetafileWriter& objectCount(int count)
    {
        m_objectCount = count;
        return *this;
    }

    // A record of 16-bit parameters, then any raw bytes (padded to a whole word).
    MetafileWriter& record(quint16 function, const QList<int>& words,
                           const QByteArray& tail = QByteArray())
    {
        QByteArray parameters;
        for (const int word : words) {
            appendWord(parameters, word);
        }
        parameters += tail;
        if (parameters.size() % 2) {
            parameters += '\0';
        }
        return recordWithSize(function, 3 + parameters.size() / 2, parameters);
    }
    // A record whose size field says `sizeInWords`, whatever it really holds.
    MetafileWriter& recordWithSize(quint16 function, quint32 sizeInWords,
                                   const QByteArray& parameters)
    {
        QByteArray record;
        appendWord(record, int(sizeInWords & 0xFFFF));
        appendWord(record, int(sizeInWords >> 16));
        appendWord(record, function);
        m_records += record + parameters;
        m_largestRecord = std::max<quint32>(m_largestRecord, sizeInWords);
        return *this;
    }
    MetafileWriter& raw(const QByteArray& bytes)
    {
        m_records += bytes;
        return *this;
    }

    MetafileWriter& mapMode(int mode) { return record(SetMapMode, {mode}); }
    MetafileWriter& windowOrigin(int x, int y) { return record(SetWindowOrg, {y, x}); }
    MetafileWriter& windowExtent(int x, int y) { return record(SetWindowExt, {y, x}); }
    MetafileWriter& viewportOrigin(int x, int y) { return record(SetViewportOrg, {y, x}); }
    MetafileWriter& viewportExtent(int x, int y) { return record(SetViewportExt, {y, x}); }

    MetafileWriter& pen(int style, int width, QRgb color)
    {
        return record(CreatePenIndirect, {style, width, 0, lowColor(color), highColor(color)});
    }
    MetafileWriter& brush(int style, QRgb color, int hatch = 0)
    {
        return record(CreateBrushIndirect, {style, lowColor(color), highColor(color), hatch});
    }
    // The face name is given in the bytes of the character set's code page.
    MetafileWriter& font(int height, const QByteArray& face, int escapement = 0, int weight = 400,
                         int charSet = 0, int width = 0)
    {
        QByteArray tail(8, '\0');
        tail[3] = char(charSet);
        QByteArray name = face.left(31);
        name.resize(32, '\0');
        return record(CreateFontIndirect, {height, width, escapement, escapement, weight},
                      tail + name);
    }
    // A pattern brush of a device-independent bitmap, as bitmap() makes it.
    MetafileWriter& dibPatternBrush(int style, const QByteArray& bitmap, int colorUsage = 0)
    {
        return record(DibCreatePatternBrush, {style, colorUsage}, bitmap);
    }
    // A pattern brush of the old monochrome bitmap: `rows` of 0 and 1 bits, from the top.
    MetafileWriter& patternBrush16(const QList<QList<uint>>& rows)
    {
        const int width = rows.isEmpty() ? 0 : int(rows.first().size());
        const int stride = (width + 15) / 16 * 2;
        QByteArray bitmap;
        for (const int word : {0, width, int(rows.size()), stride}) {
            appendWord(bitmap, word);
        }
        bitmap += '\1'; // planes
        bitmap += '\1'; // bits a pixel
        bitmap += QByteArray(4 + 18, '\0');
        for (const QList<uint>& row : rows) {
            QByteArray line(stride, '\0');
            for (int x = 0; x < width; ++x) {
                line[x / 8] = char(uchar(line[x / 8]) | (row[x] << (7 - x % 8)));
            }
            bitmap += line;
        }
        return record(CreatePatternBrush, {}, bitmap);
    }
    MetafileWriter& textColor(QRgb color)
    {
        return record(SetTextColor, {lowColor(color), highColor(color)});
    }
    MetafileWriter& backgroundColor(QRgb color)
    {
        return record(SetBackgroundColor, {lowColor(color), highColor(color)});
    }
    MetafileWriter& select(int index) { return record(SelectObject, {index}); }
    MetafileWriter& remove(int index) { return record(DeleteObject, {index}); }
    // A solid pen and brush made and selected in the next two free slots.
    MetafileWriter& solid(QRgb fill, int firstFreeSlot)
    {
        pen(5, 0, 0).select(firstFreeSlot);
        return brush(0, fill).select(firstFreeSlot + 1);
    }

    MetafileWriter& rectangle(int left, int top, int right, int bottom)
    {
        return record(Rectangle, {bottom, right, top, left});
    }
    MetafileWriter& ellipse(int left, int top, int right, int bottom)
    {
        return record(Ellipse, {bottom, right, top, left});
    }
    MetafileWriter& roundRect(int left, int top, int right, int bottom, int width, int height)
    {
        return record(RoundRect, {height, width, bottom, right, top, left});
    }
    // Arc, Pie or Chord in the box, from the ray through the start point to the end point's.
    MetafileWriter& arcShape(Function shape, QRect box, QPoint start, QPoint end)
    {
        return record(shape, {end.y(), end.x(), start.y(), start.x(), box.bottom() + 1,
                              box.right() + 1, box.top(), box.left()});
    }
    MetafileWriter& polygon(const QList<QPoint>& points, Function function = Polygon)
    {
        QList<int> words{int(points.size())};
        for (const QPoint& point : points) {
            words << point.x() << point.y();
        }
        return record(function, words);
    }
    MetafileWriter& polyPolygon(const QList<QList<QPoint>>& polygons)
    {
        QList<int> words{int(polygons.size())};
        for (const auto& polygon : polygons) {
            words << int(polygon.size());
        }
        for (const auto& polygon : polygons) {
            for (const QPoint& point : polygon) {
                words << point.x() << point.y();
            }
        }
        return record(PolyPolygon, words);
    }
    MetafileWriter& moveTo(int x, int y) { return record(MoveTo, {y, x}); }
    MetafileWriter& lineTo(int x, int y) { return record(LineTo, {y, x}); }
    MetafileWriter& pixel(int x, int y, QRgb color)
    {
        return record(SetPixel, {lowColor(color), highColor(color), y, x});
    }
    MetafileWriter& textOut(int x, int y, const QByteArray& text)
    {
        QByteArray padded = text;
        if (padded.size() % 2) {
            padded += '\0';
        }
        QByteArray position;
        appendWord(position, y);
        appendWord(position, x);
        return record(TextOut, {int(text.size())}, padded + position);
    }
    // The box (left, top, right, bottom) is written when the options ask for one, the spacing
    // array (one distance a byte) when it is given.
    MetafileWriter& extTextOut(int x, int y, int options, QRect box, const QByteArray& text,
                               const QList<int>& spacingArray = {})
    {
        QList<int> words{y, x, int(text.size()), options};
        if (options & 0x0006) {
            words << box.left() << box.top() << box.right() + 1 << box.bottom() + 1;
        }
        QByteArray spacing;
        for (const int distance : spacingArray) {
            appendWord(spacing, distance);
        }
        QByteArray padded = text;
        if (padded.size() % 2) {
            padded += '\0';
        }
        return record(ExtTextOut, words, padded + spacing);
    }
    MetafileWriter& stretchDib(QRect destination, QRect source, const QByteArray& bitmap,
                               quint32 rop = sourceCopy)
    {
        return record(StretchDib,
                      {int(rop & 0xFFFF), int(rop >> 16), 0, source.height(), source.width(),
                       source.y(), source.x(), destination.height(), destination.width(),
                       destination.y(), destination.x()},
                      bitmap);
    }
    MetafileWriter& dibStretchBlt(QRect destination, QRect source, const QByteArray& bitmap)
    {
        return record(DibStretchBlt,
                      {int(sourceCopy & 0xFFFF), int(sourceCopy >> 16), source.height(),
                       source.width(), source.y(), source.x(), destination.height(),
                       destination.width(), destination.y(), destination.x()},
                      bitmap);
    }
    MetafileWriter& dibBitBlt(QPoint destination, QRect source, const QByteArray& bitmap)
    {
        return record(DibBitBlt,
                      {int(sourceCopy & 0xFFFF), int(sourceCopy >> 16), source.y(), source.x(),
                       source.height(), source.width(), destination.y(), destination.x()},
                      bitmap);
    }
    MetafileWriter& patBlt(QRect area, quint32 rop = patternCopy)
    {
        return record(PatBlt, {int(rop & 0xFFFF), int(rop >> 16), area.height(), area.width(),
                               area.y(), area.x()});
    }

    // An enhanced metafile carried in comments, cut into `parts` comments of near equal size;
    // the part numbered `leftOut` is not written.
    MetafileWriter& embedded(const QByteArray& enhanced, int parts = 1, int leftOut = -1)
    {
        const qsizetype partSize = (enhanced.size() + parts - 1) / parts;
        for (qsizetype start = 0; start < enhanced.size(); start += partSize) {
            if (start / partSize == leftOut) {
                continue;
            }
            const QByteArray part = enhanced.mid(start, partSize);
            QByteArray comment;
            appendDoubleWord(comment, 0x43464D57); // "WMFC"
            appendDoubleWord(comment, 1);
            appendDoubleWord(comment, 0x00010000);
            appendWord(comment, 0); // checksum, not checked
            appendDoubleWord(comment, 0);
            appendDoubleWord(comment, parts);
            appendDoubleWord(comment, part.size());
            appendDoubleWord(comment, enhanced.size() - start - part.size());
            appendDoubleWord(comment, enhanced.size());
            comment += part;
            record(Escape, {15, int(comment.size())}, comment);
        }
        return *this;
    }

    // An enhanced metafile: its header with the bounds (device units, right and bottom inside),
    // the records, and its end record.
    static QByteArray enhancedMetafile(QRect bounds, const QList<QByteArray>& records)
    {
        QByteArray body;
        for (const QByteArray& record : records) {
            body += record;
        }
        QByteArray end;
        appendDoubleWord(end, 14);
        appendDoubleWord(end, 20);
        appendDoubleWord(end, 0);
        appendDoubleWord(end, 16);
        appendDoubleWord(end, 20);
        QByteArray header;
        appendDoubleWord(header, 1);
        appendDoubleWord(header, 88);
        appendRect(header, bounds);
        appendRect(header, QRect(0, 0, 1000, 1000)); // the frame, in hundredths of a millimetre
        appendDoubleWord(header, 0x464D4520);
        appendDoubleWord(header, 0x00010000);
        appendDoubleWord(header, 88 + body.size() + end.size());
        appendDoubleWord(header, records.size() + 2);
        appendWord(header, 1);
        appendWord(header, 0);
        header += QByteArray(4 * 3 + 8 + 8, '\0'); // no description, no palette, device sizes
        return header + body + end;
    }
    // An enhanced metafile's stretch-DIB record; `bitmap` as bitmap() makes it, with
    // `paletteSize` colours in its table.
    static QByteArray emfStretchDiBits(QRect destination, QRect source, const QByteArray& bitmap,
                                       int paletteSize = 0)
    {
        const qsizetype headerBytes = 40 + 4 * paletteSize;
        QByteArray record;
        appendDoubleWord(record, 81);
        appendDoubleWord(record, 80 + bitmap.size());
        appendRect(record, destination);
        for (const int value : {destination.x(), destination.y(), source.x(), source.y(),
                                source.width(), source.height()}) {
            appendDoubleWord(record, value);
        }
        appendDoubleWord(record, 80);
        appendDoubleWord(record, headerBytes);
        appendDoubleWord(record, 80 + headerBytes);
        appendDoubleWord(record, bitmap.size() - headerBytes);
        appendDoubleWord(record, 0);          // colours in the table
        appendDoubleWord(record, sourceCopy); // raster operation
        appendDoubleWord(record, destination.width());
        appendDoubleWord(record, destination.height());
        return record + bitmap;
    }
    static void appendRect(QByteArray& bytes, QRect rect)
    {
        for (const int side : {rect.left(), rect.top(), rect.right(), rect.bottom()}) {
            appendDoubleWord(bytes, side);
        }
    }

    // The file: headers, records, and the end-of-file record unless left off.
    QByteArray bytes(bool withEnd = true) const
    {
        QByteArray records = m_records;
        if (withEnd) {
            appendWord(records, 3);
            appendWord(records, 0);
            appendWord(records, 0);
        }
        QByteArray file;
        if (m_placeable) {
            QByteArray header;
            appendWord(header, 0xCDD7);
            appendWord(header, 0x9AC6);
            appendWord(header, 0);
            for (const int side : m_bounds) {
                appendWord(header, side);
            }
            appendWord(header, m_unitsPerInch);
            appendWord(header, 0);
            appendWord(header, 0);
            quint16 checksum = 0;
            for (int index = 0; index < 10; ++index) {
                checksum ^= qFromLittleEndian<quint16>(header.constData() + 2 * index);
            }
            appendWord(header, checksum);
            file += header;
        }
        const qsizetype totalWords = 9 + records.size() / 2;
        appendWord(file, 1);
        appendWord(file, 9);
        appendWord(file, 0x0300);
        appendWord(file, int(totalWords & 0xFFFF));
        appendWord(file, int(totalWords >> 16));
        appendWord(file, m_objectCount);
        appendWord(file, int(m_largestRecord & 0xFFFF));
        appendWord(file, int(m_largestRecord >> 16));
        appendWord(file, 0);
        return file + records;
    }

    static int lowColor(QRgb color) { return qRed(color) | (qGreen(color) << 8); }
    static int highColor(QRgb color) { return qBlue(color); }
    static void appendWord(QByteArray& bytes, int word)
    {
        bytes += char(word & 0xFF);
        bytes += char((word >> 8) & 0xFF);
    }
    static void appendDoubleWord(QByteArray& bytes, qint64 value)
    {
        appendWord(bytes, int(value & 0xFFFF));
        appendWord(bytes, int((value >> 16) & 0xFFFF));
    }

    // A device-independent bitmap with an info header. `rows` run from the top row down and
    // hold palette indexes for 1 to 8 bits, colours otherwise; rows are stored bottom-up
    // unless `topDown`.
    static QByteArray bitmap(int bits, const QList<QRgb>& palette, const QList<QList<uint>>& rows,
                             bool topDown = false)
    {
        const int width = rows.isEmpty() ? 0 : int(rows.first().size());
        const int height = int(rows.size());
        QByteArray bytes;
        appendDoubleWord(bytes, 40);
        appendDoubleWord(bytes, width);
        appendDoubleWord(bytes, topDown ? -height : height);
        appendWord(bytes, 1);
        appendWord(bytes, bits);
        appendDoubleWord(bytes, 0);
        appendDoubleWord(bytes, 0);
        appendDoubleWord(bytes, 0);
        appendDoubleWord(bytes, 0);
        appendDoubleWord(bytes, palette.size());
        appendDoubleWord(bytes, 0);
        for (const QRgb color : palette) {
            bytes += char(qBlue(color));
            bytes += char(qGreen(color));
            bytes += char(qRed(color));
            bytes += '\0';
        }
        const qsizetype stride = (qsizetype(width) * bits + 31) / 32 * 4;
        for (int row = 0; row < height; ++row) {
            const QList<uint>& values = rows[topDown ? row : height - 1 - row];
            QByteArray line(stride, '\0');
            for (int x = 0; x < width; ++x) {
                const uint value = values[x];
                if (bits <= 8) {
                    const int perByte = 8 / bits;
                    const int shift = 8 - bits * (x % perByte + 1);
                    line[x / perByte] = char(uchar(line[x / perByte]) | (value << shift));
                } else {
                    const int bytesPerPixel = bits / 8;
                    line[x * bytesPerPixel] = char(qBlue(value));
                    line[x * bytesPerPixel + 1] = char(qGreen(value));
                    line[x * bytesPerPixel + 2] = char(qRed(value));
                }
            }
            bytes += line;
        }
        return bytes;
    }

private:
    bool m_placeable = false;
    std::array<int, 4> m_bounds{};
    int m_unitsPerInch = 1440;
    int m_objectCount = 16;
    quint32 m_largestRecord = 3;
    QByteArray m_records;
};
