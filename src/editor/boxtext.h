// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The document's bytes where the editing box keeps them, read in pieces without a copy.

#include <functional>
#include <QByteArrayView>
#include <vector>

namespace editor {

// The editing box keeps its text in one buffer with a gap where it was last changed, so the
// text lies in two runs, before the gap and after it; among it are the soft line ends of long
// lines (softlineends.h), which are no part of the document. Reading moves and copies nothing:
// it may run on any thread for as long as the box's text stays as it is and where it is.
class BoxText
{
public:
    BoxText() = default;
    // `softBreaks` are the positions of the soft line ends in the box's text, in order.
    explicit BoxText(QByteArrayView before, QByteArrayView after = {},
                     std::vector<qint64> softBreaks = {});

    // The document's length: the box's text less its soft line ends.
    qint64 size() const;
    // Whether the document's last byte ends a line (LF, or a lone CR).
    bool endsWithLineEnd() const;

    // Hands the document's bytes to `visit` in order, in pieces of at most `most` bytes, cut
    // anywhere, even inside a character; stops as soon as `visit` returns false, and returns
    // false then.
    using Visit = std::function<bool(QByteArrayView piece)>;
    bool read(qsizetype most, const Visit& visit) const;

private:
    qint64 boxLength() const { return m_before.size() + m_after.size(); }
    char byteAt(qint64 position) const;
    // The box's text between two positions, which hold no soft line end.
    bool readRun(qint64 start, qint64 end, qsizetype most, const Visit& visit) const;

    QByteArrayView m_before;
    QByteArrayView m_after;
    std::vector<qint64> m_softBreaks;
};

} // namespace editor
