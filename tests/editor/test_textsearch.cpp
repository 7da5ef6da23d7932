// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/textsearch.h"
#include "platform/workcontrol.h"

#include <QTest>

using editor::SearchDirection;
using editor::SearchedText;
using editor::TextMatch;
using editor::TextSearch;

Q_DECLARE_METATYPE(std::optional<TextMatch>)

// The search over the box's bytes: letters of any case, pieces of the box's storage and windows
// of the search cut anywhere, soft line ends that are no characters, and the way round the
// text's end.
namespace {

// The box's bytes in pieces of `pieceBytes` (all of them in one for 0).
SearchedText inPieces(const QByteArray& bytes, qsizetype pieceBytes,
                      const QList<qint64>& softBreaks)
{
    SearchedText text;
    const qsizetype size = pieceBytes > 0 ? pieceBytes : std::max<qsizetype>(1, bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += size)
        text.pieces.push_back(QByteArrayView(bytes).sliced(at, std::min(size, bytes.size() - at)));
    text.softBreaks.assign(softBreaks.begin(), softBreaks.end());
    return text;
}

std::optional<TextMatch> match(qint64 start, qint64 end, bool wrapped = false)
{
    return TextMatch{start, end, wrapped};
}

} // namespace

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void find_givesTheSameMatchWhateverThePieces_data();
    void find_givesTheSameMatchWhateverThePieces();
    void sieve_isTheLongestRunThatOnlyAsciiFoldsTo_data();
    void sieve_isTheLongestRunThatOnlyAsciiFoldsTo();
    void sieve_passesOverWindowsWithoutIt();
    void emptyText_findsNothing();
    void cancelled_findsNothing();
    void progress_countsTheBytesRead();
};

void TestTextSearch::find_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("pieceBytes");
    QTest::addColumn<QList<qint64>>("softBreaks");
    QTest::addColumn<qsizetype>("windowBytes");
    QTest::addColumn<QString>("what");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<std::optional<TextMatch>>("expected");

    const std::optional<TextMatch> none;
    const qsizetype whole = 0;
    const qsizetype window = TextSearch::defaultWindowBytes;
    // The smallest windows there are: four times the bytes a match can take, and four more.
    const qsizetype smallest = 0;
    const auto row = [](const char* name, const QByteArray& bytes, qsizetype pieceBytes,
                        const QList<qint64>& softBreaks, qsizetype windowBytes, const char* what,
                        qint64 from, bool backward, std::optional<TextMatch> expected) {
        QTest::newRow(name) << bytes << pieceBytes << softBreaks << windowBytes
                            << QString::fromUtf8(what) << from << backward << expected;
    };

    row("ascii, capitals find small letters", "hello world", whole, {}, window, "WORLD", 0, false,
        match(6, 11));
    row("ascii, the first match at or after the caret", "one two one", whole, {}, window, "one", 1,
        false, match(8, 11));
    row("ascii, a match at the caret", "one two one", whole, {}, window, "one", 8, false,
        match(8, 11));
    row("accented capitals, found by small letters", "Caf\xc3\xa9 \xc3\x89T\xc3\x89", whole, {},
        window, "été", 0, false, match(6, 11));
    row("accented small letters, found by capitals",
        "\xc3\x89"
        "COLE \xc3\xa9"
        "cole",
        whole, {}, window, "ÉCOLE", 1, false, match(7, 13));
    row("the Kelvin sign is a k",
        "\xe2\x84\xaa"
        "ilo",
        whole, {}, window, "KILO", 0, false, match(0, 6));
    row("sharp s is not ss",
        "Stra\xc3\x9f"
        "e",
        whole, {}, window, "STRASSE", 0, false, none);
    row("characters of four bytes before the match",
        "\xf0\x9f\x98\x80x\xf0\x9f\x98\x80"
        "abc",
        whole, {}, window, "ABC", 0, false, match(9, 12));
    row("characters of four bytes in the match",
        "ab\xf0\x9f\x98\x80"
        "cd",
        whole, {}, window,
        "B\xf0\x9f\x98\x80"
        "C",
        0, false, match(1, 7));
    row("a match across the pieces' edges", "hello world", 3, {}, window, "LO WOR", 0, false,
        match(3, 9));
    row("a letter cut by the pieces' edge", "caf\xc3\xa9 au lait", 4, {}, window, "CAFÉ", 0, false,
        match(0, 5));
    row("pieces of one byte", "\xc3\xa0 la caf\xc3\xa9", 1, {}, window, "CAFÉ", 0, false,
        match(6, 11));
    // Windows of 76 bytes for a text of 6 letters.
    row("a match across the windows' edge", QByteArray(72, 'x') + "needle" + QByteArray(100, 'y'),
        whole, {}, smallest, "NEEDLE", 0, false, match(72, 78));
    row("a match across the windows' edge, going back",
        QByteArray(99, 'x') + "needle" + QByteArray(73, 'y'), whole, {}, smallest, "NEEDLE", 178,
        true, match(99, 105));
    row("a letter cut by the windows' edge", QByteArray(63, 'x') + "\xc3\xa9tude" + "yyyy", whole,
        {}, smallest, "ÉTUDE", 0, false, match(63, 69));
    row("a letter cut by the windows' edge, going back",
        QByteArray(63, 'x') + "\xc3\xa9tude" + QByteArray(100, 'y'), whole, {}, smallest, "ÉTUDE",
        170, true, match(63, 69));
    row("a word cut by a soft line end", "one \ntwo", whole, {4}, window, "ONE TWO", 0, false,
        match(0, 8));
    row("letters on either side of a soft line end", "abc\ndef", whole, {3}, window, "cd", 0, false,
        match(2, 5));
    row("letters on either side of a line end", "abc\ndef", whole, {}, window, "cd", 0, false,
        none);
    row("a soft line end is no blank", "one\ntwo", whole, {3}, window, "one two", 0, false, none);
    row("a soft line end at the windows' edge", QByteArray(39, 'a') + "\nbc" + QByteArray(50, 'z'),
        whole, {39}, smallest, "abc", 0, false, match(38, 42));
    row("after the last match, round the end", "one two one", whole, {}, window, "ONE", 9, false,
        match(0, 3, true));
    row("the only match, from its end, round onto itself", "one", whole, {}, window, "one", 3,
        false, match(0, 3, true));
    row("going back, the one before the caret", "one two one two", whole, {}, window, "two", 12,
        true, match(4, 7));
    row("going back, a match that starts just before the caret", "one two one two", whole, {},
        window, "two", 5, true, match(4, 7));
    row("going back, round the start", "one two one two", whole, {}, window, "two", 4, true,
        match(12, 15, true));
    row("no match", "hello", whole, {}, window, "xyz", 2, false, none);
    row("no match, going back", "hello", whole, {}, window, "xyz", 2, true, none);
    row("a text to find longer than the document", "ab", whole, {}, window, "abc", 0, false, none);
    row("an empty document", "", whole, {}, window, "a", 0, false, none);
}

void TestTextSearch::find()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, pieceBytes);
    QFETCH(QList<qint64>, softBreaks);
    QFETCH(qsizetype, windowBytes);
    QFETCH(QString, what);
    QFETCH(qint64, from);
    QFETCH(bool, backward);
    QFETCH(std::optional<TextMatch>, expected);
    const SearchedText text = inPieces(bytes, pieceBytes, softBreaks);
    platform::WorkControl control;
    const std::optional<TextMatch> found =
        TextSearch(what, windowBytes)
            .find(text, from, backward ? SearchDirection::Backward : SearchDirection::Forward,
                  control);
    QCOMPARE(found.has_value(), expected.has_value());
    if (found) {
        QCOMPARE(found->start, expected->start);
        QCOMPARE(found->end, expected->end);
        QCOMPARE(found->wrapped, expected->wrapped);
    }
}

void TestTextSearch::find_givesTheSameMatchWhateverThePieces_data()
{
    QTest::addColumn<qsizetype>("pieceBytes");
    for (const qsizetype size : {1, 2, 3, 5, 7, 64, 1000})
        QTest::addRow("pieces of %d bytes", int(size)) << qsizetype(size);
}

// Every match of a text of long lines, cut by soft line ends, found one after the other in
// either direction, whatever the pieces the box keeps it in.
void TestTextSearch::find_givesTheSameMatchWhateverThePieces()
{
    QFETCH(qsizetype, pieceBytes);
    QByteArray bytes;
    QList<qint64> softBreaks;
    for (int line = 0; line < 40; ++line) {
        bytes += "gro\xc3\x9f \xc3\x89T\xc3\x89 ";
        if (line % 3 == 2) {
            softBreaks.append(bytes.size());
            bytes += '\n';
        }
    }
    const SearchedText text = inPieces(bytes, pieceBytes, softBreaks);
    const TextSearch search(QStringLiteral("été GROß"), 0);
    QList<qint64> forward;
    platform::WorkControl control;
    for (std::optional<TextMatch> found = search.find(text, 0, SearchDirection::Forward, control);
         found && !found->wrapped;
         found = search.find(text, found->end, SearchDirection::Forward, control))
        forward.append(found->start);
    // Each line's ÉTÉ with the next line's groß: all but the last line's.
    QCOMPARE(forward.size(), 39);
    QCOMPARE(forward.first(), qint64(6));
    QList<qint64> backward;
    for (std::optional<TextMatch> found =
             search.find(text, bytes.size(), SearchDirection::Backward, control);
         found && !found->wrapped;
         found = search.find(text, found->start, SearchDirection::Backward, control))
        backward.prepend(found->start);
    QCOMPARE(backward, forward);
}

void TestTextSearch::sieve_isTheLongestRunThatOnlyAsciiFoldsTo_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QByteArray>("sieve");
    QTest::newRow("ascii letters") << QStringLiteral("ZebraFinch") << QByteArray("zebrafinch");
    QTest::newRow("k and s are not taken") << QStringLiteral("Unbroken") << QByteArray("unbro");
    QTest::newRow("the first of the longest")
        << QStringLiteral("black sheep") << QByteArray("blac");
    QTest::newRow("only k and s") << QStringLiteral("KSks") << QByteArray();
    QTest::newRow("digits and blanks") << QStringLiteral("4 2") << QByteArray("4 2");
    QTest::newRow("letters beyond ASCII are not taken") << QStringLiteral("été") << QByteArray("t");
    QTest::newRow("no ASCII") << QStringLiteral("日本") << QByteArray();
}

void TestTextSearch::sieve_isTheLongestRunThatOnlyAsciiFoldsTo()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, sieve);
    QCOMPARE(TextSearch(what).sieve(), sieve);
}

// Every character beyond ASCII that folds to an ASCII one, as Qt folds them, finds its match
// whatever the sieve: the search passes over no window that holds a match.
void TestTextSearch::sieve_passesOverWindowsWithoutIt()
{
    platform::WorkControl control;
    for (char32_t code = 0x80; code < 0x10000; ++code) {
        const char32_t folded = QChar::toCaseFolded(code);
        if (folded >= 0x80 || QChar::isSurrogate(code))
            continue;
        const QByteArray character = QString::fromUcs4(&code, 1).toUtf8();
        // Between letters, so that a sieve that took the folded one would pass over the match.
        const QByteArray bytes = QByteArray(200, '.') + "e" + character + "e";
        const QString what = QStringLiteral("E") + QChar(char16_t(folded)) + QStringLiteral("E");
        const std::optional<TextMatch> found =
            TextSearch(what, 0).find(inPieces(bytes, 0, {}), 0, SearchDirection::Forward, control);
        QVERIFY2(found && found->start == 200, qPrintable(QString::number(code, 16)));
    }
    QByteArray windows;
    for (int window = 0; window < 50; ++window)
        windows += QByteArray(100, 'y');
    windows += "needle";
    const std::optional<TextMatch> found =
        TextSearch(QStringLiteral("needle"), 0)
            .find(inPieces(windows, 0, {}), 0, SearchDirection::Forward, control);
    QVERIFY(found && found->start == 5000);
}

void TestTextSearch::emptyText_findsNothing()
{
    const QByteArray bytes("anything");
    platform::WorkControl control;
    QVERIFY(
        !TextSearch(QString()).find(inPieces(bytes, 0, {}), 0, SearchDirection::Forward, control));
}

void TestTextSearch::cancelled_findsNothing()
{
    const QByteArray bytes = QByteArray(1000, 'x') + "needle";
    platform::WorkControl control;
    control.cancel();
    QVERIFY(!TextSearch(QStringLiteral("needle"), 0)
                 .find(inPieces(bytes, 0, {}), 0, SearchDirection::Forward, control));
}

void TestTextSearch::progress_countsTheBytesRead()
{
    const QByteArray bytes(5000, 'x');
    platform::WorkControl control;
    QVERIFY(!TextSearch(QStringLiteral("needle"), 0)
                 .find(inPieces(bytes, 100, {}), 2500, SearchDirection::Forward, control));
    QCOMPARE(control.total(), qint64(bytes.size()));
    QCOMPARE(control.done(), qint64(bytes.size()));
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "test_textsearch.moc"
