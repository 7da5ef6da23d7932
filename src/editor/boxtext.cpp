// SPDX-License-Identifier: GPL-3.0-or-later
// The document's bytes where the editing box keeps them, read in pieces without a copy.
#include "boxtext.h"

#include <algorithm>
#include <utility>

namespace editor {

BoxText::BoxText(QByteArrayView before, QByteArrayView after, std::vector<qint64> softBreaks)
    : m_before(before), m_after(after), m_softBreaks(std::move(softBreaks))
{
}

qint64 BoxText::size() const
{
    return boxLength() - qint64(m_softBreaks.size());
}

char BoxText::byteAt(qint64 position) const
{
    return position < m_before.size() ? m_before[position] : m_after[position - m_before.size()];
}

// Soft line ends may stand side by side, and last, once the text after them was taken away.
bool BoxText::endsWithLineEnd() const
{
    qint64 position = boxLength() - 1;
    for (auto soft = m_softBreaks.rbegin(); soft != m_softBreaks.rend() && *soft == position;
         ++soft)
        --position;
    if (position < 0)
        return false;
    const char last = byteAt(position);
    return last == '\n' || last == '\r';
}

bool BoxText::read(qsizetype most, const Visit& visit) const
{
    qint64 from = 0;
    for (const qint64 soft : m_softBreaks) {
        if (!readRun(from, soft, most, visit))
            return false;
        from = soft + 1;
    }
    return readRun(from, boxLength(), most, visit);
}

bool BoxText::readRun(qint64 start, qint64 end, qsizetype most, const Visit& visit) const
{
    while (start < end) {
        const bool inBefore = start < m_before.size();
        const QByteArrayView run = inBefore ? m_before : m_after;
        const qint64 offset = inBefore ? start : start - m_before.size();
        const qint64 runEnd = inBefore ? std::min<qint64>(end, m_before.size()) : end;
        const qsizetype length = qsizetype(std::min<qint64>(runEnd - start, most));
        if (!visit(run.sliced(offset, length)))
            return false;
        start += length;
    }
    return true;
}

} // namespace editor
