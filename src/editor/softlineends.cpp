// SPDX-License-Identifier: GPL-3.0-or-later
// The soft line ends of long lines.
#include "softlineends.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace editor {

SoftLineEnds::SoftLineEnds(Sink sink) : m_sink(std::move(sink))
{
}

bool SoftLineEnds::give(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true;
    if (!m_sink(bytes))
        return false;
    m_given += bytes.size();
    return true;
}

qint64 SoftLineEnds::mostGivenFor(qint64 bytes) const
{
    const qint64 text = bytes + m_held.size();
    return text + text / (shownLineLength - softBreakReach) + 1;
}

// Line ends are found by memchr; only the bytes of long lines are looked at one by one.
bool SoftLineEnds::add(QByteArrayView bytes)
{
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype written = 0;
    qsizetype lineStart = 0;
    qsizetype at = 0;
    while (at < size) {
        if (m_cutting) {
            const auto* lineEnd = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
            const qsizetype end = lineEnd != nullptr ? lineEnd - data + 1 : size;
            if (!give(bytes.sliced(written, at - written)) || !cut(bytes.sliced(at, end - at)))
                return false;
            written = at = lineStart = end;
            continue;
        }
        const qsizetype window = std::min(longestWholeLine - m_lineLength, size - at);
        if (const auto* lineEnd = static_cast<const char*>(std::memchr(data + at, '\n', window))) {
            // A whole line: it goes on with the bytes around it.
            if (!finish())
                return false;
            at = lineStart = lineEnd - data + 1;
            m_lineLength = 0;
            continue;
        }
        at += window;
        m_lineLength += window;
        if (m_lineLength < longestWholeLine) {
            // The piece ends inside a line whose length is not known yet.
            if (!give(bytes.sliced(written, lineStart - written)))
                return false;
            m_held += bytes.sliced(lineStart);
            return true;
        }
        // A long line: cut from its start.
        if (!give(bytes.sliced(written, lineStart - written)))
            return false;
        m_cutting = true;
        m_sinceCut = 0;
        const QByteArray held = std::exchange(m_held, QByteArray());
        if (!cut(held) || !cut(bytes.sliced(lineStart, at - lineStart)))
            return false;
        written = at;
    }
    return finish() && give(bytes.sliced(written));
}

// A soft line end goes after a blank within a reach before the shown length, else before the
// first character that starts past it. A byte of 0x80 to 0xBF never starts one, as in UTF-8.
bool SoftLineEnds::cut(QByteArrayView bytes)
{
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    // The piece with its soft line ends, given on at once.
    QByteArray shown;
    shown.reserve(size + size / (shownLineLength - softBreakReach) + 1);
    qsizetype written = 0;
    qsizetype at = 0;
    const auto giveShown = [&] {
        shown.append(bytes.sliced(written, at - written));
        return give(shown);
    };
    while (at < size) {
        const qsizetype quiet = shownLineLength - softBreakReach - m_sinceCut;
        if (quiet > 0) {
            const qsizetype window = std::min(quiet, size - at);
            if (const auto* lineEnd =
                    static_cast<const char*>(std::memchr(data + at, '\n', window))) {
                at = lineEnd - data + 1;
                m_cutting = false;
                m_lineLength = 0;
                return giveShown();
            }
            at += window;
            m_sinceCut += window;
            m_lastByte = data[at - 1];
            continue;
        }
        const auto byte = static_cast<unsigned char>(data[at]);
        if (byte == '\n') {
            ++at;
            m_cutting = false;
            m_lineLength = 0;
            return giveShown();
        }
        const bool startsCharacter = (byte & 0xC0) != 0x80;
        if (startsCharacter && (m_lastByte == ' ' || m_sinceCut >= shownLineLength)) {
            shown.append(bytes.sliced(written, at - written));
            shown.append('\n');
            m_positions.push_back(m_given + shown.size() - 1);
            written = at;
            m_sinceCut = 0;
        }
        ++m_sinceCut;
        m_lastByte = data[at];
        ++at;
    }
    return giveShown();
}

bool SoftLineEnds::finish()
{
    return give(std::exchange(m_held, QByteArray()));
}

} // namespace editor
