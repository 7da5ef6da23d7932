// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/boxtext.h"

#include <QTest>

// The document's bytes read where the box keeps them: around the gap, without the soft line
// ends.
class TestBoxText : public QObject
{
    Q_OBJECT

private slots:
    void document_leavesTheSoftLineEndsOut_data();
    void document_leavesTheSoftLineEndsOut();
    void read_stopsWhenTold();
};

namespace {

// The box's text with a gap at `gap`, its soft line ends where `marks` has an 's'; it views
// `text`, which must outlive it.
editor::BoxText boxText(const QByteArray& text, qsizetype gap, const QByteArray& marks)
{
    std::vector<qint64> softBreaks;
    for (qsizetype position = 0; position < marks.size(); ++position) {
        if (marks[position] == 's')
            softBreaks.push_back(position);
    }
    return editor::BoxText(QByteArrayView(text).first(gap), QByteArrayView(text).sliced(gap),
                           softBreaks);
}
editor::BoxText boxText(QByteArray&& text, qsizetype gap, const QByteArray& marks) = delete;

} // namespace

void TestBoxText::document_leavesTheSoftLineEndsOut_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QByteArray>("marks");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("endsWithLineEnd");
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray() << QByteArray() << false;
    QTest::newRow("one run") << QByteArray("abc\r\n") << 5 << QByteArray() << QByteArray("abc\r\n")
                             << true;
    QTest::newRow("two runs") << QByteArray("abc\rdef") << 4 << QByteArray()
                              << QByteArray("abc\rdef") << false;
    QTest::newRow("a lone CR last")
        << QByteArray("ab\r") << 1 << QByteArray() << QByteArray("ab\r") << true;
    QTest::newRow("soft line ends before, at and after the gap")
        << QByteArray("ab\ncd\nef\ngh") << 5 << QByteArray("  s  s  s  ") << QByteArray("abcdefgh")
        << false;
    QTest::newRow("soft line ends side by side, last")
        << QByteArray("ab\r\n\n\n") << 2 << QByteArray("    ss") << QByteArray("ab\r\n") << true;
    QTest::newRow("only a soft line end")
        << QByteArray("\n") << 0 << QByteArray("s") << QByteArray() << false;
    QTest::newRow("a soft line end first")
        << QByteArray("\nxy") << 3 << QByteArray("s  ") << QByteArray("xy") << false;
}

// Whatever the pieces' size, they give the document in order, none empty, none longer.
void TestBoxText::document_leavesTheSoftLineEndsOut()
{
    QFETCH(QByteArray, text);
    QFETCH(int, gap);
    QFETCH(QByteArray, marks);
    QFETCH(QByteArray, document);
    QFETCH(bool, endsWithLineEnd);
    const editor::BoxText box = boxText(text, gap, marks);
    QCOMPARE(box.size(), document.size());
    QCOMPARE(box.endsWithLineEnd(), endsWithLineEnd);
    for (const qsizetype most : {1, 2, 3, 1000}) {
        QByteArray read;
        bool fits = true;
        QVERIFY(box.read(most, [&](QByteArrayView piece) {
            fits = fits && !piece.isEmpty() && piece.size() <= most;
            read += piece;
            return true;
        }));
        QVERIFY(fits);
        QCOMPARE(read, document);
    }
}

void TestBoxText::read_stopsWhenTold()
{
    // The box holds views of the text: it must outlive them.
    const QByteArray text("abcdef\nghij");
    const editor::BoxText box = boxText(text, 4, "      s    ");
    QByteArray read;
    QVERIFY(!box.read(2, [&read](QByteArrayView piece) {
        read += piece;
        return read.size() < 5;
    }));
    QCOMPARE(read, QByteArray("abcdef"));
}

QTEST_GUILESS_MAIN(TestBoxText)
#include "test_boxtext.moc"
