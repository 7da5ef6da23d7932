// SPDX-License-Identifier: GPL-3.0-or-later
// The editor panel's keys: Ctrl+S, Ctrl+O, Ctrl+N and redo as the buttons and the box have them,
// the zoom of the box's view, no chord that types its character, and finding text.
#include "editor/editingbox.h"
#include "editor/editorpanel.h"
#include "fakes.h"
#include "lists/lists.h"
#include "platform/longwork.h"
#include "platform/paths.h"
#include "scripteddialogs.h"
#include "testhelpers.h"

#include <memory>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Drives an EditorPanel with simulated keys and clicks, then checks the text in the box, the files
// on disk, the selection, the beeps and the questions asked. Qt Test runs init and cleanup around
// each test and each data row, so the panel, its folders, dialogs and beeper are new every time.
// Tests that need a document get one through open(), queue an answer in ScriptedDialogs before the
// key that asks for it, and compare afterwards. Opening a file and searching a large one go on in
// the background, so their results are read only after openWork() is idle.
Q_DECLARE_METATYPE(platform::SaveAnswer)

using Sci = QsciScintillaBase;

class TestEditorKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test calls a _data function once, before init runs for the first row, so such a function
    // can only build its table: m_panel and the other members are null there.
    void ctrlS_savesAnOpenedDocumentAgainAndAgain_data();
    void ctrlS_savesAnOpenedDocumentAgainAndAgain();
    void ctrlS_onANewDocument_showsTheSavingRowThenSaves();
    void ctrlOAndCtrlN_askAboutUnsavedTextAsTheButtonsDo_data();
    void ctrlOAndCtrlN_askAboutUnsavedTextAsTheButtonsDo();
    void keys_doNothingWhileAnOpenRuns();
    void redo_ctrlShiftZAndCtrlY_data();
    void redo_ctrlShiftZAndCtrlY();
    void zoom_changesTheViewOnly_data();
    void zoom_changesTheViewOnly();
    void chords_typeNothing_data();
    void chords_typeNothing();

    void find_selectsTheNextMatchAfterTheCaret();
    void findAgain_goesOnAndBackAndRound();
    void find_offersTheSelectionOrTheLastSearch();
    void find_withNoMatch_beepsAndKeepsTheSelection();
    void findAgain_beforeAnySearch_asks();
    void find_scrollsTheMatchIntoView();
    void find_aWordAcrossASoftLineEnd();
    void find_aWordAcrossSoftLineEndsSideBySide();
    void find_inALargeDocument_runsOffTheWindowsThread();
    void find_cancelled_selectsNothing();
    void find_whileAnotherDocumentOpens_leavesItAlone();

private:
    // Finds a control by its object name at any depth below the panel. A missing name ends the
    // whole run with qFatal, so callers can use the pointer without a null check.
    template <typename Widget> Widget* control(const char* name) const
    {
        auto* widget = m_panel->findChild<Widget*>(QLatin1String(name));
        if (widget == nullptr)
            qFatal("no control %s", name);
        return widget;
    }
    editor::EditingBox* text1() const { return control<editor::EditingBox>("Text1"); }
    // The document's own bytes, without the soft line ends the box puts into long lines. Selection
    // positions do count those, so the two can't be compared directly once a line is long enough
    // to be cut.
    QByteArray boxBytes() const { return text1()->bytes().toByteArray(); }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    lists::FileList* files() const { return control<lists::FileList>("File1"); }
    // Asks whether the control itself was hidden, not whether it can be seen at the moment:
    // isHidden() doesn't depend on the state of its parents, as isVisible() would.
    bool shown(const char* name) const { return !control<QWidget>(name)->isHidden(); }
    // Picks the file in the browser and opens it with "Open File".
    void open(const QString& name, const QByteArray& bytes) const;
    void press(QWidget* target, QKeyCombination key) const
    {
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
    // Takes the focus and puts the text in front of what is there, so a second call lands before
    // the first: "1 " and then "2 " give "2 1 first". A test that presses keys elsewhere must move
    // the focus again afterwards.
    void typeAtTheStart(const QString& text) const
    {
        text1()->setFocus();
        text1()->SendScintilla(Sci::SCI_DOCUMENTSTART);
        typeText(text1(), text);
    }
    // Both ends are positions in the box's buffer: they count UTF-8 bytes, not characters, and one
    // more for each soft line end before them.
    qint64 selectionStart() const { return text1()->SendScintilla(Sci::SCI_GETSELECTIONSTART); }
    qint64 selectionEnd() const { return text1()->SendScintilla(Sci::SCI_GETSELECTIONEND); }
    // The answer has to be queued before the key, as the question is put while the key is handled.
    // A null string stands for Cancel. In a large document this returns while the search still
    // runs, and the caller must wait on openWork().
    void findByKeys(const QString& answer) const
    {
        m_dialogs->answerInput(answer);
        press(text1(), Qt::CTRL | Qt::Key_F);
    }

    // Declared in the order they are built, so the panel, which uses the dialogs and the beeper,
    // is destroyed before them even if cleanup doesn't get to its resets.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_state;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CountingBeeper> m_beeper;
    std::unique_ptr<EditorPanel> m_panel;
};

// Each case has the panel active on a fresh folder, with nothing on the clipboard.
void TestEditorKeys::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_state = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_state->isValid());
    QGuiApplication::clipboard()->clear();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_beeper = std::make_unique<CountingBeeper>();
    m_panel = std::make_unique<EditorPanel>(*m_dialogs, *m_beeper);
    // Recovery data goes to a temporary folder of its own, so it neither carries over between
    // cases nor shows up among the files of m_dir, whose listing one test compares.
    m_panel->useRecoveryFolder(m_state->path());
    m_panel->fillDocumentPath();
    m_panel->show();
    // Without an active window QApplication::focusWidget() is null and keyboard focus isn't
    // settled, so the tests that compare the focus would fail.
    QApplication::setActiveWindow(m_panel.get());
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    // Turns the browser to the test's folder. open() and clickFile() depend on this, since they
    // pick files by name from the list of that folder.
    QVERIFY(control<lists::DirList>("Dir1")->setPath(m_dir->path()));
}

void TestEditorKeys::cleanup()
{
    // The dialogs are null if init stopped at its folder check. Otherwise an unused answer means
    // that a question the test expected was never asked, which the test's own comparisons might
    // not notice.
    if (m_dialogs)
        QVERIFY2(m_dialogs->allAnswered(), "a scripted answer was left over");
    // The panel goes first, as it works with the beeper and the dialogs. The folders go last, when
    // nothing has files in them any more.
    m_panel.reset();
    m_beeper.reset();
    m_dialogs.reset();
    m_state.reset();
    m_dir.reset();
}

// Failures end the run with qFatal because QVERIFY would only return from this helper and let the
// test go on with the wrong document. The bytes must come back from the box unchanged, so pass
// text that opening leaves as it is, such as lines ending in \r\n.
void TestEditorKeys::open(const QString& name, const QByteArray& bytes) const
{
    if (!writeBytes(path(name), bytes))
        qFatal("can't write %s", qPrintable(name));
    // The file was written after the list was filled, so without a refresh there would be no entry
    // to click.
    files()->refresh();
    clickFile(files(), name);
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    // The click only starts the opening; the box has the new text once the work is idle.
    m_panel->openWork().waitForIdle();
    if (boxBytes() != bytes)
        qFatal("%s was not opened", qPrintable(name));
}

void TestEditorKeys::ctrlS_savesAnOpenedDocumentAgainAndAgain_data()
{
    // Holds the object name of the control that has the keyboard when Ctrl+S is pressed. The rows
    // show that the key belongs to the whole panel and not just to the box.
    QTest::addColumn<QString>("keyboardAt");
    QTest::newRow("the editing box") << QStringLiteral("Text1");
    QTest::newRow("the file list") << QStringLiteral("File1");
    QTest::newRow("the document path box") << QStringLiteral("Text4");
    QTest::newRow("a formatting button") << QStringLiteral("Command10");
}

// "Save Changes" is shown while the file lacks changes of the text: hidden by the save, shown
// again by the first change after it, and saved again.
void TestEditorKeys::ctrlS_savesAnOpenedDocumentAgainAndAgain()
{
    QFETCH(QString, keyboardAt);
    open(QStringLiteral("notes.txt"), "first\r\n");
    typeAtTheStart(QStringLiteral("1 "));
    QVERIFY(shown("Command9"));
    QWidget* at = control<QWidget>(keyboardAt.toLatin1().constData());
    // typeAtTheStart() left the focus in the box, so it is moved before each press; otherwise all
    // the rows would test the box.
    at->setFocus();
    press(at, Qt::CTRL | Qt::Key_S);
    QCOMPARE(readBytes(path(QStringLiteral("notes.txt"))), QByteArray("1 first\r\n"));
    QVERIFY(!shown("Command9"));
    QVERIFY(!text1()->isModified());

    typeAtTheStart(QStringLiteral("2 "));
    QVERIFY(shown("Command9"));
    at->setFocus();
    press(at, Qt::CTRL | Qt::Key_S);
    QCOMPARE(readBytes(path(QStringLiteral("notes.txt"))), QByteArray("2 1 first\r\n"));
    QVERIFY(!shown("Command9"));
    // Saving to a file the document already has must not report anything.
    QVERIFY(m_dialogs->messages().isEmpty());
}

// The first Ctrl+S is "Save File": the row is shown and the name box takes the keyboard, its
// placeholder selected. Once a name is typed, Ctrl+S is "Save"; the document then has its file,
// and the next Ctrl+S saves changes there.
void TestEditorKeys::ctrlS_onANewDocument_showsTheSavingRowThenSaves()
{
    typeAtTheStart(QStringLiteral("draft"));
    press(text1(), Qt::CTRL | Qt::Key_S);
    for (const char* name : {"Text2", "Text3", "Command5"})
        QVERIFY2(shown(name), name);
    auto* name = control<QLineEdit>("Text2");
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(name->selectedText(), QStringLiteral("Name of the File!!!"));
    // The placeholder is no name: Ctrl+S shows the row again and saves nothing.
    press(name, Qt::CTRL | Qt::Key_S);
    // Checks the whole folder rather than one name, so a file saved under the placeholder's text
    // would be caught too.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    QVERIFY(m_dialogs->messages().isEmpty());

    // The placeholder is still selected, so the typed name replaces it. Were it not selected, the
    // name would be added to it and the file looked for below would not exist.
    QTest::keyClicks(name, QStringLiteral("draft.txt"));
    control<QLineEdit>("Text3")->setText(platform::joinPath(m_dir->path(), QString()));
    press(name, Qt::CTRL | Qt::Key_S);
    // The box held "draft" without a line end; the save wrote one after the last line, so the file
    // has two bytes more than were typed.
    QCOMPARE(readBytes(path(QStringLiteral("draft.txt"))), QByteArray("draft\r\n"));
    QVERIFY(!text1()->isModified());

    typeAtTheStart(QStringLiteral("a "));
    // A different name in the box must not redirect the save: the document already has draft.txt,
    // so the change goes there and other.txt is never made.
    name->setText(QStringLiteral("other.txt"));
    press(text1(), Qt::CTRL | Qt::Key_S);
    QCOMPARE(readBytes(path(QStringLiteral("draft.txt"))), QByteArray("a draft\r\n"));
    QVERIFY(!QFile::exists(path(QStringLiteral("other.txt"))));
}

void TestEditorKeys::ctrlOAndCtrlN_askAboutUnsavedTextAsTheButtonsDo_data()
{
    QTest::addColumn<QKeyCombination>("key");
    // A column of this type needs the Q_DECLARE_METATYPE at the top, as Qt Test stores the values
    // in its table by metatype.
    QTest::addColumn<platform::SaveAnswer>("answer");
    QTest::addColumn<QByteArray>("boxAfter");
    QTest::addColumn<QByteArray>("fileAfter");
    const QKeyCombination open = Qt::CTRL | Qt::Key_O;
    const QKeyCombination newFile = Qt::CTRL | Qt::Key_N;
    // Save changes both sides: notes.txt gets "x first" and the box moves on. Don't Save changes
    // only the box, and Cancel changes neither, so the edit stays in the box and the file keeps
    // "first".
    QTest::newRow("Ctrl+O, Save") << open << platform::SaveAnswer::Save << QByteArray("other\r\n")
                                  << QByteArray("x first\r\n");
    QTest::newRow("Ctrl+O, Don't Save") << open << platform::SaveAnswer::DontSave
                                        << QByteArray("other\r\n") << QByteArray("first\r\n");
    QTest::newRow("Ctrl+O, Cancel") << open << platform::SaveAnswer::Cancel
                                    << QByteArray("x first\r\n") << QByteArray("first\r\n");
    QTest::newRow("Ctrl+N, Save") << newFile << platform::SaveAnswer::Save << QByteArray()
                                  << QByteArray("x first\r\n");
    QTest::newRow("Ctrl+N, Don't Save")
        << newFile << platform::SaveAnswer::DontSave << QByteArray() << QByteArray("first\r\n");
    QTest::newRow("Ctrl+N, Cancel") << newFile << platform::SaveAnswer::Cancel
                                    << QByteArray("x first\r\n") << QByteArray("first\r\n");
}

// Ctrl+O opens the file picked in the browser, as "Open File" does.
void TestEditorKeys::ctrlOAndCtrlN_askAboutUnsavedTextAsTheButtonsDo()
{
    QFETCH(QKeyCombination, key);
    QFETCH(platform::SaveAnswer, answer);
    QFETCH(QByteArray, boxAfter);
    QFETCH(QByteArray, fileAfter);
    // Written before open(), whose refresh then lists it as well, so that it can be clicked
    // further down.
    QVERIFY(writeBytes(path(QStringLiteral("other.txt")), "other\r\n"));
    open(QStringLiteral("notes.txt"), "first\r\n");
    typeAtTheStart(QStringLiteral("x "));
    clickFile(files(), QStringLiteral("other.txt"));
    m_dialogs->answerSaveQuestion(answer);
    // Pressed in the file list, not the box, so the command must be reached from wherever the
    // keyboard is.
    press(files(), key);
    m_panel->openWork().waitForIdle();
    QCOMPARE(m_dialogs->saveQuestions().size(), 1);
    QCOMPARE(boxBytes(), boxAfter);
    QCOMPARE(readBytes(path(QStringLiteral("notes.txt"))), fileAfter);
}

// An open that runs keeps the commands disabled, and their keys with them.
void TestEditorKeys::keys_doNothingWhileAnOpenRuns()
{
    open(QStringLiteral("notes.txt"), "first\r\n");
    typeAtTheStart(QStringLiteral("x "));
    // 400000 lines of 7 bytes, 2.8 million bytes in all.
    const QByteArray large = QByteArray("large\r\n").repeated(400000);
    QVERIFY(writeBytes(path(QStringLiteral("large.txt")), large));
    files()->refresh();
    clickFile(files(), QStringLiteral("large.txt"));
    // Shared with the pacer, which runs on the thread of the work and keeps its own reference, so
    // the flag lives as long as the pacer does, even if the test returns early.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Holds the opening in place until the test lets it go, so the keys are sure to arrive while
    // it runs, however fast the machine is. A cancelled open leaves the loop too and can't hang.
    m_panel->setOpenPacer([release](const platform::WorkControl& control) {
        while (!release->load() && !control.cancelled())
            QThread::yieldCurrentThread();
    });
    // This one answer is for the click on "Open File", which finds the unsaved "x ". It comes
    // before the opening starts.
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::DontSave);
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    QVERIFY(m_panel->openWork().running());
    for (const QKeyCombination key :
         {Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::Key_N, Qt::CTRL | Qt::Key_F,
          QKeyCombination(Qt::Key_F3)})
        press(files(), key);
    release->store(true);
    m_panel->openWork().waitForIdle();
    // Each value rules out some of the keys: unchanged notes.txt means Ctrl+S saved nothing, a
    // single save question means Ctrl+O and Ctrl+N asked none of their own, and no inputs means
    // Ctrl+F and F3 didn't ask for a text.
    QCOMPARE(boxBytes(), large);
    QCOMPARE(readBytes(path(QStringLiteral("notes.txt"))), QByteArray("first\r\n"));
    QCOMPARE(m_dialogs->saveQuestions().size(), 1);
    QVERIFY(m_dialogs->inputs().isEmpty());
}

void TestEditorKeys::redo_ctrlShiftZAndCtrlY_data()
{
    QTest::addColumn<QKeyCombination>("redo");
    QTest::newRow("Ctrl+Shift+Z") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("Ctrl+Y") << (Qt::CTRL | Qt::Key_Y);
}

void TestEditorKeys::redo_ctrlShiftZAndCtrlY()
{
    QFETCH(QKeyCombination, redo);
    typeAtTheStart(QStringLiteral("abc"));
    // The three letters typed in a row make one undo step, so a single Ctrl+Z empties the box and
    // a single redo brings all of "abc" back.
    press(text1(), Qt::CTRL | Qt::Key_Z);
    QCOMPARE(boxBytes(), QByteArray());
    press(text1(), redo);
    QCOMPARE(boxBytes(), QByteArray("abc"));
}

void TestEditorKeys::zoom_changesTheViewOnly_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("zoom");
    const QKeyCombination in = Qt::CTRL | Qt::Key_Plus;
    const QKeyCombination out = Qt::CTRL | Qt::Key_Minus;
    const QKeyCombination back = Qt::CTRL | Qt::Key_0;
    QTest::newRow("Ctrl++") << QList<QKeyCombination>{in} << 1;
    QTest::newRow("Ctrl++ twice") << QList<QKeyCombination>{in, in} << 2;
    // On many keyboards + is the shifted =, so Ctrl+= has to zoom in without Shift. The keypad's
    // keys carry a modifier of their own and need rows for that reason.
    QTest::newRow("Ctrl+=") << QList<QKeyCombination>{Qt::CTRL | Qt::Key_Equal} << 1;
    QTest::newRow("Ctrl and the keypad's +")
        << QList<QKeyCombination>{(Qt::ControlModifier | Qt::KeypadModifier) | Qt::Key_Plus} << 1;
    QTest::newRow("Ctrl+-") << QList<QKeyCombination>{out} << -1;
    QTest::newRow("Ctrl and the keypad's -")
        << QList<QKeyCombination>{(Qt::ControlModifier | Qt::KeypadModifier) | Qt::Key_Minus} << -1;
    // Zooms in twice before going back, so Ctrl+0 must reset the zoom: one step out would leave 1,
    // not 0.
    QTest::newRow("Ctrl++, Ctrl+0") << QList<QKeyCombination>{in, in, back} << 0;
    QTest::newRow("Ctrl+-, Ctrl+0") << QList<QKeyCombination>{out, back} << 0;
}

// The document's look, its size as set, its text and what saving it writes stay as they were.
void TestEditorKeys::zoom_changesTheViewOnly()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, zoom);
    open(QStringLiteral("notes.txt"), "first\r\n");
    const editor::EditorLook look = m_panel->currentLook();
    // The keys are tried from the box and from the file list. The zoom is set to 0 before each
    // round, or the second would start from the first one's result and end at 2 where 1 is
    // expected.
    for (QWidget* at : {static_cast<QWidget*>(text1()), static_cast<QWidget*>(files())}) {
        text1()->zoomTo(0);
        at->setFocus();
        for (const QKeyCombination key : keys)
            press(at, key);
        QCOMPARE(int(text1()->SendScintilla(Sci::SCI_GETZOOM)), zoom);
    }
    QCOMPARE(m_panel->currentLook(), look);
    QCOMPARE(boxBytes(), QByteArray("first\r\n"));
    QVERIFY(!text1()->isModified());
    press(text1(), Qt::CTRL | Qt::Key_S);
    QCOMPARE(readBytes(path(QStringLiteral("notes.txt"))), QByteArray("first\r\n"));
}

void TestEditorKeys::chords_typeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("asks"); // the keys that find ask what to find, as nothing was yet
    // Ctrl+F is listed by itself because the standard bindings added below differ between
    // platforms and needn't include it.
    QList<QKeySequence> findKeys{QKeySequence(Qt::CTRL | Qt::Key_F)};
    for (const auto command :
         {QKeySequence::Find, QKeySequence::FindNext, QKeySequence::FindPrevious})
        findKeys += QKeySequence::keyBindings(command);
    QList<char32_t> characters;
    // Runs from the space to the tilde, the 95 printable ASCII characters; 0x7F is a control
    // character and is left out.
    for (char32_t ascii = 0x20; ascii < 0x7F; ++ascii)
        characters.append(ascii);
    // Letters of the Western keyboards, and their signs.
    characters += {U'é', U'ü', U'ä', U'ß', U'ñ', U'ç', U'§', U'£', U'°', U'µ'};
    const QList<std::pair<const char*, Qt::KeyboardModifiers>> chords{{"Ctrl", Qt::ControlModifier},
                                                                      {"Alt", Qt::AltModifier}};
    for (const auto& [chordName, modifiers] : chords) {
        for (const char32_t character : characters) {
            const QString text = QString::fromUcs4(&character, 1);
            // A letter's key is its capital's code, as Qt names keys, where Latin-1 has one.
            const QString capital = text.toUpper();
            // For é the capital É fits in Latin-1, so the key is 0xC9. The capital of ß is the two
            // letters "SS", which is no single key, so its own code 0xDF is used.
            const int key = capital.size() == 1 && capital.at(0).unicode() <= 0xFF
                                ? capital.at(0).unicode()
                                : text.at(0).unicode();
            const bool asks = findKeys.contains(QKeySequence(modifiers | Qt::Key(key)));
            // The code point in the name keeps rows apart and readable, even for a space or a
            // character the console can't show.
            QTest::addRow("%s+%s (U+%04X)", chordName, qPrintable(text), unsigned(character))
                << key << text << Qt::KeyboardModifiers(modifiers) << asks;
        }
    }
}

// Whatever the chord runs (a command of the box, a key of the panel, or nothing), it types no
// character and leaves the document unchanged. The key event carries its character, as X11
// gives Ctrl+= and Alt+a.
void TestEditorKeys::chords_typeNothing()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, asks);
    // Answers with Cancel. The answer is queued only for chords that ask, since cleanup fails on
    // one that is left over.
    if (asks)
        m_dialogs->answerInput(QString());
    text1()->setFocus();
    QTest::sendKeyEvent(QTest::Click, text1(), Qt::Key(key), text, modifiers);
    // The document starts empty, so any character that got through would show up here.
    QCOMPARE(boxBytes(), QByteArray());
    QVERIFY(!text1()->isModified());
}

void TestEditorKeys::find_selectsTheNextMatchAfterTheCaret()
{
    open(QStringLiteral("notes.txt"), "one two One two ONE\r\n");
    // The caret stands inside the first "one" at 0, so that match is passed over and the next is
    // "One" at 8 to 11. This also shows that case doesn't matter.
    text1()->SendScintilla(Sci::SCI_GOTOPOS, 1UL);
    control<QWidget>("Command2")->setFocus();
    m_dialogs->answerInput(QStringLiteral("one"));
    press(control<QWidget>("Command2"), Qt::CTRL | Qt::Key_F);
    QCOMPARE(m_dialogs->inputs().size(), 1);
    const ScriptedDialogs::Shown asked = m_dialogs->inputs().first();
    QCOMPARE(asked.text, QStringLiteral("Find what?"));
    QCOMPARE(asked.title, QStringLiteral("Find"));
    QCOMPARE(asked.given, QString());
    QCOMPARE(selectionStart(), qint64(8));
    QCOMPARE(selectionEnd(), qint64(11));
    // The key was pressed on a button, yet the keyboard ends up in the box, where the match can be
    // typed over and F3 goes on.
    QCOMPARE(QApplication::focusWidget(), text1());
    QCOMPARE(m_beeper->count(), 0);
}

void TestEditorKeys::findAgain_goesOnAndBackAndRound()
{
    open(QStringLiteral("notes.txt"), "one two One two ONE\r\n");
    findByKeys(QStringLiteral("ONE"));
    QCOMPARE(selectionStart(), qint64(0));
    // The matches start at 0, 8 and 16. F3 after 16 goes round to 0, and Shift+F3 from 0 goes
    // round to 16, so both ends are crossed, the first of them in both directions.
    const QList<std::pair<QKeyCombination, qint64>> steps{
        {QKeyCombination(Qt::Key_F3), 8}, {QKeyCombination(Qt::Key_F3), 16},
        {QKeyCombination(Qt::Key_F3), 0}, {Qt::SHIFT | Qt::Key_F3, 16},
        {Qt::SHIFT | Qt::Key_F3, 8},      {Qt::SHIFT | Qt::Key_F3, 0},
        {Qt::SHIFT | Qt::Key_F3, 16}};
    for (const auto& [key, start] : steps) {
        press(text1(), key);
        QCOMPARE(selectionStart(), start);
        QCOMPARE(selectionEnd(), start + 3);
    }
    QCOMPARE(m_beeper->count(), 0);
    // Only the first search asked; F3 and Shift+F3 reuse its text.
    QCOMPARE(m_dialogs->inputs().size(), 1);
}

void TestEditorKeys::find_offersTheSelectionOrTheLastSearch()
{
    open(QStringLiteral("notes.txt"), "one two\r\nthree four\r\n");
    findByKeys(QStringLiteral("four"));
    findByKeys(QString());
    // Selects "two", which differs from the last search "four", so the next question shows that
    // the selection comes first.
    text1()->SendScintilla(Sci::SCI_SETSEL, 4UL, 7L);
    findByKeys(QStringLiteral("two"));
    // Across lines, a selection is no text to find.
    text1()->SendScintilla(Sci::SCI_SETSEL, 4UL, 12L);
    findByKeys(QString());
    QList<QString> given;
    for (const ScriptedDialogs::Shown& shown : m_dialogs->inputs())
        given.append(shown.given);
    // In order: nothing to offer at first, then "four", which was just found, then the selected
    // "two", and last "two" again, as the selection from 4 to 12 runs over the line end at 7 and
    // the last search is offered instead.
    QCOMPARE(given, (QList<QString>{QString(), QStringLiteral("four"), QStringLiteral("two"),
                                    QStringLiteral("two")}));
    // Cancel keeps the text to find.
    press(text1(), Qt::Key_F3);
    QCOMPARE(selectionStart(), qint64(4));
}

void TestEditorKeys::find_withNoMatch_beepsAndKeepsTheSelection()
{
    open(QStringLiteral("notes.txt"), "one two\r\n");
    text1()->SendScintilla(Sci::SCI_SETSEL, 1UL, 2L);
    findByKeys(QStringLiteral("three"));
    QCOMPARE(m_beeper->count(), 1);
    // A search without a match still keeps its text, so F3 beeps again instead of asking.
    press(text1(), Qt::Key_F3);
    QCOMPARE(m_beeper->count(), 2);
    QCOMPARE(selectionStart(), qint64(1));
    QCOMPARE(selectionEnd(), qint64(2));
}

void TestEditorKeys::findAgain_beforeAnySearch_asks()
{
    open(QStringLiteral("notes.txt"), "one two one\r\n");
    text1()->SendScintilla(Sci::SCI_DOCUMENTEND);
    m_dialogs->answerInput(QStringLiteral("one"));
    // Shift+F3 has to search backwards even when it first asks for the text: from the end of the
    // document that gives the "one" at 8, while a forward search would go round to the one at 0.
    press(text1(), Qt::SHIFT | Qt::Key_F3);
    QCOMPARE(m_dialogs->inputs().size(), 1);
    QCOMPARE(selectionStart(), qint64(8));
}

void TestEditorKeys::find_scrollsTheMatchIntoView()
{
    QByteArray bytes;
    for (int line = 0; line < 2000; ++line)
        bytes += "line " + QByteArray::number(line) + "\r\n";
    open(QStringLiteral("notes.txt"), bytes);
    findByKeys(QStringLiteral("line 1500"));
    const long line = text1()->SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                             static_cast<unsigned long>(selectionStart()));
    QCOMPARE(line, 1500L);
    const long first = text1()->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = text1()->SendScintilla(Sci::SCI_LINESONSCREEN);
    QVERIFY2(first <= line && line < first + onScreen, qPrintable(QString::number(first)));
}

// A long line is shown in pieces: a word cut by a soft line end is found whole and selected
// with it.
void TestEditorKeys::find_aWordAcrossASoftLineEnd()
{
    const QByteArray bytes = QByteArray(5000, 'x') + "\r\n";
    open(QStringLiteral("notes.txt"), bytes);
    QVERIFY(text1()->isSoftBreak(512));
    text1()->SendScintilla(Sci::SCI_GOTOPOS, 505UL);
    findByKeys(QStringLiteral("XXXXXXXXXX"));
    // Seven characters lie at 505 to 511, the soft line end takes 512, and the other three lie at
    // 513 to 515. The selection ends at 516, so it spans 11 positions for 10 characters.
    QCOMPARE(selectionStart(), qint64(505));
    QCOMPARE(selectionEnd(), qint64(516));
}

// The text between two soft line ends deleted leaves them side by side, neither of them a
// character of the document: the words they part are found as one.
void TestEditorKeys::find_aWordAcrossSoftLineEndsSideBySide()
{
    open(QStringLiteral("notes.txt"), QByteArray(5000, 'x') + "\r\n");
    QVERIFY(text1()->isSoftBreak(512) && text1()->isSoftBreak(1025));
    // Removes the 512 characters of the second piece, at 513 to 1024, so the soft line end from
    // 1025 moves down to 513, next to the one at 512.
    text1()->SendScintilla(Sci::SCI_DELETERANGE, 513UL, 512L);
    text1()->SendScintilla(Sci::SCI_INSERTTEXT, 512UL, "abc");
    // "abc" has pushed the two soft line ends to 515 and 516, so 517 is the first position after
    // them. The document then reads "abcdef" without a gap, while the buffer has two positions
    // between c and d.
    text1()->SendScintilla(Sci::SCI_INSERTTEXT, 517UL, "def");
    QVERIFY(text1()->isSoftBreak(515) && text1()->isSoftBreak(516));
    QVERIFY(boxBytes().contains("xabcdefx"));
    text1()->SendScintilla(Sci::SCI_GOTOPOS, 0UL);
    findByKeys(QStringLiteral("XABCDEFX"));
    QCOMPARE(m_beeper->count(), 0);
    // The match starts with the x at 511 and ends after the x at 520: 8 characters and 2 soft line
    // ends make 10 positions.
    QCOMPARE(selectionStart(), qint64(511));
    QCOMPARE(selectionEnd(), qint64(521));
}

// The box and the commands that would change its text are disabled until the match is selected.
void TestEditorKeys::find_inALargeDocument_runsOffTheWindowsThread()
{
    // The é takes two bytes in UTF-8, so a result counted in characters would fall 400000
    // positions short of the one expected.
    const QByteArray bytes = QByteArray("large \xc3\xa9\r\n").repeated(400000) + "needle\r\n";
    open(QStringLiteral("notes.txt"), bytes);
    findByKeys(QStringLiteral("NEEDLE"));
    QVERIFY(m_panel->openWork().running());
    QVERIFY(!text1()->isEnabled());
    QVERIFY(!control<QWidget>("Command3")->isEnabled());
    m_panel->openWork().waitForIdle();
    QVERIFY(text1()->isEnabled());
    // The last line is "needle" and \r\n, 8 bytes, so the match starts 8 before the end and stops
    // 2 before it. The lines are too short for soft line ends, so byte offsets and positions agree
    // here.
    QCOMPARE(selectionStart(), qint64(bytes.size() - 8));
    QCOMPARE(selectionEnd(), qint64(bytes.size() - 2));
    QCOMPARE(m_beeper->count(), 0);
}

void TestEditorKeys::find_cancelled_selectsNothing()
{
    const QByteArray bytes = QByteArray("large\r\n").repeated(400000) + "needle\r\n";
    open(QStringLiteral("notes.txt"), bytes);
    findByKeys(QStringLiteral("needle"));
    m_panel->openWork().cancel();
    m_panel->openWork().waitForIdle();
    // The caret stays where opening the file left it. No beep is expected either: a cancelled
    // search isn't one without a match.
    QCOMPARE(selectionStart(), qint64(0));
    QCOMPARE(selectionEnd(), qint64(0));
    QCOMPARE(m_beeper->count(), 0);
}

// A file dropped on the window opens while the search runs: the search reads the text it was
// given to its end, and its match is not put on the new document.
void TestEditorKeys::find_whileAnotherDocumentOpens_leavesItAlone()
{
    QVERIFY(writeBytes(path(QStringLiteral("small.txt")), "needle in a small file\r\n"));
    const QByteArray bytes = QByteArray("large\r\n").repeated(400000) + "needle\r\n";
    open(QStringLiteral("notes.txt"), bytes);
    findByKeys(QStringLiteral("needle"));
    m_panel->openDocument(path(QStringLiteral("small.txt")));
    m_panel->openWork().waitForIdle();
    // The new document has a "needle" of its own at 0 to 6, so a selection end of 0 shows that it
    // wasn't searched again. The old match, far beyond the end of these 24 bytes, would have left
    // the end above 0 as well.
    QCOMPARE(boxBytes(), QByteArray("needle in a small file\r\n"));
    QCOMPARE(selectionEnd(), qint64(0));
}

// Creates a QApplication, which the widgets need, and runs the tests. The class is declared in a
// source file and not a header, so the moc output has to be included after it.
QTEST_MAIN(TestEditorKeys)
#include "test_editorkeys.moc"
