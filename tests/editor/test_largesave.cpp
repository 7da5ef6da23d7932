// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editingbox.h"
#include "editor/editorpanel.h"
#include "fakes.h"
#include "lists/lists.h"
#include "platform/filesaving.h"
#include "platform/longwork.h"
#include "platform/workcontrol.h"
#include "scripteddialogs.h"
#include "testhelpers.h"

#include <atomic>
#include <memory>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QDir>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <unistd.h>

Q_DECLARE_METATYPE(platform::QuestionAnswer)
Q_DECLARE_METATYPE(platform::SaveAnswer)

// Save Changes and Save of documents too large to be saved at once: off the window's thread,
// from the box's own text, with the box and the commands that would clash held meanwhile;
// Cancel leaves the file and the box as they were, and closing waits for the save. Here every
// document of more than a few bytes counts as large.
class TestLargeSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void largeSave_runsOffTheWindowsThreadWithTheBoxHeld();
    void cancelledSave_leavesTheFileAndTheBoxAsTheyWere_data();
    void cancelledSave_leavesTheFileAndTheBoxAsTheyWere();
    void failedSave_tellsWhyAndKeepsTheText();
    void largeSave_writesWhatASaveAtOnceWrites_data();
    void largeSave_writesWhatASaveAtOnceWrites();
    void eightBitDocument_isAskedAboutCharactersItCantHoldBeforeAnythingIsWritten_data();
    void eightBitDocument_isAskedAboutCharactersItCantHoldBeforeAnythingIsWritten();
    void closingWhileASaveRuns_waitsForIt_data();
    void closingWhileASaveRuns_waitsForIt();
    void savingOnTheWayOut_waitsForTheSave();

private:
    template <typename Widget> Widget* control(const char* name) const
    {
        Widget* widget = m_panel->findChild<Widget*>(QLatin1String(name));
        if (widget == nullptr)
            qFatal("no control %s", name);
        return widget;
    }
    editor::EditingBox* text1() const { return control<editor::EditingBox>("Text1"); }
    void click(const char* name) const
    {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Writes the file, picks it and opens it, waiting for the open's end.
    void openDocument(const QString& name, const QByteArray& bytes) const;
    void typeAtTheEnd(const QString& text) const
    {
        text1()->setFocus();
        text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        typeText(text1(), text);
    }
    void saveAs(const QString& name) const
    {
        click("Command4");
        control<QLineEdit>("Text3")->setText(m_dir->path());
        control<QLineEdit>("Text2")->setText(name);
        click("Command5");
    }
    // The saves that follow wait before each piece until released or cancelled; the thread
    // they ran on is kept.
    void holdSaves();
    // Until no save runs, the saves that a save's end starts included.
    void waitForTheSaves() const
    {
        while (m_panel->openWork().running())
            m_panel->openWork().waitForIdle();
    }
    QProgressDialog* progressBox() const
    {
        return m_panel->findChild<QProgressDialog*>(QStringLiteral("progress"));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_state;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    CountingBeeper m_beeper;
    std::unique_ptr<EditorPanel> m_panel;
    std::shared_ptr<std::atomic<bool>> m_release;
    std::shared_ptr<std::atomic<QThread*>> m_saveThread;
};

void TestLargeSave::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_state = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_state->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_panel = std::make_unique<EditorPanel>(*m_dialogs, m_beeper);
    m_panel->useRecoveryFolder(m_state->path());
    m_panel->setSavedAtOnceLimit(8);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QVERIFY(control<lists::DirList>("Dir1")->setPath(m_dir->path()));
    m_release = std::make_shared<std::atomic<bool>>(false);
    m_saveThread = std::make_shared<std::atomic<QThread*>>(nullptr);
}

void TestLargeSave::cleanup()
{
    if (m_release)
        m_release->store(true);
    if (m_dialogs)
        QVERIFY2(m_dialogs->allAnswered(), "a scripted answer was left over");
    m_panel.reset();
    m_dialogs.reset();
    m_state.reset();
    m_dir.reset();
}

void TestLargeSave::openDocument(const QString& name, const QByteArray& bytes) const
{
    QVERIFY(writeBytes(path(name), bytes));
    auto* files = control<lists::FileList>("File1");
    files->refresh();
    clickFile(files, name);
    click("Command2");
    while (m_panel->openWork().running())
        m_panel->openWork().waitForIdle();
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestLargeSave::holdSaves()
{
    m_panel->setSavePacer(
        [release = m_release, thread = m_saveThread](const platform::WorkControl& control) {
            *thread = QThread::currentThread();
            while (!release->load() && !control.cancelled())
                QThread::yieldCurrentThread();
        });
}

// Nothing can change the text while the save reads it, not even a screen reader; the commands
// that don't touch the text go on working.
void TestLargeSave::largeSave_runsOffTheWindowsThreadWithTheBoxHeld()
{
    openDocument(QStringLiteral("doc.txt"), "old text\r\n");
    typeAtTheEnd(QStringLiteral("new"));
    holdSaves();
    click("Command9");

    QTRY_VERIFY(m_saveThread->load() != nullptr);
    QVERIFY(m_saveThread->load() != QThread::currentThread());
    QVERIFY(m_panel->openWork().running());
    for (const char* name : {"Command2", "Command3", "Command4", "Command5", "Command9", "Text1"})
        QVERIFY2(!control<QWidget>(name)->isEnabled(), name);
    QVERIFY(control<QWidget>("Command10")->isEnabled());
    QVERIFY(text1()->isReadOnly());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text1());
    QVERIFY(accessible && accessible->editableTextInterface());
    accessible->editableTextInterface()->insertText(0, QStringLiteral("sneaked in "));
    QCOMPARE(text1()->bytes().toByteArray(), QByteArray("old text\r\nnew"));
    QCOMPARE(readBytes(path(QStringLiteral("doc.txt"))), QByteArray("old text\r\n"));
    click("Command10");

    m_release->store(true);
    waitForTheSaves();
    QCOMPARE(readBytes(path(QStringLiteral("doc.txt"))), QByteArray("old text\r\nnew\r\n"));
    QVERIFY(!text1()->isModified());
    QVERIFY(control<QWidget>("Command9")->isHidden());
    QVERIFY(text1()->isEnabled() && !text1()->isReadOnly());
    QVERIFY(control<QWidget>("Command2")->isEnabled());
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(text1()->look().bold);
}

void TestLargeSave::cancelledSave_leavesTheFileAndTheBoxAsTheyWere_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("Save Changes") << "Save Changes"
                                  << "doc.txt" << false;
    QTest::newRow("Save Changes, written in place") << "Save Changes"
                                                    << "doc.txt" << true;
    QTest::newRow("Save over another file") << "Save"
                                            << "other.txt" << false;
    QTest::newRow("Save as a new file") << "Save"
                                        << "new.txt" << false;
}

void TestLargeSave::cancelledSave_leavesTheFileAndTheBoxAsTheyWere()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(bool, hardLinked);
    QVERIFY(writeBytes(path(QStringLiteral("other.txt")), "other\r\n"));
    QVERIFY(writeBytes(path(QStringLiteral("doc.txt")), "old text\r\n"));
    if (hardLinked)
        QVERIFY(::link(QFile::encodeName(path(QStringLiteral("doc.txt"))).constData(),
                       QFile::encodeName(path(QStringLiteral("link.txt"))).constData()) == 0);
    openDocument(QStringLiteral("doc.txt"), "old text\r\n");
    typeAtTheEnd(QStringLiteral("kept"));
    const QStringList namesBefore = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    const std::optional<platform::FileState> before = platform::fileStateOf(path(target));
    const bool shownBefore = !control<QWidget>("Command9")->isHidden();
    holdSaves();
    if (command == QLatin1String("Save Changes")) {
        click("Command9");
    } else {
        if (before)
            m_dialogs->answerQuestion(platform::QuestionAnswer::Yes);
        saveAs(target);
    }
    QVERIFY(m_panel->openWork().running());

    m_panel->openWork().cancel();
    waitForTheSaves();

    QCOMPARE(platform::fileStateOf(path(target)), before);
    if (before)
        QCOMPARE(readBytes(path(target)), target == QLatin1String("doc.txt")
                                              ? QByteArray("old text\r\n")
                                              : QByteArray("other\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), namesBefore);
    QCOMPARE(text1()->bytes().toByteArray(), QByteArray("old text\r\nkept"));
    QVERIFY(text1()->isModified());
    QVERIFY(text1()->isEnabled() && !text1()->isReadOnly());
    QCOMPARE(!control<QWidget>("Command9")->isHidden(),
             command == QLatin1String("Save") || shownBefore);
    QVERIFY(m_dialogs->messages().isEmpty());

    // The document is as it was: saved again, it goes where it went before, unasked.
    m_release->store(true);
    click("Command9");
    waitForTheSaves();
    QCOMPARE(readBytes(path(QStringLiteral("doc.txt"))), QByteArray("old text\r\nkept\r\n"));
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(m_dialogs->questions().size() <= 1);
}

// A file that can't be written whole (here, past the process's file size limit): the system's
// reason is told, the old file stays, and the text stays unsaved.
void TestLargeSave::failedSave_tellsWhyAndKeepsTheText()
{
    const QByteArray text = QByteArray("a line of the document\r\n").repeated(2000);
    openDocument(QStringLiteral("doc.txt"), text);
    typeAtTheEnd(QStringLiteral("more"));
    {
        const FileSizeLimit limit(text.size());
        click("Command9");
        waitForTheSaves();
    }
    QCOMPARE(m_dialogs->failures().size(), 1);
    QVERIFY2(m_dialogs->failures().first().reason.contains(QStringLiteral("too large")),
             qPrintable(m_dialogs->failures().first().reason));
    QCOMPARE(readBytes(path(QStringLiteral("doc.txt"))), text);
    QVERIFY(text1()->isModified());
    QVERIFY(!control<QWidget>("Command9")->isHidden());
    QVERIFY(text1()->isEnabled() && !text1()->isReadOnly());
}

// Soft line ends of long lines are left out, an 8-bit document's letters are narrowed however
// the pieces cut them, and the box's gap (where it was typed into) is read around: the bytes
// are those that a save at once writes.
void TestLargeSave::largeSave_writesWhatASaveAtOnceWrites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("eightBit");
    QByteArray longLines = QByteArray("a short line\r\n");
    for (int word = 0; word < 4000; ++word)
        longLines += "w\xc3\xa9rd" + QByteArray::number(word) + ' ';
    longLines += "\r\nshort\r\n" + QByteArray(30000, 'x');
    QTest::newRow("long lines") << longLines << false;
    // Over a megabyte, so that the text is written in more than one piece.
    QByteArray eightBit = QByteArray("caf\xe9 cr\xe8me ").repeated(2000) + "\r\n";
    eightBit += QByteArray("na\xefve \xab mot \xbb\r\n").repeated(60000) + "fin";
    QTest::newRow("8-bit, long lines") << eightBit << true;
}

void TestLargeSave::largeSave_writesWhatASaveAtOnceWrites()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, eightBit);
    openDocument(QStringLiteral("doc.txt"), bytes);
    const qint64 held = text1()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QVERIFY2(held > text1()->bytes().size(), "the document has no soft line ends");
    // Typed into the middle, where the gap then is.
    text1()->setFocus();
    text1()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(held / 2));
    typeText(text1(), QStringLiteral("typed"));
    // The file ended without a line end, and so does the text saved.
    const QByteArray box = text1()->bytes().toByteArray();
    const QByteArray expected = eightBit ? QString::fromUtf8(box).toLatin1() : box;

    m_panel->setSavedAtOnceLimit(std::numeric_limits<qint64>::max());
    saveAs(QStringLiteral("at once.txt"));
    QVERIFY(!m_panel->openWork().running());
    m_panel->setSavedAtOnceLimit(8);
    saveAs(QStringLiteral("in pieces.txt"));
    QVERIFY(m_panel->openWork().running());
    waitForTheSaves();

    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(readBytes(path(QStringLiteral("at once.txt"))), expected);
    QCOMPARE(readBytes(path(QStringLiteral("in pieces.txt"))), expected);
}

void TestLargeSave::eightBitDocument_isAskedAboutCharactersItCantHoldBeforeAnythingIsWritten_data()
{
    QTest::addColumn<platform::QuestionAnswer>("answer");
    QTest::newRow("UTF-8 instead") << platform::QuestionAnswer::Yes;
    QTest::newRow("nothing saved") << platform::QuestionAnswer::No;
}

void TestLargeSave::eightBitDocument_isAskedAboutCharactersItCantHoldBeforeAnythingIsWritten()
{
    QFETCH(platform::QuestionAnswer, answer);
    const QByteArray bytes = QByteArray("caf\xe9 cr\xe8me\r\n").repeated(1000);
    openDocument(QStringLiteral("doc.txt"), bytes);
    typeAtTheEnd(QStringLiteral("5 \u20ac \u6f22"));
    const std::optional<platform::FileState> before =
        platform::fileStateOf(path(QStringLiteral("doc.txt")));
    m_dialogs->answerQuestion(answer);
    click("Command9");
    QVERIFY(m_panel->openWork().running());
    waitForTheSaves();

    QCOMPARE(m_dialogs->questions().size(), 1);
    QVERIFY(m_dialogs->questions().first().text.contains(QStringLiteral("\u20ac \u6f22")));
    const bool yes = answer == platform::QuestionAnswer::Yes;
    if (yes) {
        QCOMPARE(readBytes(path(QStringLiteral("doc.txt"))),
                 text1()->bytes().toByteArray() + "\r\n");
    } else {
        QCOMPARE(platform::fileStateOf(path(QStringLiteral("doc.txt"))), before);
        QCOMPARE(readBytes(path(QStringLiteral("doc.txt"))), bytes);
    }
    QCOMPARE(text1()->isModified(), !yes);
    QCOMPARE(control<QWidget>("Command9")->isHidden(), yes);
    QVERIFY(m_dialogs->messages().isEmpty());
}

// Closing the window, logging out or opening another document while a save runs waits for
// the save, the window painting and the progress box shown, modal, at once: saved, the text
// goes without a question; called off in the box, the question comes as for any unsaved text.
void TestLargeSave::closingWhileASaveRuns_waitsForIt_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<platform::SaveAnswer>("answer");
    QTest::addColumn<bool>("textMayGo");
    QTest::newRow("the save ends") << false << platform::SaveAnswer::Cancel << true;
    QTest::newRow("called off, then Don't Save") << true << platform::SaveAnswer::DontSave << true;
    QTest::newRow("called off, then Cancel") << true << platform::SaveAnswer::Cancel << false;
}

void TestLargeSave::closingWhileASaveRuns_waitsForIt()
{
    QFETCH(bool, cancel);
    QFETCH(platform::SaveAnswer, answer);
    QFETCH(bool, textMayGo);
    openDocument(QStringLiteral("doc.txt"), "old text\r\n");
    typeAtTheEnd(QStringLiteral("new"));
    holdSaves();
    click("Command9");
    QVERIFY(m_panel->openWork().running());
    if (cancel)
        m_dialogs->answerSaveQuestion(answer);
    Qt::WindowModality modality = Qt::NonModal;
    QTimer::singleShot(0, m_panel.get(), [&] {
        QProgressDialog* box = progressBox();
        QVERIFY(box && box->isVisible());
        modality = box->windowModality();
        if (cancel)
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("progressCancel")),
                              Qt::LeftButton);
        else
            m_release->store(true);
    });

    QCOMPARE(m_panel->settleUnsavedChanges(), textMayGo);

    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(m_dialogs->saveQuestions().size(), cancel ? 1 : 0);
    QCOMPARE(readBytes(path(QStringLiteral("doc.txt"))),
             cancel ? QByteArray("old text\r\n") : QByteArray("old text\r\nnew\r\n"));
    QCOMPARE(text1()->bytes().toByteArray(), QByteArray("old text\r\nnew"));
    QCOMPARE(text1()->isModified(), cancel && !textMayGo);
    QVERIFY(!m_panel->openWork().running());
}

// Save chosen in the question before the text goes: the large document is saved off the
// window's thread, and the text may go once it is.
void TestLargeSave::savingOnTheWayOut_waitsForTheSave()
{
    openDocument(QStringLiteral("doc.txt"), "old text\r\n");
    typeAtTheEnd(QStringLiteral("new"));
    holdSaves();
    m_release->store(true);
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::Save);

    QVERIFY(m_panel->settleUnsavedChanges());

    QVERIFY(m_saveThread->load() != nullptr);
    QVERIFY(m_saveThread->load() != QThread::currentThread());
    QCOMPARE(readBytes(path(QStringLiteral("doc.txt"))), QByteArray("old text\r\nnew\r\n"));
    QVERIFY(!text1()->isModified());
    QVERIFY(!m_panel->openWork().running());
}

QTEST_MAIN(TestLargeSave)
#include "test_largesave.moc"
