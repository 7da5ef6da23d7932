// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/runlength.h"

#include "pictures/bitmaprows.h"
#include "pictures/reasons.h"
#include "platform/failure.h"
#include "platform/workcontrol.h"

#include <algorithm>
#include <array>
#include <QCoreApplication>
#include <utility>
#include <vector>

namespace pictures {

namespace {

constexpr qint64 chunkBytes = 64 * 1024;

// The coded bytes, read a chunk at a time up to the stream's end or the budget, whichever
// comes first; progress and Cancel are seen at each chunk.
class CodedBytes
{
public:
    enum class End
    {
        None,
        Stream,    // the file's bytes are used up
        Budget,    // more bytes than largestRunLengthBytes
        ReadError, // the system could not read them
        Cancelled
    };

    CodedBytes(QIODevice& source, qint64 available, platform::WorkControl* control)
        : m_source(source), m_available(available), m_control(control),
          m_limit(qMin(available, largestRunLengthBytes)), m_buffer(chunkBytes)
    {
    }

    // The next byte, or -1 at an end (then end() says which).
    int next()
    {
        if (m_at == m_size && !refill())
            return -1;
        return m_buffer[m_at++];
    }

    // Reads count bytes into `into`; false at an end.
    bool take(uchar* into, int count)
    {
        for (int index = 0; index < count; ++index) {
            const int byte = next();
            if (byte < 0)
                return false;
            into[index] = uchar(byte);
        }
        return true;
    }

    End end() const { return m_end; }
    QString errorString() const { return m_source.errorString(); }

private:
    bool refill()
    {
        if (m_end != End::None)
            return false;
        if (m_read >= m_limit) {
            m_end = m_read < m_available ? End::Budget : End::Stream;
            return false;
        }
        if (m_control) {
            m_control->setProgress(m_read, m_limit);
            if (m_control->cancelled()) {
                m_end = End::Cancelled;
                return false;
            }
        }
        const qint64 wanted = qMin(chunkBytes, m_limit - m_read);
        const qint64 got = m_source.read(reinterpret_cast<char*>(m_buffer.data()), wanted);
        if (got <= 0) {
            m_end = got < 0 ? End::ReadError : End::Stream;
            return false;
        }
        m_read += got;
        m_at = 0;
        m_size = got;
        return true;
    }

    QIODevice& m_source;
    qint64 m_available;
    platform::WorkControl* m_control;
    qint64 m_limit;
    qint64 m_read = 0;
    std::vector<uchar> m_buffer;
    qint64 m_at = 0;
    qint64 m_size = 0;
    End m_end = End::None;
};

// Where the decoding stands: the file's row and column, and the sampled pixels they reach.
// Rows count in the file's order; columns only ever move right within a row.
class SampledCanvas
{
public:
    SampledCanvas(QImage& image, const dib::Format& format)
        : m_image(image), m_height(format.height),
          m_columns(samplePositions(format.width, image.width()))
    {
        // The sampled rows in the order the file holds them, each with its line of the image.
        const QList<int> rows = samplePositions(format.height, image.height());
        for (int index = 0; index < image.height(); ++index) {
            const int line = format.topDown ? index : image.height() - 1 - index;
            const qint64 fileRow = format.topDown ? rows[line] : format.height - 1 - rows[line];
            m_wanted.emplace_back(fileRow, line);
        }
        enterRow();
    }

    // Whether no sampled row is left to decode.
    bool done() const { return m_next == m_wanted.size() || m_row >= m_height; }

    // Gives the next count pixels of the row colourAt(0) ... colourAt(count - 1); those past
    // the row's end fall outside every sampled column.
    template <typename ColourAt> void put(int count, ColourAt colourAt)
    {
        if (m_line) {
            const qint64 end = m_x + count;
            while (m_column < m_columns.size() && m_columns[m_column] < end) {
                m_line[m_column] = colourAt(int(m_columns[m_column] - m_x));
                ++m_column;
            }
        }
        m_x += count;
    }

    void endLine()
    {
        // Most rows are not sampled: the next sampled one is still ahead.
        if (!m_line && (m_next == m_wanted.size() || m_wanted[m_next].first > m_row + 1)) {
            ++m_row;
            m_x = 0;
            return;
        }
        moveTo(m_row + 1, 0);
    }

    void move(int right, int down) { moveTo(m_row + down, m_x + right); }

private:
    // Only a sampled row keeps its column: the rows between are gone over as fast as can be.
    void moveTo(qint64 row, qint64 x)
    {
        m_x = x;
        if (row == m_row) {
            while (m_line && m_column < m_columns.size() && m_columns[m_column] < m_x)
                ++m_column;
            return;
        }
        m_row = row;
        enterRow();
    }

    void enterRow()
    {
        while (m_next < m_wanted.size() && m_wanted[m_next].first < m_row)
            ++m_next;
        m_line = nullptr;
        if (m_next == m_wanted.size() || m_wanted[m_next].first != m_row)
            return;
        m_line = reinterpret_cast<QRgb*>(m_image.scanLine(m_wanted[m_next].second));
        m_column = std::lower_bound(m_columns.begin(), m_columns.end(), m_x) - m_columns.begin();
    }

    QImage& m_image;
    qint64 m_height;
    QList<int> m_columns;
    std::vector<std::pair<qint64, int>> m_wanted;
    size_t m_next = 0;
    qint64 m_row = 0;
    qint64 m_x = 0;
    QRgb* m_line = nullptr; // the image's line for the row, when it is sampled
    qsizetype m_column = 0; // the first sampled column at or right of m_x
};

// The bytes that `count` pixels take in an absolute run, before its padding to 16 bits.
int absoluteBytes(dib::Compression compression, int count)
{
    switch (compression) {
    case dib::Compression::RunLength4:
        return (count + 1) / 2;
    case dib::Compression::RunLength24:
        return 3 * count;
    default:
        return count;
    }
}

// Decodes the runs into the canvas; the end that stopped it, or None when it reached the
// picture's end or its last sampled row.
CodedBytes::End decodeRuns(CodedBytes& bytes, const dib::Format& format, SampledCanvas& canvas)
{
    const dib::Compression compression = format.compression;
    const auto indexed = [&format](int index) { return dib::paletteColour(format, index); };
    std::array<uchar, 3 * 255 + 1> run{};
    while (!canvas.done()) {
        const int count = bytes.next();
        const int value = bytes.next();
        if (value < 0)
            return bytes.end();
        if (count > 0) {
            if (compression == dib::Compression::RunLength24) {
                run[0] = uchar(value);
                if (!bytes.take(run.data() + 1, 2))
                    return bytes.end();
                const QRgb colour = qRgb(run[2], run[1], run[0]);
                canvas.put(count, [colour](int) { return colour; });
            } else if (compression == dib::Compression::RunLength4) {
                const QRgb pair[2] = {indexed(value >> 4), indexed(value & 0x0f)};
                canvas.put(count, [&pair](int at) { return pair[at & 1]; });
            } else {
                const QRgb colour = indexed(value);
                canvas.put(count, [colour](int) { return colour; });
            }
            continue;
        }
        switch (value) {
        case 0:
            canvas.endLine();
            break;
        case 1:
            return CodedBytes::End::None;
        case 2: {
            const int right = bytes.next();
            const int down = bytes.next();
            if (down < 0)
                return bytes.end();
            canvas.move(right, down);
            break;
        }
        default: {
            const int length = absoluteBytes(compression, value);
            if (!bytes.take(run.data(), length + (length & 1)))
                return bytes.end();
            if (compression == dib::Compression::RunLength24)
                canvas.put(value, [&run](int at) {
                    return qRgb(run[3 * at + 2], run[3 * at + 1], run[3 * at]);
                });
            else if (compression == dib::Compression::RunLength4)
                canvas.put(value, [&](int at) {
                    const uchar pair = run[at / 2];
                    return indexed(at & 1 ? pair & 0x0f : pair >> 4);
                });
            else
                canvas.put(value, [&](int at) { return indexed(run[at]); });
        }
        }
    }
    return CodedBytes::End::None;
}

} // namespace

Picture decodeRunLength(QIODevice& source, qint64 streamEnd, const dib::Format& format,
                        const QSize& sampledSize, platform::WorkControl* control)
{
    QImage image(sampledSize, QImage::Format_ARGB32);
    if (image.isNull())
        return refusedPicture(reasons::notEnoughMemory());
    image.fill(Qt::transparent);
    SampledCanvas canvas(image, format);
    CodedBytes bytes(source, qMax<qint64>(0, streamEnd - source.pos()), control);
    switch (decodeRuns(bytes, format, canvas)) {
    case CodedBytes::End::None:
        return {image, std::nullopt};
    case CodedBytes::End::Stream:
        return refusedPicture(reasons::cutShort());
    case CodedBytes::End::Budget:
        return refusedPicture(QCoreApplication::translate(
            "pictures", "The BMP has more runs of pixels than a picture may take the time to "
                        "decode."));
    case CodedBytes::End::ReadError:
        return refusedPicture(reasons::notRead(platform::asSentence(bytes.errorString())));
    case CodedBytes::End::Cancelled:
        break;
    }
    return refusedPicture(reasons::cancelled());
}

} // namespace pictures
