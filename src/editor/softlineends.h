// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The soft line ends of long lines: where a text that arrives in pieces is cut for showing.

#include <functional>
#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace editor {

// The editing box lays out a whole line whenever it shows any of it, at a cost of about a
// microsecond and ten bytes of memory per byte of the line: a line of megabytes would freeze
// the window. So a line longer than `longestWholeLine` is shown as several of about
// `shownLineLength` bytes, each ended by a soft line end (one LF) that the box marks and
// leaves out of the document's bytes. This puts them into a text as it arrives, in pieces cut
// anywhere, and gives the text on with them in; the result is the same whatever the pieces.
class SoftLineEnds
{
public:
    static constexpr qsizetype longestWholeLine = 4096;
    static constexpr qsizetype shownLineLength = 512;
    // A soft line end goes after a blank within this reach before the shown length, else at
    // the first character that starts past it.
    static constexpr qsizetype softBreakReach = 64;

    // Takes the text on, soft line ends in; false when it can take no more, after which the
    // text is of no more use.
    using Sink = std::function<bool(QByteArrayView)>;

    explicit SoftLineEnds(Sink sink);

    // Gives the bytes on, with soft line ends in the long lines; may hold back the start of a
    // line whose length is not known yet.
    bool add(QByteArrayView bytes);
    // Gives on what was held back: the text has ended.
    bool finish();

    // What has been given on so far, soft line ends included, and what is held back.
    qint64 given() const { return m_given; }
    qsizetype held() const { return m_held.size(); }
    // The most that giving on `bytes` more can add to what was given, with what is held back.
    qint64 mostGivenFor(qint64 bytes) const;

    // Where the soft line ends are, in the text as it was given on.
    const std::vector<qint64>& positions() const { return m_positions; }
    std::vector<qint64> takePositions() { return std::move(m_positions); }

private:
    bool give(QByteArrayView bytes);
    // Gives the bytes of a long line on with soft line ends in; stops cutting at the line's end.
    bool cut(QByteArrayView bytes);

    Sink m_sink;
    qint64 m_given = 0;
    // The current line: its length so far, whether it is being cut, the bytes since its last
    // soft line end, and its start while its length is not known yet (the end of a piece).
    qsizetype m_lineLength = 0;
    bool m_cutting = false;
    qsizetype m_sinceCut = 0;
    char m_lastByte = 0;
    QByteArray m_held;
    std::vector<qint64> m_positions;
};

} // namespace editor
