// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/characters.h"
#include "editor/softlineends.h"

#include <QTest>

using editor::SoftLineEnds;

// The soft line ends put into a text as it arrives in pieces: the text comes through whole
// when they are taken out again, long lines are shown in short pieces cut between whole
// characters, and the pieces the text arrives in change nothing.
namespace {

struct Cut
{
    QByteArray shown;
    std::vector<qint64> positions;
    bool added = true;
};

Cut cutInPieces(const QByteArray& bytes, qsizetype pieceSize)
{
    Cut cut;
    SoftLineEnds lines([&cut](QByteArrayView given) {
        cut.shown += given;
        return true;
    });
    for (qsizetype at = 0; at < bytes.size() && cut.added; at += pieceSize) {
        const QByteArrayView piece =
            QByteArrayView(bytes).sliced(at, std::min(pieceSize, bytes.size() - at));
        const qint64 mostAfter = lines.given() + lines.mostGivenFor(piece.size());
        cut.added = lines.add(piece);
        if (lines.given() > mostAfter)
            qFatal("more given than mostGivenFor said");
    }
    cut.added = cut.added && lines.finish();
    if (lines.held() != 0 || lines.given() != cut.shown.size())
        qFatal("the given count is not what was given");
    cut.positions = lines.takePositions();
    return cut;
}

qsizetype longestLine(const QByteArray& bytes)
{
    qsizetype longest = 0;
    for (const QByteArray& line : bytes.split('\n'))
        longest = std::max(longest, line.size());
    return longest;
}

} // namespace

class TestSoftLineEnds : public QObject
{
    Q_OBJECT

private slots:
    void longLines_areShownInPiecesThatGiveTheTextBack_data();
    void longLines_areShownInPiecesThatGiveTheTextBack();
    void aSinkThatTakesNoMore_stopsTheCutting();
};

void TestSoftLineEnds::longLines_areShownInPiecesThatGiveTheTextBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray words = QByteArray("word \xe2\x82\xac ").repeated(3000);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short lines") << QByteArray("one\r\ntwo\nthree");
    QTest::newRow("words, with short lines between")
        << words + "\r\nshort\r\n" + words + "\n" + words;
    QTest::newRow("no blanks, four-byte characters")
        << QByteArray("\xf0\x9f\x98\x80").repeated(5000);
    QTest::newRow("8-bit, as the box holds it")
        << editor::eightBitToUtf8(QByteArray(QByteArray("\xe9\x80 ").repeated(9000) + "\n"));
    QTest::newRow("longest whole line")
        << QByteArray(SoftLineEnds::longestWholeLine - 1, 'x') + "\nshort";
    QTest::newRow("just too long") << QByteArray(SoftLineEnds::longestWholeLine, 'x') + "\nshort";
    QTest::newRow("just too long, at the end")
        << "first\n" + QByteArray(SoftLineEnds::longestWholeLine, 'x');
    QTest::newRow("lines of every length") << [] {
        QByteArray lines;
        for (int length = 0; length < 9000; length += 37)
            lines += QByteArray(length, 'y') + (length % 2 == 0 ? "\r\n" : "\n");
        return lines;
    }();
    QTest::newRow("a long line of CRs") << QByteArray(9000, '\r') + '\n';
}

void TestSoftLineEnds::longLines_areShownInPiecesThatGiveTheTextBack()
{
    QFETCH(QByteArray, bytes);
    const Cut whole = cutInPieces(bytes, std::max<qsizetype>(1, bytes.size()));
    QVERIFY(whole.added);
    // Taken out again, the soft line ends give back the text; each is a line end of its own.
    QByteArray back = whole.shown;
    for (auto position = whole.positions.rbegin(); position != whole.positions.rend(); ++position) {
        QCOMPARE(back.at(*position), '\n');
        back.remove(*position, 1);
    }
    QCOMPARE(back, bytes);
    QVERIFY(std::is_sorted(whole.positions.begin(), whole.positions.end()));
    // Each one between whole characters, and only in a line too long to be shown whole.
    for (const qint64 position : whole.positions) {
        QVERIFY(position + 1 < whole.shown.size());
        QVERIFY((static_cast<unsigned char>(whole.shown.at(position + 1)) & 0xC0) != 0x80);
    }
    QCOMPARE(!whole.positions.empty(), longestLine(bytes) >= SoftLineEnds::longestWholeLine);
    // Shown lines: a line of the text whole, or a piece of a long one of about the shown
    // length.
    for (const QByteArray& line : whole.shown.split('\n')) {
        QVERIFY2(line.size() < SoftLineEnds::longestWholeLine + 2 ||
                     line.size() <= SoftLineEnds::shownLineLength + 4,
                 qPrintable(QString::number(line.size())));
    }
    // Whatever the pieces, even cut inside a character.
    for (const qsizetype pieceSize : {qsizetype{1}, qsizetype{7}, qsizetype{4096}}) {
        const Cut pieces = cutInPieces(bytes, pieceSize);
        QVERIFY(pieces.shown == whole.shown);
        QVERIFY(pieces.positions == whole.positions);
    }
}

// A sink that can take no more (the document's memory ran out) ends the cutting with false.
void TestSoftLineEnds::aSinkThatTakesNoMore_stopsTheCutting()
{
    qint64 taken = 0;
    SoftLineEnds lines([&taken](QByteArrayView given) {
        if (taken + given.size() > 10000)
            return false;
        taken += given.size();
        return true;
    });
    const QByteArray line = QByteArray("abc ").repeated(5000);
    QVERIFY(!lines.add(line));
    QVERIFY(lines.given() <= 10000);
}

QTEST_APPLESS_MAIN(TestSoftLineEnds)
#include "test_softlineends.moc"
