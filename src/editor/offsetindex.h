// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The UTF-16 offsets of a text held as UTF-8 bytes: screen readers count the text in UTF-16
// code units, the editing box in bytes.

#include <functional>
#include <QByteArrayView>
#include <QtGlobal>
#include <vector>

namespace editor {

// UTF-16 code units of UTF-8 bytes: one for each character, two for those beyond U+FFFF. A
// byte that is no UTF-8 counts as the character its lead byte starts would, so that offsets
// stay whole numbers of characters whatever the bytes.
qint64 utf16Units(QByteArrayView bytes);

// Where a block of the text starts: its byte position and its UTF-16 offset.
struct OffsetBlock
{
    qint64 position = 0;
    qint64 offset = 0;
    friend bool operator==(const OffsetBlock&, const OffsetBlock&) = default;
};

// The text an index is over, as its holder reads it.
class IndexedText
{
public:
    virtual ~IndexedText() = default;
    virtual qint64 length() const = 0;
    virtual char byteAt(qint64 position) const = 0;
    // Calls `visit` with the bytes between two positions, in pieces, while it returns true.
    virtual void read(qint64 start, qint64 end,
                      const std::function<bool(QByteArrayView)>& visit) const = 0;
};

// Keeps the UTF-16 offset of a block start about every `blockBytes` bytes of the text, so that
// either conversion costs at most about one block's bytes, however long the text. The blocks
// are counted when first asked for (the editing component's own index would take a quarter of
// a second for 100 MB, on the window's thread, at every load) and follow every change: a
// change moves only the blocks after it, and text inserted is counted once, in place, with
// blocks of its own where it is long. Blocks start on whole characters.
class OffsetIndex
{
public:
    static constexpr qint64 defaultBlockBytes = qint64{8} << 10;

    explicit OffsetIndex(const IndexedText& text, qint64 blockBytes = defaultBlockBytes);

    // The text was replaced: its blocks are counted when next needed, or are those counted
    // as it was filled (OffsetCounter).
    void reset(std::vector<OffsetBlock> counted = {});

    // To be told before each change, while the text is as it was: `length` bytes are about to
    // be inserted at the position, or the bytes between the two positions to be removed.
    void beforeInsert(qint64 position, qint64 length);
    void beforeRemove(qint64 start, qint64 end);

    // The offset of a position, and the position of the character at an offset (or of the
    // one whose second half the offset points into); both clamped to the text.
    qint64 offsetAt(qint64 position) const;
    qint64 positionAt(qint64 offset) const;

    // The blocks as they stand, brought up to date; for tests.
    const std::vector<OffsetBlock>& blocks() const;

private:
    void bringUpToDate() const;
    void count() const;
    void countInserted(qint64 start, qint64 length) const;
    qint64 unitsBetween(qint64 start, qint64 end) const;
    // The first character start at or after the position.
    qint64 characterStart(qint64 position) const;

    const IndexedText& m_text;
    qint64 m_blockBytes;
    mutable std::vector<OffsetBlock> m_blocks;
    // Text inserted since the blocks were last brought up to date: its start, or -1.
    mutable qint64 m_insertedStart = -1;
    mutable qint64 m_insertedLength = 0;
};

// Counts the blocks of a text that arrives in pieces, as an index over it would count them:
// for a document filled apart from the box while a screen reader listens.
class OffsetCounter
{
public:
    explicit OffsetCounter(qint64 blockBytes = OffsetIndex::defaultBlockBytes);

    void add(QByteArrayView bytes);
    std::vector<OffsetBlock> take() { return std::move(m_blocks); }

private:
    qint64 m_blockBytes;
    std::vector<OffsetBlock> m_blocks{{0, 0}};
    qint64 m_written = 0;
    qint64 m_units = 0;
};

} // namespace editor
