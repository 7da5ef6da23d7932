// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// GIF files written for the picture tests and benchmarks: the file around its frames, with any
// screen, colour tables, placement, interlacing and transparency, and their LZW codes packed as
// the file holds them (literal codes any decoder reads, or real compression).

#include <algorithm>
#include <functional>
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <vector>

namespace gifwriter {

// Packs codes least significant bit first, each `width` bits wide at the time it is put.
class CodePacker
{
public:
    int width = 9;

    void put(int code)
    {
        m_bitBuffer |= quint32(code) << m_bitCount;
        m_bitCount += width;
        while (m_bitCount >= 8) {
            m_bytes.append(char(m_bitBuffer & 0xff));
            m_bitBuffer >>= 8;
            m_bitCount -= 8;
        }
    }

    // The packed codes, the last bits padded to a byte.
    QByteArray bytes() const
    {
        return m_bitCount > 0 ? m_bytes + char(m_bitBuffer & 0xff) : m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_bitBuffer = 0;
    int m_bitCount = 0;
};

// The indices as literal codes of minCodeSize + 1 bits, with a clear code before the table
// would make the codes wider, then the end code unless `ended` is false (a file cut short
// just after the last of them).
inline QByteArray literalCodes(const QByteArray& indices, int minCodeSize = 8, bool ended = true)
{
    CodePacker codes;
    codes.width = minCodeSize + 1;
    const int clearCode = 1 << minCodeSize;
    const int perClear = clearCode - 2;
    for (qsizetype at = 0; at < indices.size(); ++at) {
        if (at % perClear == 0)
            codes.put(clearCode);
        codes.put(quint8(indices[at]));
    }
    if (ended)
        codes.put(clearCode + 1);
    return codes.bytes();
}

// Real LZW compression of 8-bit indices, as a drawing program writes it: codes growing to 12
// bits, a clear code when the table is full.
inline QByteArray lzwCodes(const std::function<int(qint64)>& indexAt, qint64 count)
{
    CodePacker codes;
    constexpr int clearCode = 256;
    constexpr int endCode = 257;
    std::vector<qint16> table(4096 * 256, -1); // (prefix code, next byte) -> code
    int nextCode = endCode + 1;
    codes.put(clearCode);
    int prefix = indexAt(0);
    for (qint64 at = 1; at < count; ++at) {
        const int value = indexAt(at);
        qint16& entry = table[size_t(prefix) * 256 + size_t(value)];
        if (entry >= 0) {
            prefix = entry;
            continue;
        }
        codes.put(prefix);
        if (nextCode < 4096) {
            entry = qint16(nextCode++);
            if (nextCode > (1 << codes.width) && codes.width < 12)
                ++codes.width;
        } else {
            codes.put(clearCode);
            std::fill(table.begin(), table.end(), qint16(-1));
            nextCode = endCode + 1;
            codes.width = 9;
        }
        prefix = value;
    }
    codes.put(prefix);
    codes.put(endCode);
    return codes.bytes();
}

// The codes of `pixels` pixels of index 0 in the fewest codes LZW allows: each table filled
// with ever longer runs (the code being defined, sent at once), then cleared. About 5.4 KB for
// each 7.4 million pixels.
inline QByteArray longRunCodes(qint64 pixels)
{
    CodePacker codes;
    constexpr int clearCode = 256;
    qint64 made = 0;
    while (made < pixels) {
        codes.put(clearCode); // as wide as the codes before it
        codes.width = 9;
        codes.put(0);
        ++made;
        for (int code = clearCode + 2; code < 4096 && made < pixels; ++code) {
            while (code >= (1 << codes.width))
                ++codes.width;
            codes.put(code);
            made += code - clearCode;
        }
    }
    codes.put(clearCode + 1);
    return codes.bytes();
}

// One frame of a file: where its descriptor places it, its own table, and its pixels.
struct Frame
{
    QRect place;               // as the descriptor gives it, which may reach past the screen
    QList<QRgb> localTable;    // none when empty
    bool interlaced = false;   // `codes` are then of the rows in the interlaced order
    int transparentIndex = -1; // a graphic control block before the frame when not negative
    int minCodeSize = 8;
    QByteArray codes; // packed LZW codes
};

// A GIF89a file: its logical screen, its global table, the background index, the frames.
struct Layout
{
    QSize screen;
    QList<QRgb> globalTable; // none when empty
    int background = 0;
    QList<Frame> frames;
};

// The rows of a frame `height` rows high in the order an interlaced file gives them.
inline QList<int> interlacedRows(int height)
{
    QList<int> rows;
    for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int row = start; row < height; row += step)
            rows.append(row);
    return rows;
}

namespace detail {

inline void appendWord(QByteArray& bytes, int value)
{
    bytes.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}

// The size field of a table (2 to the field plus one colours) and the table, filled up with
// black to that size.
inline int tableSizeField(const QList<QRgb>& table)
{
    int field = 0;
    while ((2 << field) < table.size())
        ++field;
    return field;
}

inline void appendTable(QByteArray& bytes, const QList<QRgb>& table)
{
    const int count = 2 << tableSizeField(table);
    for (int index = 0; index < count; ++index) {
        const QRgb entry = index < table.size() ? table[index] : qRgb(0, 0, 0);
        bytes.append(char(qRed(entry))).append(char(qGreen(entry))).append(char(qBlue(entry)));
    }
}

} // namespace detail

inline QByteArray file(const Layout& layout)
{
    using detail::appendWord;
    QByteArray bytes("GIF89a");
    appendWord(bytes, layout.screen.width());
    appendWord(bytes, layout.screen.height());
    const bool global = !layout.globalTable.isEmpty();
    bytes.append(char(global ? 0xf0 | detail::tableSizeField(layout.globalTable) : 0));
    bytes.append(char(layout.background)).append('\0');
    if (global)
        detail::appendTable(bytes, layout.globalTable);
    for (const Frame& frame : layout.frames) {
        if (frame.transparentIndex >= 0) {
            bytes.append("\x21\xf9\x04\x01", 4);
            appendWord(bytes, 0);
            bytes.append(char(frame.transparentIndex)).append('\0');
        }
        bytes.append(',');
        appendWord(bytes, frame.place.left());
        appendWord(bytes, frame.place.top());
        appendWord(bytes, frame.place.width());
        appendWord(bytes, frame.place.height());
        const bool local = !frame.localTable.isEmpty();
        bytes.append(char((local ? 0x80 | detail::tableSizeField(frame.localTable) : 0) |
                          (frame.interlaced ? 0x40 : 0)));
        if (local)
            detail::appendTable(bytes, frame.localTable);
        bytes.append(char(frame.minCodeSize));
        for (qsizetype at = 0; at < frame.codes.size(); at += 255) {
            const QByteArray block = frame.codes.mid(at, 255);
            bytes.append(char(block.size())).append(block);
        }
        bytes.append('\0');
    }
    bytes.append(';');
    return bytes;
}

// A file of one image of `size` (what both its headers say) at the top left, with a global
// table of 256 colours (`colour(index)`), the smallest code size 8 and the packed `codes`.
inline QByteArray file(const QSize& size, const std::function<QRgb(int)>& colour,
                       const QByteArray& codes)
{
    Layout layout{size, {}, 0, {}};
    for (int index = 0; index < 256; ++index)
        layout.globalTable.append(colour(index));
    layout.frames.append(Frame{QRect(QPoint(0, 0), size), {}, false, -1, 8, codes});
    return file(layout);
}

} // namespace gifwriter
