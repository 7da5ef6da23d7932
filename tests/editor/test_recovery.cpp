// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editingbox.h"
#include "editor/editorpanel.h"
#include "editor/recovery.h"
#include "fakes.h"
#include "lists/lists.h"
#include "platform/filenames.h"
#include "platform/regularfile.h"
#include "scripteddialogs.h"
#include "smallvolume.h"
#include "testhelpers.h"

#include <csignal>
#include <cstring>
#include <memory>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(platform::QuestionAnswer)
Q_DECLARE_METATYPE(editor::RecoveryCopy)

// The recovery copy of unsaved text: kept while the text is in no file, gone once it is saved or
// given up, and offered at the next start after the program was killed. The program that is
// killed is this test program itself, started again with --leave-copy.
namespace {

constexpr char leaveCopyOption[] = "--leave-copy";
// What the started program does after its copy is on the disk: nothing more, or save the text
// (its copy goes), before it is killed; or it only takes a lock of a copy and is killed.
constexpr char thenKilled[] = "killed";
constexpr char thenSavedAndKilled[] = "saved";
constexpr char lockOnly[] = "lock";

editor::RecoveryTiming quickly()
{
    return {std::chrono::milliseconds(1), std::chrono::milliseconds(1)};
}

QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files | QDir::Hidden);
}

QStringList locksIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden);
}

// A copy kept by a program that still runs: a store of this very program.
void keepWhileRunning(editor::RecoveryStore& store, const QByteArray& text)
{
    editor::RecoveryCopy copy;
    copy.text = text;
    store.keep(copy);
    store.flush();
}

// In the started program: keeps a copy of the text for the file, waits until it is on the disk,
// and is killed as kill -9 would, after what argv[5] says.
[[noreturn]] void leaveCopyAndDie(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString file = QString::fromLocal8Bit(argv[3]);
    if (std::strcmp(argv[5], lockOnly) == 0) {
        QDir().mkpath(folder);
        QLockFile lock(folder + QStringLiteral("/left.recovery.lock"));
        if (lock.tryLock(0))
            ::raise(SIGKILL);
        std::abort();
    }
    editor::RecoveryStore store(folder);
    editor::RecoveryCopy copy;
    copy.record.filePath = file;
    copy.record.fileState = platform::fileStateOf(file);
    copy.text = QByteArray::fromHex(argv[4]);
    store.keep(copy);
    store.flush();
    if (std::strcmp(argv[5], thenSavedAndKilled) == 0) {
        store.discard();
        store.flush();
    }
    ::raise(SIGKILL);
    std::abort();
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copy_comesBackAsItWasWritten_data();
    void copy_comesBackAsItWasWritten();
    void copyOfAnEarlierVersion_comesBackWidened();
    void copy_refusesWhatIsNotAWholeCopy_data();
    void copy_refusesWhatIsNotAWholeCopy();
    void failedCopy_leavesTheLastWholeCopy_data();
    void failedCopy_leavesTheLastWholeCopy();
    void leftCopies_areThoseOfProgramsThatEnded();
    void leftLocks_ofProgramsThatEnded_areRemoved();
    void savedThenKilled_leavesNoLock();
    void failedWrite_keepsTheLastWholeCopyAndTellsOnce();
    void standardFolder_isInTheUsersStateFolder_data();
    void standardFolder_isInTheUsersStateFolder();

    void unsavedText_isKeptUntilSavedOrGivenUp();
    void typingWithoutAPause_isKeptAtTheLatest();
    void nextStart_offersTheTextBack_data();
    void nextStart_offersTheTextBack();
    void nextStart_offersEveryCopyLeft();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString state() const { return path(QStringLiteral("state")); }
    void leaveCopy(const QString& file, const QByteArray& text,
                   const char* then = thenKilled) const;
    std::unique_ptr<EditorPanel> makePanel(const editor::RecoveryTiming& timing) const;
    QByteArray boxBytes(EditorPanel& panel) const
    {
        return panel.findChild<editor::EditingBox*>(QStringLiteral("Text1"))->bytes().toByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    mutable CountingBeeper m_beeper;
};

void TestRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeBytes(path(QStringLiteral("a.txt")), "alpha\r\n"));
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestRecovery::cleanup()
{
    if (m_dialogs)
        QVERIFY2(m_dialogs->allAnswered(), "a scripted answer was left over");
    m_dialogs.reset();
    m_dir.reset();
}

void TestRecovery::leaveCopy(const QString& file, const QByteArray& text, const char* then) const
{
    const qsizetype before = copiesIn(state()).size();
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(leaveCopyOption), state(), file,
                   QString::fromLatin1(text.toHex()), QString::fromLatin1(then)});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QCOMPARE(copiesIn(state()).size(), before + (std::strcmp(then, thenKilled) == 0 ? 1 : 0));
}

std::unique_ptr<EditorPanel> TestRecovery::makePanel(const editor::RecoveryTiming& timing) const
{
    auto panel = std::make_unique<EditorPanel>(*m_dialogs, m_beeper);
    panel->useRecoveryFolder(state(), timing);
    panel->show();
    if (!QTest::qWaitForWindowExposed(panel.get()))
        qFatal("the panel is not shown");
    panel->findChild<lists::DirList*>(QStringLiteral("Dir1"))->setPath(m_dir->path());
    return panel;
}

void TestRecovery::copy_comesBackAsItWasWritten_data()
{
    QTest::addColumn<editor::RecoveryCopy>("copy");
    editor::RecoveryCopy fresh;
    fresh.text = "typed into a new document";
    QTest::newRow("new document") << fresh;
    editor::RecoveryCopy opened;
    opened.record.filePath = platform::decodeFileName("/tmp/caf\xff.txt");
    opened.record.utf8 = false;
    opened.record.lineEnd = editor::LineEnd::Lf;
    opened.record.endsWithLineEnd = false;
    opened.record.fileState =
        platform::FileState{66306, 1234567, 42, 1767225600123456789, 1767225601987654321};
    opened.text = QByteArray("caf\xc3\xa9\n\0\r\nend", 12);
    QTest::newRow("8-bit file with an exact name") << opened;
}

void TestRecovery::copy_comesBackAsItWasWritten()
{
    QFETCH(editor::RecoveryCopy, copy);
    const QString file = path(QStringLiteral("state/x.recovery"));
    QCOMPARE(editor::writeRecoveryCopy(file, copy), std::nullopt);
    editor::RecoveryCopy read;
    QCOMPARE(editor::readRecoveryCopy(file, read), std::nullopt);
    QCOMPARE(read.record, copy.record);
    QCOMPARE(read.text, copy.text);
    QCOMPARE(QFileInfo(file).permissions() & 0x0077, QFileDevice::Permissions());
}

// Earlier versions kept an 8-bit document's bytes as they were ("box 8-bit").
void TestRecovery::copyOfAnEarlierVersion_comesBackWidened()
{
    const QString file = path(QStringLiteral("old.recovery"));
    QVERIFY(writeBytes(file, "fiveinone recovery copy 1\nfile -\ncharacters 8-bit\nbox 8-bit\n"
                             "line-end crlf\nending yes\nstate -\nbytes 6\n\ncaf\xe9\r\n"));
    editor::RecoveryCopy read;
    QCOMPARE(editor::readRecoveryCopy(file, read), std::nullopt);
    QCOMPARE(read.text, QByteArray("caf\xc3\xa9\r\n"));
    QVERIFY(!read.record.utf8);
}

void TestRecovery::copy_refusesWhatIsNotAWholeCopy_data()
{
    QTest::addColumn<QByteArray>("change"); // what becomes of a whole copy of "twelve bytes"
    QTest::newRow("cut short") << QByteArray("cut");
    QTest::newRow("longer than it says") << QByteArray("longer");
    QTest::newRow("another file") << QByteArray("other");
    QTest::newRow("claims more than the box takes") << QByteArray("huge");
}

void TestRecovery::copy_refusesWhatIsNotAWholeCopy()
{
    QFETCH(QByteArray, change);
    const QString file = path(QStringLiteral("x.recovery"));
    editor::RecoveryCopy copy;
    copy.text = "twelve bytes";
    QCOMPARE(editor::writeRecoveryCopy(file, copy), std::nullopt);
    QByteArray bytes = readBytes(file);
    if (change == "cut")
        bytes.chop(1);
    else if (change == "longer")
        bytes += "!";
    else if (change == "other")
        bytes = "Morning notes\r\n";
    else
        bytes.replace("bytes 12", "bytes 9999999999");
    QVERIFY(writeBytes(file, bytes));
    editor::RecoveryCopy read;
    QVERIFY(editor::readRecoveryCopy(file, read).has_value());
}

void TestRecovery::failedCopy_leavesTheLastWholeCopy_data()
{
    QTest::addColumn<bool>("fullDisk"); // otherwise past the file size limit
    QTest::newRow("file size limit") << false;
    QTest::newRow("full disk") << true;
}

// The system takes the bytes into its cache and refuses them only when they are handed on: the
// copy that could not be written whole never takes the last whole one's place.
void TestRecovery::failedCopy_leavesTheLastWholeCopy()
{
    QFETCH(bool, fullDisk);
    QVERIFY(QDir().mkpath(state()));
    std::unique_ptr<SmallVolume> volume;
    if (fullDisk) {
        volume = std::make_unique<SmallVolume>(state(), "1m");
        if (!volume->mounted())
            QSKIP("no right to mount a volume of the test's own");
    }
    const QString file = state() + QStringLiteral("/x.recovery");
    editor::RecoveryCopy whole;
    whole.text = "the last whole copy";
    QCOMPARE(editor::writeRecoveryCopy(file, whole), std::nullopt);
    editor::RecoveryCopy larger;
    larger.text = QByteArray(qsizetype{2} << 20, 'x');

    platform::Outcome failure;
    {
        std::optional<FileSizeLimit> limited;
        if (!fullDisk)
            limited.emplace(1 << 20);
        failure = editor::writeRecoveryCopy(file, larger);
    }

    QVERIFY(failure.has_value());
    QCOMPARE(failure->reason, platform::systemReason(fullDisk ? ENOSPC : EFBIG));
    editor::RecoveryCopy read;
    QCOMPARE(editor::readRecoveryCopy(file, read), std::nullopt);
    QCOMPARE(read.text, whole.text);
    QCOMPARE(QDir(state()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("x.recovery")});
}

// A copy whose program was killed is left for the next start; one whose program still runs
// (here a second store of this very program) is not.
void TestRecovery::leftCopies_areThoseOfProgramsThatEnded()
{
    leaveCopy(path(QStringLiteral("a.txt")), "alpha\r\nrecovered");
    editor::RecoveryStore running(state());
    keepWhileRunning(running, "still being typed");
    QCOMPARE(copiesIn(state()).size(), 2);

    editor::RecoveryStore starting(state());
    const QStringList left = starting.claimLeftCopies();
    QCOMPARE(left.size(), 1);
    editor::RecoveryCopy read;
    QCOMPARE(editor::readRecoveryCopy(left.first(), read), std::nullopt);
    QCOMPARE(read.text, QByteArray("alpha\r\nrecovered"));
    QCOMPARE(read.record.filePath, path(QStringLiteral("a.txt")));
    // Claimed: a third program starting now finds nothing to offer.
    editor::RecoveryStore third(state());
    QVERIFY(third.claimLeftCopies().isEmpty());
    starting.removeLeftCopy(left.first());
    QCOMPARE(copiesIn(state()).size(), 1);
}

// A lock whose program ended and whose copy is gone is removed at the next start; a live
// program's lock stays.
void TestRecovery::leftLocks_ofProgramsThatEnded_areRemoved()
{
    leaveCopy(path(QStringLiteral("a.txt")), {}, lockOnly);
    QCOMPARE(locksIn(state()), QStringList{QStringLiteral("left.recovery.lock")});
    leaveCopy(path(QStringLiteral("a.txt")), "alpha\r\nleft");
    editor::RecoveryStore running(state());
    keepWhileRunning(running, "being typed");
    const QStringList live = locksIn(state());
    QCOMPARE(live.size(), 3);

    editor::RecoveryStore starting(state());
    QCOMPARE(starting.claimLeftCopies().size(), 1);
    const QStringList left = locksIn(state());
    QCOMPARE(left.size(), 2);
    QVERIFY(!left.contains(QStringLiteral("left.recovery.lock")));
}

// Saved, the text's copy goes, and its lock with it: a program killed then leaves nothing.
void TestRecovery::savedThenKilled_leavesNoLock()
{
    leaveCopy(path(QStringLiteral("a.txt")), "alpha\r\nsaved", thenSavedAndKilled);
    QCOMPARE(QDir(state()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A copy that can't be written whole (here a file size limit: on a full disk the same) keeps
// the last whole copy on the disk and is told of once, however often the typing pauses; once a
// copy is written again, the next failure is told again.
void TestRecovery::failedWrite_keepsTheLastWholeCopyAndTellsOnce()
{
    const std::unique_ptr<EditorPanel> panel = makePanel(quickly());
    auto* text = panel->findChild<editor::EditingBox*>(QStringLiteral("Text1"));
    text->setFocus();
    typeText(text, QStringLiteral("kept"));
    const auto copyHolds = [this](const QByteArray& expected) {
        const QStringList copies = copiesIn(state());
        editor::RecoveryCopy copy;
        return copies.size() == 1 &&
               !editor::readRecoveryCopy(state() + QLatin1Char('/') + copies.first(), copy) &&
               copy.text == expected;
    };
    QTRY_VERIFY(copyHolds("kept"));
    {
        // Smaller than the copy that the typing below makes.
        const FileSizeLimit limit(1000);
        const QByteArray more(2000, 'x');
        text->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(more.size()),
                            more.constData());
        QTRY_COMPARE(m_dialogs->failures().size(), 1);
        const platform::Failure& told = m_dialogs->failures().first();
        QCOMPARE(told.paths, QStringList{state()});
        QVERIFY2(told.reason.contains(QStringLiteral("too large"), Qt::CaseInsensitive),
                 qPrintable(told.reason));
        QVERIFY(copyHolds("kept"));
        for (int pause = 0; pause < 3; ++pause) {
            typeText(text, QStringLiteral("y"));
            panel->keepRecoveryCopyNow();
            QCoreApplication::processEvents();
        }
        QCOMPARE(m_dialogs->failures().size(), 1);
        QVERIFY(copyHolds("kept"));
    }
    typeText(text, QStringLiteral("z"));
    QTRY_VERIFY(copyHolds(text->bytes().toByteArray()));
    {
        const FileSizeLimit limit(1000);
        typeText(text, QStringLiteral("!"));
        QTRY_COMPARE(m_dialogs->failures().size(), 2);
    }
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::DontSave);
    QVERIFY(panel->settleUnsavedChanges());
}

void TestRecovery::standardFolder_isInTheUsersStateFolder_data()
{
    QTest::addColumn<QByteArray>("stateHome"); // XDG_STATE_HOME; "unset" for none
    QTest::addColumn<QString>("folder");       // "~" stands for the home folder

    const QString standard = QStringLiteral("~/.local/state/fiveinone/recovery");
    QTest::newRow("state home set")
        << QByteArray("/srv/state") << QStringLiteral("/srv/state/fiveinone/recovery");
    // ~/.local/state where the variable is unset, empty or relative: a relative one is
    // ignored, as other desktop programs do.
    QTest::newRow("state home unset") << QByteArray("unset") << standard;
    QTest::newRow("state home empty") << QByteArray() << standard;
    QTest::newRow("state home relative") << QByteArray("state") << standard;
}

void TestRecovery::standardFolder_isInTheUsersStateFolder()
{
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, folder);
    const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    const auto restore = qScopeGuard([wasSet, before] {
        if (wasSet)
            qputenv("XDG_STATE_HOME", before);
        else
            qunsetenv("XDG_STATE_HOME");
    });
    if (stateHome == "unset")
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", stateHome);
    if (folder.startsWith(QLatin1Char('~')))
        folder.replace(0, 1, QDir::homePath());
    QCOMPARE(editor::standardRecoveryFolder(), folder);
}

void TestRecovery::unsavedText_isKeptUntilSavedOrGivenUp()
{
    const std::unique_ptr<EditorPanel> panel = makePanel(quickly());
    auto* files = panel->findChild<lists::FileList*>(QStringLiteral("File1"));
    auto* text = panel->findChild<editor::EditingBox*>(QStringLiteral("Text1"));
    clickFile(files, QStringLiteral("a.txt"));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    QVERIFY(copiesIn(state()).isEmpty());

    text->setFocus();
    text->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    typeText(text, QStringLiteral("typed"));
    QTRY_COMPARE(copiesIn(state()).size(), 1);
    editor::RecoveryCopy copy;
    const QString copyPath = state() + QLatin1Char('/') + copiesIn(state()).first();
    QTRY_VERIFY(!editor::readRecoveryCopy(copyPath, copy) &&
                copy.text == QByteArray("alpha\r\ntyped"));
    QCOMPARE(copy.record.filePath, path(QStringLiteral("a.txt")));

    // Saved: gone. Typed again: back. Undone to the saved text: gone.
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("Command9")), Qt::LeftButton);
    QTRY_VERIFY(copiesIn(state()).isEmpty());
    typeText(text, QStringLiteral("!"));
    QTRY_COMPARE(copiesIn(state()).size(), 1);
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(copiesIn(state()).isEmpty());

    // Given up: gone.
    typeText(text, QStringLiteral("?"));
    QTRY_COMPARE(copiesIn(state()).size(), 1);
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::DontSave);
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    QTRY_VERIFY(copiesIn(state()).isEmpty());
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), QByteArray("alpha\r\ntyped\r\n"));
}

// A pause of an hour never comes; the copy is written at the latest all the same.
void TestRecovery::typingWithoutAPause_isKeptAtTheLatest()
{
    const std::unique_ptr<EditorPanel> panel =
        makePanel({std::chrono::hours(1), std::chrono::milliseconds(1)});
    auto* text = panel->findChild<editor::EditingBox*>(QStringLiteral("Text1"));
    text->setFocus();
    typeText(text, QStringLiteral("never paused"));
    QTRY_COMPARE(copiesIn(state()).size(), 1);
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::DontSave);
    QVERIFY(panel->settleUnsavedChanges());
    QTRY_VERIFY(copiesIn(state()).isEmpty());
}

void TestRecovery::nextStart_offersTheTextBack_data()
{
    QTest::addColumn<platform::QuestionAnswer>("answer");
    QTest::newRow("brought back") << platform::QuestionAnswer::Yes;
    QTest::newRow("turned down") << platform::QuestionAnswer::No;
}

void TestRecovery::nextStart_offersTheTextBack()
{
    QFETCH(platform::QuestionAnswer, answer);
    const QString file = path(QStringLiteral("a.txt"));
    leaveCopy(file, "alpha\r\nrecovered");
    const QString left = copiesIn(state()).first();

    const std::unique_ptr<EditorPanel> panel =
        makePanel({std::chrono::hours(1), std::chrono::hours(1)});
    m_dialogs->answerQuestion(answer);
    panel->offerRecoveredText();
    QCOMPARE(m_dialogs->questions().size(), 1);
    const ScriptedDialogs::Question& asked = m_dialogs->questions().first();
    QVERIFY2(asked.text.contains(QDir::toNativeSeparators(file)), qPrintable(asked.text));
    QCOMPARE(asked.defaultAnswer, platform::QuestionAnswer::Yes);
    QVERIFY(!copiesIn(state()).contains(left));

    auto* saveChanges = panel->findChild<QPushButton*>(QStringLiteral("Command9"));
    if (answer == platform::QuestionAnswer::No) {
        QVERIFY(boxBytes(*panel).isEmpty());
        QVERIFY(copiesIn(state()).isEmpty());
        QVERIFY(panel->settleUnsavedChanges());
        return;
    }
    QCOMPARE(boxBytes(*panel), QByteArray("alpha\r\nrecovered"));
    // Back in the editor, the text has a copy of this program's own, and is still unsaved.
    QCOMPARE(copiesIn(state()).size(), 1);
    QVERIFY(!saveChanges->isHidden());
    QTest::mouseClick(saveChanges, Qt::LeftButton);
    QCOMPARE(readBytes(file), QByteArray("alpha\r\nrecovered\r\n"));
    QTRY_VERIFY(copiesIn(state()).isEmpty());
    QVERIFY(panel->settleUnsavedChanges());
    // Nothing more is offered.
    panel->offerRecoveredText();
    QCOMPARE(m_dialogs->questions().size(), 1);
}

// Two programs killed, each with unsaved text: the next start offers both, one after the
// other, newest first; taking the second asks first about the first one's text in the box.
void TestRecovery::nextStart_offersEveryCopyLeft()
{
    QVERIFY(writeBytes(path(QStringLiteral("b.txt")), "bravo\r\n"));
    leaveCopy(path(QStringLiteral("a.txt")), "alpha\r\nfirst");
    // Copies are offered newest first, by the time they were written: this one an hour ago.
    const QString older = state() + QLatin1Char('/') + copiesIn(state()).first();
    QFile copy(older);
    QVERIFY(copy.open(QIODevice::ReadWrite));
    QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    copy.close();
    leaveCopy(path(QStringLiteral("b.txt")), "bravo\r\nsecond");

    const std::unique_ptr<EditorPanel> panel =
        makePanel({std::chrono::hours(1), std::chrono::hours(1)});
    m_dialogs->answerQuestion(platform::QuestionAnswer::Yes);
    m_dialogs->answerQuestion(platform::QuestionAnswer::Yes);
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::Save);
    panel->offerRecoveredText();
    QCOMPARE(m_dialogs->questions().size(), 2);
    QVERIFY(m_dialogs->questions().at(0).text.contains(path(QStringLiteral("b.txt"))));
    QVERIFY(m_dialogs->questions().at(1).text.contains(path(QStringLiteral("a.txt"))));
    QCOMPARE(m_dialogs->saveQuestions().size(), 1);
    QVERIFY(m_dialogs->saveQuestions().first().contains(path(QStringLiteral("b.txt"))));
    QCOMPARE(readBytes(path(QStringLiteral("b.txt"))), QByteArray("bravo\r\nsecond\r\n"));
    QCOMPARE(boxBytes(*panel), QByteArray("alpha\r\nfirst"));
    // Only the copy of the text in the box is left: this program's own.
    QCOMPARE(copiesIn(state()).size(), 1);
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::DontSave);
    QVERIFY(panel->settleUnsavedChanges());
}

int main(int argc, char* argv[])
{
    if (argc == 6 && std::strcmp(argv[1], leaveCopyOption) == 0)
        leaveCopyAndDie(argc, argv);
    QApplication application(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recovery.moc"
