// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/characters.h"
#include "editor/offsetindex.h"

#include <QList>
#include <QString>
#include <QTest>

// The UTF-16 offset index over a text kept here in a byte array, read in two pieces around a
// gap as the editing box keeps its text, with blocks of a few bytes so that every block edge
// is met. Offsets are checked against the decoded text itself.
namespace {

class ArrayText final : public editor::IndexedText
{
public:
    QByteArray bytes;
    qint64 gap = 0;

    qint64 length() const override { return bytes.size(); }
    char byteAt(qint64 position) const override { return bytes.at(position); }
    void read(qint64 start, qint64 end,
              const std::function<bool(QByteArrayView)>& visit) const override
    {
        const QByteArrayView all(bytes);
        const qint64 split = std::clamp(gap, start, end);
        if (split > start && !visit(all.sliced(start, split - start)))
            return;
        if (end > split)
            visit(all.sliced(split, end - split));
    }
};

bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The offset of every position that starts a character, and of the end: from the decoded
// text where the bytes are UTF-8; otherwise by the index's own rule for bytes that are none.
QList<qint64> expectedOffsets(const QByteArray& bytes)
{
    const bool valid = QByteArrayView(bytes).isValidUtf8();
    QList<qint64> offsets;
    qint64 units = 0;
    for (qsizetype at = 0; at <= bytes.size(); ++at) {
        if (at < bytes.size() && !startsCharacter(bytes[at])) {
            offsets.append(-1);
            continue;
        }
        offsets.append(valid ? QString::fromUtf8(bytes.first(at)).size() : units);
        if (at < bytes.size())
            units += static_cast<unsigned char>(bytes[at]) >= 0xF0 ? 2 : 1;
    }
    return offsets;
}

struct Edit
{
    qint64 at = 0;
    QByteArray inserted; // empty: `removed` bytes from `at` go
    qint64 removed = 0;
};

} // namespace

Q_DECLARE_METATYPE(QList<Edit>)

class TestOffsetIndex : public QObject
{
    Q_OBJECT

private slots:
    void offsets_areThoseOfTheDecodedText_data();
    void offsets_areThoseOfTheDecodedText();
    void countedBlocks_areThoseTheIndexCounts_data();
    void countedBlocks_areThoseTheIndexCounts();
    void offsets_followEdits_data();
    void offsets_followEdits();

private:
    void verifyOffsets(const ArrayText& text, const editor::OffsetIndex& index) const;
};

void TestOffsetIndex::verifyOffsets(const ArrayText& text, const editor::OffsetIndex& index) const
{
    const QList<qint64> expected = expectedOffsets(text.bytes);
    for (qint64 position = 0; position < expected.size(); ++position) {
        const qint64 offset = expected.at(position);
        if (offset < 0)
            continue;
        QCOMPARE(index.offsetAt(position), offset);
        QCOMPARE(index.positionAt(offset), position);
        // The second half of a four-byte character leads to the character.
        if (position < text.bytes.size() &&
            static_cast<unsigned char>(text.bytes[position]) >= 0xF0)
            QCOMPARE(index.positionAt(offset + 1), position);
    }
    QCOMPARE(index.offsetAt(text.bytes.size() + 5), expected.last());
    QCOMPARE(index.positionAt(int(expected.last()) + 5), text.bytes.size());
    QCOMPARE(index.positionAt(-3), 0);
    for (const editor::OffsetBlock& block : index.blocks()) {
        QVERIFY(block.position == 0 || startsCharacter(text.bytes.at(block.position)));
        QCOMPARE(block.offset, expected.at(block.position));
    }
}

void TestOffsetIndex::offsets_areThoseOfTheDecodedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("blockBytes");
    const QByteArray mixed(
        "a\xc3\xa9 \xe2\x82\xac\r\n\xf0\x9f\x98\x80x\xf0\x9f\x98\x80\n\nz\xc3\xbc");
    QTest::newRow("empty") << QByteArray() << qint64{4};
    QTest::newRow("ascii") << QByteArray("The quick brown fox\r\njumps") << qint64{4};
    QTest::newRow("multi-byte, blocks of 4") << mixed << qint64{4};
    QTest::newRow("multi-byte, blocks of 3") << mixed << qint64{3};
    QTest::newRow("multi-byte, one block") << mixed << editor::OffsetIndex::defaultBlockBytes;
    QTest::newRow("four-byte characters only")
        << QByteArray("\xf0\x9f\x98\x80").repeated(40) << qint64{5};
    QTest::newRow("invalid bytes")
        << QByteArray("ok\x80\x80 cut\xe2\x82 and \xff\xfe lead\xf0 end\xc3") << qint64{4};
    QTest::newRow("8-bit document, as the box holds it")
        << editor::eightBitToUtf8("caf\xe9 na\xefve \x80\x93quoted\x94 \xff\xfe") << qint64{4};
    QTest::newRow("many blocks") << mixed.repeated(300) << qint64{64};
}

void TestOffsetIndex::offsets_areThoseOfTheDecodedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, blockBytes);
    ArrayText text;
    text.bytes = bytes;
    for (const qint64 gap : {qint64{0}, bytes.size() / 3, bytes.size()}) {
        text.gap = gap;
        editor::OffsetIndex index(text, blockBytes);
        verifyOffsets(text, index);
    }
}

void TestOffsetIndex::countedBlocks_areThoseTheIndexCounts_data()
{
    offsets_areThoseOfTheDecodedText_data();
}

// Counted as the text arrives, in pieces cut anywhere, even inside a character.
void TestOffsetIndex::countedBlocks_areThoseTheIndexCounts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, blockBytes);
    ArrayText text;
    text.bytes = bytes;
    const editor::OffsetIndex counting(text, blockBytes);
    const std::vector<editor::OffsetBlock> expected = counting.blocks();
    for (const qsizetype pieceSize : {qsizetype{1}, qsizetype{3}, qsizetype{1000}}) {
        editor::OffsetCounter counter(blockBytes);
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
            counter.add(QByteArrayView(bytes).sliced(at, std::min(pieceSize, bytes.size() - at)));
        const std::vector<editor::OffsetBlock> counted = counter.take();
        QVERIFY2(counted == expected, qPrintable(QString::number(pieceSize)));
        editor::OffsetIndex index(text, blockBytes);
        index.reset(counted);
        verifyOffsets(text, index);
    }
}

void TestOffsetIndex::offsets_followEdits_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QList<Edit>>("edits");
    // Blocks of 4 bytes: in "ab\xc3\xa9" "cd\xe2\x82\xac" "\xf0\x9f\x98\x80" "xy" they start
    // at 0, 4, 9 and 13.
    const QByteArray text("ab\xc3\xa9"
                          "cd\xe2\x82\xac"
                          "\xf0\x9f\x98\x80"
                          "xyz\n");
    QTest::newRow("insert inside a block") << text << QList<Edit>{{1, "\xc3\xa4", 0}};
    QTest::newRow("insert at a block's start") << text << QList<Edit>{{4, "Q", 0}};
    QTest::newRow("insert at the start") << text << QList<Edit>{{0, "\xf0\x9f\x98\x80", 0}};
    QTest::newRow("insert at the end") << text << QList<Edit>{{text.size(), "end\xe2\x82\xac", 0}};
    QTest::newRow("insert longer than many blocks")
        << text << QList<Edit>{{4, QByteArray("\xe2\x82\xac\xf0\x9f\x98\x80 ").repeated(20), 0}};
    QTest::newRow("remove inside a block") << text << QList<Edit>{{0, {}, 1}};
    QTest::newRow("remove across block edges") << text << QList<Edit>{{2, {}, 12}};
    QTest::newRow("remove a whole block, edge to edge") << text << QList<Edit>{{4, {}, 5}};
    QTest::newRow("remove everything") << text << QList<Edit>{{0, {}, text.size()}};
    QTest::newRow("typed over a selection across edges")
        << text << QList<Edit>{{3 - 1, {}, 7}, {2, "\xc3\xb6\xc3\xb6", 0}};
    QTest::newRow("typing, one character after another")
        << text
        << QList<Edit>{{9, "a", 0}, {10, "\xc3\xa9", 0}, {12, "\xf0\x9f\x98\x80", 0}, {16, "b", 0}};
    QTest::newRow("insert then remove what was inserted")
        << text << QList<Edit>{{4, "12345678", 0}, {4, {}, 8}};
    QTest::newRow("into an empty text") << QByteArray() << QList<Edit>{{0, text, 0}, {3, "z", 0}};
    QTest::newRow("8-bit document, as the box holds it")
        << editor::eightBitToUtf8("caf\xe9 \xff\x80\x93") << QList<Edit>{{5, "\xe2\x82\xac", 0}};
}

// Edits in a row, each told before it is made, the offsets asked for only after all of them,
// and again after each: both must come out as counting the new text would.
void TestOffsetIndex::offsets_followEdits()
{
    QFETCH(QByteArray, start);
    QFETCH(QList<Edit>, edits);
    for (const bool askBetween : {false, true}) {
        ArrayText text;
        text.bytes = start;
        text.gap = start.size() / 2;
        editor::OffsetIndex index(text, 4);
        // Counted before the edits, so that the edits move blocks.
        QCOMPARE(index.offsetAt(start.size()), expectedOffsets(start).last());
        for (const Edit& edit : edits) {
            if (edit.inserted.isEmpty()) {
                index.beforeRemove(edit.at, edit.at + edit.removed);
                text.bytes.remove(edit.at, edit.removed);
            } else {
                index.beforeInsert(edit.at, edit.inserted.size());
                text.bytes.insert(edit.at, edit.inserted);
            }
            text.gap = edit.at;
            if (askBetween)
                verifyOffsets(text, index);
        }
        verifyOffsets(text, index);
        // A long insertion gets blocks of its own: no question costs more than about two
        // blocks' bytes, however long the text inserted.
        const std::vector<editor::OffsetBlock>& blocks = index.blocks();
        qint64 widest = text.bytes.size() - blocks.back().position;
        for (std::size_t block = 1; block < blocks.size(); ++block)
            widest = std::max(widest, blocks[block].position - blocks[block - 1].position);
        QVERIFY2(widest <= std::max<qint64>(2 * 4 + 3, start.size()),
                 qPrintable(QString::number(widest)));
    }
}

QTEST_APPLESS_MAIN(TestOffsetIndex)
#include "test_offsetindex.moc"
