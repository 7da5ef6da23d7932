// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editingbox.h"
#include "editor/editingboxaccessible.h"
#include "testhelpers.h"

#include <memory>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>

using editor::EditingBox;

namespace {

// Two-, three- and four-byte characters, CR LF and LF line ends, an empty line.
const QByteArray multiByteText("a\xc3\xa9 \xe2\x82\xac\r\n"
                               "\xf0\x9f\x98\x80x\xf0\x9f\x98\x80\n"
                               "\n"
                               "z\xc3\xbc");

// What a screen reader was told, as the events arrived.
QStringList g_events;

// Turns accessibility events into short strings, so that a test can compare content and order in
// one list. The three text events are kept and others are dropped. Typing é at offset 8, for
// instance, gives "insert 8 é". Positions are the UTF-16 offsets of the accessibility interfaces,
// not byte positions.
void recordEvent(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        g_events << QStringLiteral("insert %1 %2")
                        .arg(inserted->changePosition())
                        .arg(inserted->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        g_events << QStringLiteral("remove %1 %2")
                        .arg(removed->changePosition())
                        .arg(removed->textRemoved());
        break;
    }
    case QAccessible::TextCaretMoved:
        g_events << QStringLiteral("caret %1")
                        .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        break;
    default:
        break;
    }
}

} // namespace

// Qt Test runs the private slots as tests, calling init() before and cleanup() after each test
// function and each of its data rows. A slot ending in _data fills the table that the slot of the
// same name reads with QFETCH. Scintilla messages take byte positions in UTF-8 text, while the
// accessibility calls take UTF-16 offsets, so many tests here check one count against the other.
class TestEditingBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void interface_isTheBoxsOwn();
    void text_andCountAreThoseOfTheDecodedText_data();
    void text_andCountAreThoseOfTheDecodedText();
    void caret_offsetFollowsEveryPosition_data();
    void caret_offsetFollowsEveryPosition();
    void lines_areReadWithTheirLineEnds();
    void words_andCharactersAreFoundAroundTheOffset();
    void characterRects_followTheLinesAndFindTheirOffsetBack();
    void offsets_stayRightAfterEditing_data();
    void offsets_stayRightAfterEditing();
    void longLine_isHandedOutInBoundedPieces();
    void openedLongLine_isShownInPiecesButKeepsItsBytes_data();
    void openedLongLine_isShownInPiecesButKeepsItsBytes();
    void softLineEnds_stayOutOfCopiesAndEdits();
    void softLineEnds_surviveUndoAndRedo();
    void lineAndCaseCommands_areNotThere_data();
    void lineAndCaseCommands_areNotThere();
    void changes_areToldInTheOrderTheyHappen();
    void editableText_changesTheBytes();
    void editableText_ofADisabledBox_changesNothing();
    void controlCharacters_lookAsTheyDidInEachKindOfFile();
    void searchedText_keepsItsDocumentUntilLetGo();
    void documentThatCantBeMade_leavesTheTextAsItWas();

private:
    // Asks Qt for the interface again at every call, so no pointer is kept from one test's box to
    // the next. The tests don't delete it, since Qt owns it.
    QAccessibleTextInterface* text() const
    {
        return QAccessible::queryAccessibleInterface(m_box.get())->textInterface();
    }
    // Loads a file's bytes as the box takes them: those of an 8-bit file widened to UTF-8.
    void load(const QByteArray& bytes, bool utf8) const
    {
        // QVERIFY returns from the function it stands in, so this helper has to return void. The
        // second argument of loadText() is true for 8-bit files, the reverse of utf8.
        QVERIFY(m_box->loadText(utf8 ? bytes : editor::eightBitToUtf8(bytes), !utf8));
    }

    // Made anew in init() and released in cleanup(), so text, undo history and caret don't pass
    // from one data row to the next.
    std::unique_ptr<EditingBox> m_box;
};

void TestEditingBox::init()
{
    m_box = std::make_unique<EditingBox>();
    m_box->resize(400, 300);
    m_box->show();
    // The tests of rectangles, painting and key presses need a window that is really on screen, so
    // the wait comes before they start.
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
}

void TestEditingBox::cleanup()
{
    // The listener is taken off before the box goes, so that nothing the box does while it is
    // destroyed is recorded, and the list cleared below stays empty for the next test.
    editor::EditingBoxAccessible::setListener(nullptr);
    m_box.reset();
    g_events.clear();
}

void TestEditingBox::interface_isTheBoxsOwn()
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(m_box.get());
    // The cast also gives null when there is no interface at all, so this check guards the uses of
    // node below it.
    QVERIFY(dynamic_cast<editor::EditingBoxAccessible*>(node) != nullptr);
    QCOMPARE(node->role(), QAccessible::EditableText);
    QVERIFY(node->state().multiLine);
    QVERIFY(node->state().editable);
    QVERIFY(node->editableTextInterface() != nullptr);
}

// Also supplies the rows of the caret test. The 8-bit row has 13 characters in 13 bytes, but é, ï
// and ÿ take two bytes each once widened, so the box holds 16 bytes. The empty row checks the case
// where the start and the end of the text are the same offset.
void TestEditingBox::text_andCountAreThoseOfTheDecodedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("utf-8, multi-byte, several lines") << multiByteText << true;
    QTest::newRow("8-bit") << QByteArray("caf\xe9\r\nna\xefve\n\xff") << false;
    QTest::newRow("empty") << QByteArray() << true;
}

// Every range of the text reads as the same range of the decoded QString.
void TestEditingBox::text_andCountAreThoseOfTheDecodedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    load(bytes, utf8);
    // The expected text is decoded from the file's own bytes, not from the widened ones, so the
    // widening is checked along with the offsets. Latin-1 gives one character for one byte.
    const QString expected = utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    QCOMPARE(text()->characterCount(), expected.size());
    // An end of -1 stands for the end of the text.
    QCOMPARE(text()->text(0, -1), expected);
    // Both loops run up to and including the size, so empty ranges and ranges that end with the
    // text are covered too.
    for (int start = 0; start <= expected.size(); ++start) {
        for (int end = start; end <= expected.size(); ++end) {
            // A range may not cut a four-byte character in two.
            if (start < expected.size() && expected.at(start).isLowSurrogate())
                continue;
            // In the multi-byte text, offset 7 is the second half of the character at 6 and 7, so
            // ranges that end there are skipped.
            if (end < expected.size() && expected.at(end).isLowSurrogate())
                continue;
            QCOMPARE(text()->text(start, end), expected.mid(start, end - start));
        }
    }
}

void TestEditingBox::caret_offsetFollowsEveryPosition_data()
{
    text_andCountAreThoseOfTheDecodedText_data();
}

void TestEditingBox::caret_offsetFollowsEveryPosition()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    load(bytes, utf8);
    // From here on bytes is what the box holds. For the 8-bit row that is the widened text, whose
    // length differs from the file's, and Scintilla positions count those bytes.
    bytes = m_box->bytes().toByteArray();
    const auto decode = [](const QByteArray& part) { return QString::fromUtf8(part); };
    // SCI_POSITIONAFTER steps over whole characters, so the caret isn't put inside a multi-byte
    // sequence and the part to the left can be decoded.
    for (qint64 position = 0; position <= bytes.size();
         position = m_box->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER,
                                         static_cast<unsigned long>(position))) {
        m_box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
        // The expected offset is the UTF-16 length of what lies before the caret. At byte 13 of
        // the multi-byte text, the 9 bytes of the first line and a four-byte character come before
        // it, which gives 6 + 2 = 8.
        const int offset = int(decode(bytes.left(position)).size());
        QCOMPARE(text()->cursorPosition(), offset);
        // Moving to the start first makes sure that the next call really moves the caret.
        // Otherwise a call that did nothing would pass, as the caret is already at the wanted
        // place.
        text()->setCursorPosition(0);
        text()->setCursorPosition(offset);
        QCOMPARE(m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), long(position));
        // The position after the end of the text is the end itself, so without this the loop would
        // not finish.
        if (position == bytes.size())
            break;
    }
}

void TestEditingBox::lines_areReadWithTheirLineEnds()
{
    load(multiByteText, true);
    const QString all = QString::fromUtf8(multiByteText);
    // In UTF-16 units the lines are 6, 6, 1 and 2 long, with CR LF counted as two and a four-byte
    // character as two. They start at 0, 6, 12 and 13.
    const QStringList lines{all.left(6), all.mid(6, 6), all.mid(12, 1), all.mid(13)};
    int start = -1;
    int end = -1;
    int lineStart = 0;
    for (const QString& line : lines) {
        // Offsets on the line end belong to the line before it: offset 5, the LF of the first
        // line, still reads as the range 0 to 6. Offsets inside a surrogate pair, such as 7, must
        // find their line as well.
        for (int offset = lineStart; offset < lineStart + line.size(); ++offset) {
            QCOMPARE(text()->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), line);
            QCOMPARE(start, lineStart);
            QCOMPARE(end, lineStart + int(line.size()));
        }
        lineStart += int(line.size());
    }
    QCOMPARE(text()->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), lines.at(1));
    QCOMPARE(start, 6);
    QCOMPARE(text()->textBeforeOffset(8, QAccessible::LineBoundary, &start, &end), lines.at(0));
    QCOMPARE(start, 0);
    // Offset 3 is in the first line, so there is no line before it: the text is empty and the
    // start is -1.
    QVERIFY(text()->textBeforeOffset(3, QAccessible::LineBoundary, &start, &end).isEmpty());
    QCOMPARE(start, -1);
    // Without a boundary the whole text is the unit, whatever the offset.
    QCOMPARE(text()->textAtOffset(5, QAccessible::NoBoundary, &start, &end), all);
}

void TestEditingBox::words_andCharactersAreFoundAroundTheOffset()
{
    load(QByteArray("one tw\xc3\xb6 three\r\n\xf0\x9f\x98\x80 four"), true);
    int start = -1;
    int end = -1;
    // "one " takes offsets 0 to 3, so the word around 5 is 4 to 7, with the end exclusive. The two
    // bytes of ö count as one.
    QCOMPARE(text()->textAtOffset(5, QAccessible::WordBoundary, &start, &end),
             QString::fromUtf8("tw\xc3\xb6"));
    QCOMPARE(start, 4);
    QCOMPARE(end, 7);
    // The blank between two words is a unit of its own, so what follows the word is the blank at 7
    // and not "three".
    QCOMPARE(text()->textAfterOffset(5, QAccessible::WordBoundary, &start, &end),
             QStringLiteral(" "));
    // The first line has 13 characters and CR LF, which puts the four-byte character at 15. It is
    // handed out whole, as two units.
    QCOMPARE(text()->textAtOffset(15, QAccessible::CharBoundary, &start, &end),
             QString::fromUtf8("\xf0\x9f\x98\x80"));
    QCOMPARE(start, 15);
    QCOMPARE(end, 17);
}

void TestEditingBox::characterRects_followTheLinesAndFindTheirOffsetBack()
{
    load(multiByteText, true);
    const QString all = QString::fromUtf8(multiByteText);
    const QRect first = text()->characterRect(0);
    const QRect second = text()->characterRect(1);
    const QRect nextLine = text()->characterRect(6);
    QVERIFY(first.width() > 0 && first.height() > 0);
    QCOMPARE(second.top(), first.top());
    // QRect::right() is the last pixel inside the rectangle, one less than left + width, so
    // rectangles that touch still pass. The same holds for bottom() below.
    QVERIFY(second.left() >= first.right());
    QVERIFY(nextLine.top() >= first.bottom());
    QCOMPARE(nextLine.left(), first.left());
    // The rectangles are in screen coordinates and have to be mapped back before they can be
    // compared with the viewport.
    QVERIFY(m_box->viewport()->rect().contains(m_box->viewport()->mapFromGlobal(first.topLeft())));
    // Left out are the line ends (4, 5, 11 and 12) and the second halves of four-byte characters
    // (7 and 10). The centre of a rectangle is used because a point on its edge could belong to
    // the neighbour.
    for (const int offset : {0, 1, 2, 3, 6, 8, 9, 13, 14})
        QCOMPARE(text()->offsetAtPoint(text()->characterRect(offset).center()), offset);
}

// The offsets follow typing, deleting and inserting, also while a screen reader listens.
void TestEditingBox::offsets_stayRightAfterEditing_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("no screen reader") << false;
    QTest::newRow("screen reader") << true;
}

void TestEditingBox::offsets_stayRightAfterEditing()
{
    QFETCH(bool, listening);
    // Longer than one block of offsets, so that edits move the blocks after them.
    const QByteArray tail = QByteArray("\xc3\xa9\xf0\x9f\x98\x80 tail\n").repeated(20000);
    // A screen reader listening at the open has the offsets counted as the text goes in.
    if (listening)
        editor::EditingBoxAccessible::setListener(recordEvent);
    load(multiByteText + tail, true);
    QCOMPARE(text()->characterCount(), QString::fromUtf8(multiByteText + tail).size());
    m_box->setFocus();
    // Byte 9 is the start of the second line, which is offset 6. That is why the expected text has
    // the q inserted at 6.
    m_box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 9UL);
    QTest::keyClicks(m_box.get(), QStringLiteral("q"));
    // Put in at the very start, so every offset counted so far moves: by four bytes, but by two
    // UTF-16 units.
    m_box->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "\xe2\x82\xac\n");
    m_box->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClick(m_box.get(), Qt::Key_Backspace);
    const QString expected = QString::fromUtf8(m_box->bytes().toByteArray());
    // Built from the original text and not from the box, so an edit that went wrong in the bytes
    // isn't mistaken for a wrong offset. The chopped character is the last LF, taken by Backspace.
    QCOMPARE(expected, QString::fromUtf8("\xe2\x82\xac\n") +
                           QString::fromUtf8(multiByteText + tail).insert(6, u'q').chopped(1));
    QCOMPARE(text()->characterCount(), expected.size());
    QCOMPARE(text()->text(0, -1), expected);
    QCOMPARE(text()->cursorPosition(), expected.size());
    int start = -1;
    int end = -1;
    QCOMPARE(text()->textAtOffset(10, QAccessible::LineBoundary, &start, &end), expected.mid(8, 7));
    QCOMPARE(start, 8);
    // Far past the edits.
    const int late = int(expected.size()) - 1000;
    QCOMPARE(text()->text(late, late + 20), expected.mid(late, 20));
    text()->setCursorPosition(late);
    QCOMPARE(m_box->offsetAt(m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)), late);
}

void TestEditingBox::longLine_isHandedOutInBoundedPieces()
{
    // Typed or pasted, not opened: an opened line this long is shown in pieces of its own.
    const QByteArray line = QByteArray("\xc3\xa9x").repeated(100000);
    const QByteArray typed = line + "\nend";
    // SCI_ADDTEXT puts the text straight into the document, past loadText(), and takes the length
    // apart from the pointer.
    m_box->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(typed.size()),
                         typed.constData());
    int start = -1;
    int end = -1;
    const QString piece = text()->textAtOffset(150000, QAccessible::LineBoundary, &start, &end);
    // The piece may start anywhere, but it must contain the offset asked for and be at most 65536
    // units long, out of a line of 200000.
    QVERIFY(start <= 150000 && 150000 < end);
    QVERIFY(end - start <= 1 << 16);
    QCOMPARE(piece, QString::fromUtf8(line).mid(start, end - start));
    // The LF is at 200000, so "end" starts at 200001 and is found whole: the limit on the long
    // line must not shift the lines after it.
    QCOMPARE(text()->textAtOffset(200002, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("end"));
    QCOMPARE(start, 200001);
}

// The rows differ in where a long line can be broken: at blanks, only between multi-byte
// characters, or not at all because the line is short enough.
void TestEditingBox::openedLongLine_isShownInPiecesButKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    const QByteArray words = QByteArray("word \xe2\x82\xac ").repeated(3000);
    QTest::newRow("words") << words + "\r\nshort\r\n" + words << true;
    QTest::newRow("no blanks, four-byte characters")
        << QByteArray("\xf0\x9f\x98\x80").repeated(5000) << true;
    QTest::newRow("8-bit") << QByteArray("\xe9").repeated(20000) + "\n" << false;
    // This row and the next stand on both sides of the limit: a line of longestWholeLine - 1 bytes
    // stays whole, and one byte more has it shown in pieces.
    QTest::newRow("longest whole line")
        << QByteArray(editor::SoftLineEnds::longestWholeLine - 1, 'x') + "\nshort" << true;
    QTest::newRow("just too long")
        << QByteArray(editor::SoftLineEnds::longestWholeLine, 'x') + "\nshort" << true;
    // Lengths 0, 37, 74 and so on up to 8991, with CR LF after even lengths and LF after odd ones.
    // Together they come to more than 1 MiB, so this row is split even with the largest piece size
    // below.
    QTest::newRow("lines of every length") << [] {
        QByteArray lines;
        for (int length = 0; length < 9000; length += 37)
            lines += QByteArray(length, 'y') + (length % 2 == 0 ? "\r\n" : "\n");
        return lines;
    }() << true;
}

void TestEditingBox::openedLongLine_isShownInPiecesButKeepsItsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    if (!utf8)
        bytes = editor::eightBitToUtf8(bytes);
    // In pieces of any size, as the file is read.
    for (const qsizetype pieceSize : {qsizetype{1}, qsizetype{1000}, qsizetype{1} << 20}) {
        editor::PendingDocument document(*m_box, bytes.size());
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
            QVERIFY(document.add(
                QByteArrayView(bytes).sliced(at).first(std::min(pieceSize, bytes.size() - at))));
        QVERIFY(m_box->takeDocument(document, !utf8));
        // bytes() gives the text without the soft line ends, so it must equal the input however
        // the lines are shown.
        QCOMPARE(m_box->bytes().toByteArray(), bytes);
        const long lines = m_box->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
        for (long line = 0; line < lines; ++line) {
            const long length = m_box->SendScintilla(QsciScintillaBase::SCI_LINELENGTH,
                                                     static_cast<unsigned long>(line));
            // SCI_LINELENGTH counts the line end as well, hence the two extra bytes for CR LF.
            QVERIFY2(length <= editor::SoftLineEnds::longestWholeLine + 2,
                     qPrintable(QString::number(line)));
            // A line of the document is shown whole, or in pieces of at most the shown length.
            QVERIFY2(length <= editor::SoftLineEnds::shownLineLength + 4 ||
                         !m_box->isSoftBreak(
                             m_box->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                                  static_cast<unsigned long>(line))),
                     qPrintable(QString::number(line)));
        }
        qsizetype longest = 0;
        for (const QByteArray& line : bytes.split('\n'))
            longest = std::max(longest, line.size());
        // Without soft line ends, Scintilla's line count is the number of LFs plus one. More lines
        // than that must appear exactly when some line reaches the limit. A CR before the LF
        // counts towards the length here, as the split is at LF alone.
        QCOMPARE(lines > bytes.count('\n') + 1, longest >= editor::SoftLineEnds::longestWholeLine);
        // Every soft line end sits between two whole characters.
        const QByteArray shown = QByteArray(static_cast<const char*>(m_box->SendScintillaPtrResult(
                                                QsciScintillaBase::SCI_GETCHARACTERPOINTER)),
                                            m_box->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        QVERIFY(QByteArrayView(shown).isValidUtf8());
    }
}

void TestEditingBox::softLineEnds_stayOutOfCopiesAndEdits()
{
    const QByteArray bytes = QByteArray("abcdefgh ").repeated(1000);
    load(bytes, true);
    QVERIFY(m_box->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) > 1);
    // No soft line end comes before this one, so up to here positions in the box and in the
    // document's bytes are the same. The expected values below rely on that.
    const qint64 firstBreak = m_box->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0UL);
    QVERIFY(m_box->isSoftBreak(firstBreak));
    // A copy across the soft line end.
    m_box->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(firstBreak - 4),
                         static_cast<long>(firstBreak + 5));
    m_box->copy();
    QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(bytes.mid(firstBreak - 4, 8)));
    // Typing before it, and deleting it.
    m_box->setFocus();
    m_box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(firstBreak));
    QTest::keyClicks(m_box.get(), QStringLiteral("!"));
    // After the "!" the caret stands right before the soft line end, so Delete takes that and no
    // byte of the document.
    QTest::keyClick(m_box.get(), Qt::Key_Delete);
    QByteArray expected = bytes;
    expected.insert(firstBreak, '!');
    QCOMPARE(m_box->bytes().toByteArray(), expected);
    // A line end typed by the user is part of the document, unlike a soft one, and must show up in
    // the bytes.
    QTest::keyClick(m_box.get(), Qt::Key_Return);
    expected.insert(firstBreak + 1, "\r\n");
    QCOMPARE(m_box->bytes().toByteArray(), expected);
}

// Undo brings text back, not the box's marks: a soft line end deleted and brought back by undo
// must not come back as a line end of the document.
void TestEditingBox::softLineEnds_surviveUndoAndRedo()
{
    const QByteArray bytes = QByteArray("abcdefgh ").repeated(1000);
    load(bytes, true);
    const qint64 firstBreak = m_box->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0UL);
    QVERIFY(m_box->isSoftBreak(firstBreak));
    m_box->setFocus();
    // Undo and redo are sent as key presses, so the way from the keyboard to the box is tested
    // with them.
    const auto undo = [this] { QTest::keyClick(m_box.get(), Qt::Key_Z, Qt::ControlModifier); };
    const auto redo = [this] { QTest::keyClick(m_box.get(), Qt::Key_Y, Qt::ControlModifier); };

    // Deleted with Delete, then with Backspace; each undone in one step and redone.
    m_box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(firstBreak));
    QTest::keyClick(m_box.get(), Qt::Key_Delete);
    // Deleting a soft line end takes nothing from the document, so the bytes are already unchanged
    // before the undo.
    QCOMPARE(m_box->bytes().toByteArray(), bytes);
    undo();
    QCOMPARE(m_box->bytes().toByteArray(), bytes);
    QVERIFY(m_box->isSoftBreak(firstBreak));
    // The undo has to lead back to the unmodified state, so bringing back the soft line end's mark
    // must not count as a change.
    QVERIFY(!m_box->isModified());
    redo();
    QCOMPARE(m_box->bytes().toByteArray(), bytes);
    // Leaves the soft line end in place again, so that Backspace can take it from its other side.
    undo();
    m_box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                         static_cast<unsigned long>(firstBreak + 1));
    QTest::keyClick(m_box.get(), Qt::Key_Backspace);
    undo();
    QCOMPARE(m_box->bytes().toByteArray(), bytes);
    QVERIFY(m_box->isSoftBreak(firstBreak));

    // A selection across a soft line end typed over, then undone.
    m_box->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(firstBreak - 3),
                         static_cast<long>(firstBreak + 3));
    QTest::keyClicks(m_box.get(), QStringLiteral("X"));
    QByteArray typedOver = bytes;
    // Six positions are selected, one of them the soft line end, so five bytes of the document
    // give way to the X.
    typedOver.replace(firstBreak - 3, 5, "X");
    QCOMPARE(m_box->bytes().toByteArray(), typedOver);
    // One undo must take back both the typed X and the removal of the selection.
    undo();
    QCOMPARE(m_box->bytes().toByteArray(), bytes);
    QVERIFY(!m_box->isModified());
}

void TestEditingBox::lineAndCaseCommands_areNotThere_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("lower case") << int(Qt::Key_U) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("upper case") << int(Qt::Key_U)
                                << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("line transpose") << int(Qt::Key_T) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("line copy") << int(Qt::Key_T)
                               << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("duplicate") << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("line cut") << int(Qt::Key_L) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("line delete") << int(Qt::Key_L)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("zoom in") << int(Qt::Key_Plus)
                             << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier);
}

// Keys that a plain text box does not have change nothing, also across a soft line end.
void TestEditingBox::lineAndCaseCommands_areNotThere()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    const QByteArray bytes = QByteArray("abcdefgh ").repeated(1000);
    load(bytes, true);
    const qint64 firstBreak = m_box->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0UL);
    m_box->setFocus();
    // A selection across the soft line end gives commands that change case, cut or duplicate
    // something to work on. With no selection, some of them could pass without having done
    // anything.
    m_box->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(firstBreak - 3),
                         static_cast<long>(firstBreak + 3));
    // The zoom shows neither in the bytes nor in the modified state, so it is compared by itself.
    const long zoom = m_box->SendScintilla(QsciScintillaBase::SCI_GETZOOM);

    QTest::keyClick(m_box.get(), Qt::Key(key), modifiers);

    QCOMPARE(m_box->bytes().toByteArray(), bytes);
    QVERIFY(!m_box->isModified());
    QCOMPARE(m_box->SendScintilla(QsciScintillaBase::SCI_GETZOOM), zoom);
}

void TestEditingBox::changes_areToldInTheOrderTheyHappen()
{
    load(multiByteText, true);
    m_box->setFocus();
    // Set after the load, so that the insertion of the whole text isn't recorded.
    editor::EditingBoxAccessible::setListener(recordEvent);
    // After the first four-byte character of the second line.
    m_box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 13UL);
    // The caret event is looked for after a repaint, here and at the end of the test, while the
    // insertion below is there without one.
    m_box->viewport()->repaint();
    QCOMPARE(g_events.takeLast(), QStringLiteral("caret 8"));
    g_events.clear();
    typeText(m_box.get(), QString::fromUtf8("\xc3\xa9"));
    QCOMPARE(g_events, QStringList{QString::fromUtf8("insert 8 \xc3\xa9")});
    QTest::keyClick(m_box.get(), Qt::Key_Left);
    QTest::keyClick(m_box.get(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_box.get(), Qt::Key_Delete);
    m_box->viewport()->repaint();
    // The first entry is the insertion checked above. The caret goes from 9 to 8, then selects
    // back to 6, and Delete removes that character. The removal is told before the caret, and the
    // moves on the way leave no events of their own.
    QCOMPARE(g_events.mid(1), (QStringList{QString::fromUtf8("remove 6 \xf0\x9f\x98\x80"),
                                           QStringLiteral("caret 6")}));
}

void TestEditingBox::editableText_changesTheBytes()
{
    load(multiByteText, true);
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(m_box.get())->editableTextInterface();
    // The offsets of each call are those of the text left by the call before. The replacement
    // shortens the text by one and the inserted ">" lengthens it by one, so the z is at 13 again
    // when it is deleted.
    editable->replaceText(6, 8, QString::fromUtf8("\xc3\xa4"));
    editable->insertText(0, QStringLiteral(">"));
    editable->deleteText(13, 14);
    QCOMPARE(m_box->bytes().toByteArray(), QByteArray(">a\xc3\xa9 \xe2\x82\xac\r\n"
                                                      "\xc3\xa4x\xf0\x9f\x98\x80\n"
                                                      "\n"
                                                      "\xc3\xbc"));
}

// A disabled box takes no typing (a search reads its text meanwhile), nor a screen reader's edits.
void TestEditingBox::editableText_ofADisabledBox_changesNothing()
{
    load(multiByteText, true);
    const QByteArray before = m_box->bytes().toByteArray();
    m_box->setEnabled(false);
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(m_box.get())->editableTextInterface();
    editable->insertText(0, QStringLiteral(">"));
    editable->deleteText(0, 2);
    QCOMPARE(m_box->bytes().toByteArray(), before);
}

// In UTF-8 text the component names the controls U+0080 to U+009F; the bytes 0x80 to 0x9F of
// an 8-bit file (quotes and dashes in Windows' code page) were always drawn by the font.
void TestEditingBox::controlCharacters_lookAsTheyDidInEachKindOfFile()
{
    const auto representation = [this] {
        // The buffer starts out as zeros, and the result is read up to the first zero, so a
        // character without a representation gives an empty array.
        QByteArray shown(32, '\0');
        const QByteArray control("\xc2\x93");
        m_box->SendScintilla(QsciScintillaBase::SCI_GETREPRESENTATION,
                             reinterpret_cast<uintptr_t>(control.constData()), shown.data());
        return QByteArray(shown.constData());
    };
    load("\x93quoted\x94", false);
    // The byte 0x93 is widened to U+0093, the same character as in the UTF-8 case below, so the
    // two files can differ in its look alone.
    QCOMPARE(QString::fromUtf8(m_box->bytes().toByteArray()), QStringLiteral("\u0093quoted\u0094"));
    QCOMPARE(representation(), QByteArray());
    load("\xc2\x93", true);
    QVERIFY(!representation().isEmpty());
    // Emptying the box must keep the representations of the UTF-8 text that was loaded last.
    m_box->clearDocument();
    QVERIFY(!representation().isEmpty());
}

// The text a search reads stays while the search holds it, though the box has taken another
// document meanwhile (a file opened during the search); letting go of it leaves the document to
// its other holders.
void TestEditingBox::searchedText_keepsItsDocumentUntilLetGo()
{
    EditingBox box;
    QVERIFY(box.loadText("searched", false));
    // A bare pointer that holds no reference. After clearDocument() below, it is the held search
    // text that keeps the document alive.
    void* document = box.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER);
    std::shared_ptr<const editor::SearchedText> text = box.textToSearch();
    box.clearDocument();
    EditingBox other;
    // Scintilla takes a reference of its own when it is given a document, so from here on the
    // document has two holders: this box and the search text.
    other.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, document);
    QCOMPARE(other.bytes().toByteArray(), QByteArray("searched"));
    QCOMPARE(text->pieces.front().toByteArray(), QByteArray("searched"));
    // Lets go of the search's hold alone. One release too many would destroy the document while
    // the other box still shows it.
    text.reset();
    QCOMPARE(other.bytes().toByteArray(), QByteArray("searched"));
}

// A document that ran out of memory while it was filled can't be taken: the box keeps its text
// (and an open of it fails), rather than showing an empty text under the file's name.
void TestEditingBox::documentThatCantBeMade_leavesTheTextAsItWas()
{
    QVERIFY(m_box->loadText("the text before", false));
    editor::PendingDocument document(*m_box, 16);
    QVERIFY(document.add("the new text"));
    // Puts the document into the state that running out of memory would leave. Text was added with
    // success before, so the refusal below comes from the drop and not from an empty document.
    document.drop();
    QVERIFY(!m_box->takeDocument(document, false));
    QCOMPARE(m_box->bytes().toByteArray(), QByteArray("the text before"));
}

// Makes a main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestEditingBox)
#include "test_editingbox.moc"
