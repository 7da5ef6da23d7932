// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/jpegscans.h"

#include <cstring>
#include <QByteArray>

namespace pictures {

namespace {

constexpr int startOfImage = 0xd8;
constexpr int endOfImage = 0xd9;
constexpr int startOfScan = 0xda;
constexpr int temporary = 0x01; // a marker without a length, as the restart markers are

bool isRestart(int code)
{
    return code >= 0xd0 && code <= 0xd7;
}

// The file's bytes a chunk at a time, from its start.
class MarkerWalk
{
public:
    explicit MarkerWalk(QFile& file) : m_file(file), m_buffer(64 * 1024, Qt::Uninitialized) {}

    // The next byte, or -1 at the file's end.
    int next()
    {
        if (m_at == m_size && !refill())
            return -1;
        return uchar(m_buffer[m_at++]);
    }

    // Where the next byte is in the file.
    qint64 position() const { return m_file.pos() - (m_size - m_at); }

    void skip(qint64 count)
    {
        const qint64 buffered = m_size - m_at;
        if (count <= buffered) {
            m_at += count;
            return;
        }
        m_at = m_size = 0;
        m_file.seek(m_file.pos() + count - buffered);
    }

    // The code of the next marker: past any bytes before it (a segment's coded data, whose
    // 0xFF bytes are followed by a stuffed zero, or restart markers), or -1 at the end.
    int nextMarker()
    {
        for (;;) {
            const void* found = std::memchr(m_buffer.constData() + m_at, 0xff, m_size - m_at);
            if (!found) {
                if (!refill())
                    return -1;
                continue;
            }
            m_at = static_cast<const char*>(found) - m_buffer.constData() + 1;
            int code = next();
            while (code == 0xff)
                code = next();
            if (code < 0)
                return -1;
            if (code != 0x00 && !isRestart(code))
                return code;
        }
    }

private:
    bool refill()
    {
        const qint64 read = m_file.read(m_buffer.data(), m_buffer.size());
        m_at = 0;
        m_size = qMax<qint64>(0, read);
        return m_size > 0;
    }

    QFile& m_file;
    QByteArray m_buffer;
    qint64 m_at = 0;
    qint64 m_size = 0;
};

} // namespace

JpegScans countJpegScans(QFile& file, int enough)
{
    const qint64 resume = file.pos();
    JpegScans scans;
    if (file.seek(0)) {
        MarkerWalk walk(file);
        int code = walk.next() == 0xff && walk.next() == startOfImage ? walk.nextMarker() : -1;
        while (code >= 0 && code != endOfImage && scans.count <= enough) {
            if (code != temporary) {
                const int high = walk.next();
                const int low = walk.next();
                if (low < 0 || (high << 8 | low) < 2)
                    break;
                walk.skip((high << 8 | low) - 2);
            }
            const qint64 segmentEnd = walk.position();
            const int next = walk.nextMarker();
            if (code == startOfScan) {
                ++scans.count;
                // The coded data runs up to the next marker's two bytes.
                scans.codedBytes += walk.position() - (next >= 0 ? 2 : 0) - segmentEnd;
            }
            code = next;
        }
    }
    file.seek(resume);
    return scans;
}

} // namespace pictures
