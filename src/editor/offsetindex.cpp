// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-16 offsets of a text held as UTF-8 bytes.
#include "offsetindex.h"

#include <algorithm>
#include <utility>

namespace editor {
namespace {

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The last block that starts at or before the position.
template <typename Blocks> auto blockBefore(Blocks& blocks, qint64 position)
{
    return std::prev(
        std::upper_bound(blocks.begin(), blocks.end(), position,
                         [](qint64 at, const OffsetBlock& block) { return at < block.position; }));
}

} // namespace

qint64 utf16Units(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    qint64 units = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        units += (data[i] & 0xC0) != 0x80;
        units += data[i] >= 0xF0;
    }
    return units;
}

OffsetIndex::OffsetIndex(const IndexedText& text, qint64 blockBytes)
    : m_text(text), m_blockBytes(std::max<qint64>(1, blockBytes))
{
}

void OffsetIndex::reset(std::vector<OffsetBlock> counted)
{
    m_blocks = std::move(counted);
    m_insertedStart = -1;
}

qint64 OffsetIndex::unitsBetween(qint64 start, qint64 end) const
{
    qint64 units = 0;
    m_text.read(start, end, [&units](QByteArrayView bytes) {
        units += utf16Units(bytes);
        return true;
    });
    return units;
}

qint64 OffsetIndex::characterStart(qint64 position) const
{
    const qint64 length = m_text.length();
    while (position < length && isContinuation(m_text.byteAt(position)))
        ++position;
    return position;
}

void OffsetIndex::count() const
{
    const qint64 length = m_text.length();
    m_blocks.assign(1, OffsetBlock{});
    qint64 offset = 0;
    for (qint64 start = 0; start < length;) {
        const qint64 end = characterStart(std::min(length, start + m_blockBytes));
        offset += unitsBetween(start, end);
        if (end < length)
            m_blocks.push_back({end, offset});
        start = end;
    }
}

void OffsetIndex::bringUpToDate() const
{
    if (m_insertedStart >= 0)
        countInserted(std::exchange(m_insertedStart, -1), m_insertedLength);
    if (m_blocks.empty())
        count();
}

// The text is in place by now. Blocks after the insertion move; one starting where the text
// went in moves with it, but the first block stays at the start.
void OffsetIndex::countInserted(qint64 start, qint64 length) const
{
    if (m_blocks.empty())
        return;
    const auto before = blockBefore(m_blocks, start);
    const qint64 startOffset = before->offset + unitsBetween(before->position, start);
    qint64 offset = startOffset;
    std::vector<OffsetBlock> added;
    const qint64 end = start + length;
    for (qint64 from = start; from < end;) {
        const qint64 to = std::min(end, characterStart(std::min(end, from + m_blockBytes)));
        offset += unitsBetween(from, to);
        if (to < end)
            added.push_back({to, offset});
        from = to;
    }
    const qint64 units = offset - startOffset;
    const auto moved =
        std::lower_bound(m_blocks.begin() + 1, m_blocks.end(), start,
                         [](const OffsetBlock& block, qint64 at) { return block.position < at; });
    for (auto block = moved; block != m_blocks.end(); ++block) {
        block->position += length;
        block->offset += units;
    }
    m_blocks.insert(moved, added.begin(), added.end());
}

void OffsetIndex::beforeInsert(qint64 position, qint64 length)
{
    if (m_insertedStart >= 0)
        countInserted(std::exchange(m_insertedStart, -1), m_insertedLength);
    if (m_blocks.empty() || length <= 0)
        return;
    m_insertedStart = position;
    m_insertedLength = length;
}

// Blocks that start inside the removed text go; those after it move back.
void OffsetIndex::beforeRemove(qint64 start, qint64 end)
{
    if (m_insertedStart >= 0)
        countInserted(std::exchange(m_insertedStart, -1), m_insertedLength);
    if (m_blocks.empty() || end <= start)
        return;
    const qint64 units = unitsBetween(start, end);
    const auto first =
        std::upper_bound(m_blocks.begin() + 1, m_blocks.end(), start,
                         [](qint64 at, const OffsetBlock& block) { return at < block.position; });
    const auto kept =
        std::lower_bound(first, m_blocks.end(), end,
                         [](const OffsetBlock& block, qint64 at) { return block.position < at; });
    for (auto block = kept; block != m_blocks.end(); ++block) {
        block->position -= end - start;
        block->offset -= units;
    }
    m_blocks.erase(first, kept);
}

qint64 OffsetIndex::offsetAt(qint64 position) const
{
    position = std::clamp<qint64>(position, 0, m_text.length());
    bringUpToDate();
    const OffsetBlock& block = *blockBefore(m_blocks, position);
    return block.offset + unitsBetween(block.position, position);
}

// Walks the characters from the block's start up to the one at the offset, or the one whose
// second half the offset points into.
qint64 OffsetIndex::positionAt(qint64 offset) const
{
    if (offset <= 0)
        return 0;
    bringUpToDate();
    const OffsetBlock& block = *std::prev(
        std::upper_bound(m_blocks.begin(), m_blocks.end(), offset,
                         [](qint64 at, const OffsetBlock& block) { return at < block.offset; }));
    qint64 position = block.position;
    qint64 units = block.offset;
    m_text.read(position, m_text.length(), [&](QByteArrayView bytes) {
        for (const char byte : bytes) {
            if (!isContinuation(byte)) {
                const qint64 width = static_cast<unsigned char>(byte) >= 0xF0 ? 2 : 1;
                if (units + width > offset)
                    return false;
                units += width;
            }
            ++position;
        }
        return true;
    });
    return position;
}

const std::vector<OffsetBlock>& OffsetIndex::blocks() const
{
    bringUpToDate();
    return m_blocks;
}

OffsetCounter::OffsetCounter(qint64 blockBytes) : m_blockBytes(std::max<qint64>(1, blockBytes))
{
}

// A block starts at the first whole character past each blockBytes, as when the index counts
// them itself; a block's start may be found only in the next piece.
void OffsetCounter::add(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qint64 boundary = m_blocks.back().position + m_blockBytes;
        qsizetype cut = std::max<qsizetype>(at, boundary - m_written);
        while (cut < bytes.size() && isContinuation(bytes[cut]))
            ++cut;
        if (cut >= bytes.size()) {
            m_units += utf16Units(bytes.sliced(at));
            break;
        }
        m_units += utf16Units(bytes.sliced(at, cut - at));
        m_blocks.push_back({m_written + cut, m_units});
        at = cut;
    }
    m_written += bytes.size();
}

} // namespace editor
