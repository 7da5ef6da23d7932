// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/documentfile.h"
#include "editor/editingbox.h"
#include "editor/editorpanel.h"
#include "fakes.h"
#include "heldreads.h"
#include "lists/lists.h"
#include "platform/filenames.h"
#include "platform/fonts.h"
#include "platform/longwork.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "scripteddialogs.h"
#include "testhelpers.h"
#include "unprivileged.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using editor::EditorLook;

Q_DECLARE_METATYPE(platform::QuestionAnswer)
Q_DECLARE_METATYPE(platform::SaveAnswer)

namespace {

constexpr unsigned long strikeoutIndicator = QsciScintillaBase::INDIC_CONTAINER;

} // namespace

class TestEditorPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frame_hasItsCaptionPlaceAndFont();
    void controls_standInTheirPlacesAndStartState_data();
    void controls_standInTheirPlacesAndStartState();
    void styleButtons_showTheirStyle_data();
    void styleButtons_showTheirStyle();
    void editingBox_isAPlainTextBox();
    void tabOrder_followsThePanel();

    void startUp_fillsTheDocumentPathWithTheOpenFolder();
    void folderChange_showsTheFolderWithOneSeparator_data();
    void folderChange_showsTheFolderWithOneSeparator();
    void fileClick_showsTheFullPath_data();
    void fileClick_showsTheFullPath();
    void typingIntoTheDocumentPath_undoesItself();
    void driveChange_rebuildsThePathFromTheSelection();
    void pattern_filtersTheFilesAtEveryKeystroke();
    void folderChange_whileItsFilesAreRead_fillsThePathBoxesAtOnce();
    void openDocument_whileItsFolderIsRead_opensIt();
    void saveFolder_followsTheFoldersOnlyOnceShown_data();
    void saveFolder_followsTheFoldersOnlyOnceShown();
    void saveFolder_aDoubledSeparatorAfterTheRootIsTakenBack_data();
    void saveFolder_aDoubledSeparatorAfterTheRootIsTakenBack();

    void savingRow_flagsFollowTheCommands_data();
    void savingRow_flagsFollowTheCommands();
    void fileList_enterOrDoubleClick_opensTheFile_data();
    void fileList_enterOrDoubleClick_opensTheFile();
    void openThenSaveChanges_givesBackTheSameBytes_data();
    void openThenSaveChanges_givesBackTheSameBytes();
    void typedEnter_followsTheDocumentsLineEnds_data();
    void typedEnter_followsTheDocumentsLineEnds();
    void saveChanges_writesOnlyTheDocumentsOwnFile();
    void saveChanges_withoutAFile_writesNothing();
    void failedOpen_keepsTheTextAndTellsWhy_data();
    void failedOpen_keepsTheTextAndTellsWhy();
    void failedSave_tellsWhyAndWritesNothing_data();
    void failedSave_tellsWhyAndWritesNothing();
    void failedSaveChanges_keepsTheButton();
    void save_refusesPlaceholdersAndEmptyBoxes_data();
    void save_refusesPlaceholdersAndEmptyBoxes();
    void save_putsTheFileInsideTheFolderAndListsIt_data();
    void save_putsTheFileInsideTheFolderAndListsIt();

    void unsavedText_isAskedAboutBeforeItGoes_data();
    void unsavedText_isAskedAboutBeforeItGoes();
    void nothingUnsaved_asksNothing_data();
    void nothingUnsaved_asksNothing();
    void saveChanges_asksBeforeWritingOverAnotherProgramsChanges_data();
    void saveChanges_asksBeforeWritingOverAnotherProgramsChanges();
    void save_asksBeforeReplacingAFile_data();
    void save_asksBeforeReplacingAFile();
    void save_ontoTheDocumentsOwnFile_asksNothing();
    void eightBitDocument_keepsCharactersItCantHold_data();
    void eightBitDocument_keepsCharactersItCantHold();
    void eightBitDocument_keepsPastedCharactersItCantHold();
    void save_refusesDevices_data();
    void save_refusesDevices();
    void open_refusesANamedPipeWithoutWaiting();
    void open_readsAFileOfProcToItsEnd();
    void exactNames_openAndSaveOnlyTheFileNamed();
    void saveChanges_inAFolderThatTakesNoNewFiles_writesInPlace();
    void save_refusesADocumentThatCouldNotBeOpenedAgain();

    void styleButtons_turnTheirStyleOn_data();
    void styleButtons_turnTheirStyleOn();
    void fontColour_takesOnlyAPaletteIndex_data();
    void fontColour_takesOnlyAPaletteIndex();
    void fontSize_takesOnlyAPositiveNumber_data();
    void fontSize_takesOnlyAPositiveNumber();
    void fontFace_keepsTheStyles_data();
    void fontFace_keepsTheStyles();
    void normal_resetsEverything();
    void strikeout_coversTextTypedAndOpenedLater();
    void strikeout_coversTextTypedIntoALargeDocument();
    void look_survivesAFontChangeOfTheBox();
    void largeOpen_runsOffTheWindowsThreadWithTheClashingCommandsDisabled();
    void cancelledOpen_leavesTheBoxAsItWas();
    void smallOpen_duringALargeOne_replacesIt();
    void largeOpen_ofAFileThatGrows_readsItToItsEnd();
    void closingDuringAnOpen_endsItCleanly();

private:
    template <typename Widget> Widget* control(const QString& name) const
    {
        Widget* widget = m_panel->findChild<Widget*>(name);
        if (widget == nullptr)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(QLatin1String(name)); }
    QPushButton* button(const char* name) const
    {
        return control<QPushButton>(QLatin1String(name));
    }
    editor::EditingBox* text1() const
    {
        return control<editor::EditingBox>(QStringLiteral("Text1"));
    }
    lists::DirList* folders() const { return control<lists::DirList>(QStringLiteral("Dir1")); }
    lists::FileList* files() const { return control<lists::FileList>(QStringLiteral("File1")); }
    QString documentPath() const { return box("Text4")->text(); }
    QByteArray boxBytes() const { return text1()->bytes().toByteArray(); }

    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    void replaceText(const char* name, const QString& text) const
    {
        box(name)->clear();
        typeText(box(name), text);
    }
    void clickFile(const QString& name) const { ::clickFile(files(), name); }
    QStringList fileRows() const { return rowTexts(files()); }
    void openFile(const QString& name) const;
    // A reading started again from the file's start is a job of its own.
    void clickOpen() const
    {
        click("Command2");
        while (m_panel->openWork().running())
            m_panel->openWork().waitForIdle();
    }
    // A document of several pieces, picked in the file list.
    QByteArray pickLargeDocument() const;
    // Holds the panel's next open before each piece until `release` is set or the open is
    // cancelled; counts the pieces that got past.
    void holdOpens(std::shared_ptr<std::atomic<bool>> release,
                   std::shared_ptr<std::atomic<int>> pieces) const;
    void verifyFailureShown(const QString& failedPath) const;
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString folderPath(const QString& name) const
    {
        return platform::joinPath(path(name), QString());
    }
    void typeAtTheEnd(const QString& text) const
    {
        text1()->setFocus();
        text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        typeText(text1(), text);
    }
    void saveAs(const QString& folder, const QString& name) const
    {
        click("Command4");
        box("Text3")->setText(folder);
        box("Text2")->setText(name);
        click("Command5");
    }
    void verifyAsked(const QString& start, platform::QuestionAnswer defaultAnswer) const;
    QString deviceFolder() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_state;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    CountingBeeper m_beeper;
    std::unique_ptr<EditorPanel> m_panel;
};

// Each case opens the panel on a fresh folder holding a.txt, b.txt, "-x ü.txt", notes.md and
// the empty folder "sub".
void TestEditorPanel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeBytes(path(QStringLiteral("a.txt")), "alpha\r\n"));
    QVERIFY(writeBytes(path(QStringLiteral("b.txt")), "bravo\r\n"));
    QVERIFY(writeBytes(path(QStringLiteral("-x ü.txt")), "dash\r\n"));
    QVERIFY(writeBytes(path(QStringLiteral("notes.md")), "# notes\n"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));

    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_panel = std::make_unique<EditorPanel>(*m_dialogs, m_beeper);
    // Apart from the case's folder, whose entries the cases compare.
    m_state = std::make_unique<QTemporaryDir>();
    QVERIFY(m_state->isValid());
    m_panel->useRecoveryFolder(m_state->path());
    m_panel->fillDocumentPath();
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QVERIFY(folders()->setPath(m_dir->path()));
    QCOMPARE(files()->path(), m_dir->path());
}

void TestEditorPanel::cleanup()
{
    if (m_dialogs)
        QVERIFY2(m_dialogs->allAnswered(), "a scripted answer was left over");
    m_panel.reset();
    m_dialogs.reset();
    m_state.reset();
    m_dir.reset();
}

void TestEditorPanel::openFile(const QString& name) const
{
    clickFile(name);
    QCOMPARE(documentPath(), path(name));
    clickOpen();
}

QByteArray TestEditorPanel::pickLargeDocument() const
{
    const QByteArray bytes =
        QByteArray("large \xc3\xa9\r\n").repeated(editor::DocumentFileReader::pieceBytes / 5);
    if (!writeBytes(path(QStringLiteral("large.txt")), bytes))
        qFatal("can't write large.txt");
    files()->refresh();
    clickFile(QStringLiteral("large.txt"));
    return bytes;
}

void TestEditorPanel::holdOpens(std::shared_ptr<std::atomic<bool>> release,
                                std::shared_ptr<std::atomic<int>> pieces) const
{
    m_panel->setOpenPacer([release, pieces](const platform::WorkControl& control) {
        while (!release->load() && !control.cancelled())
            QThread::yieldCurrentThread();
        ++*pieces;
    });
}

// The last Yes/No question asked began with the text and had this default.
void TestEditorPanel::verifyAsked(const QString& start,
                                  platform::QuestionAnswer defaultAnswer) const
{
    QVERIFY(!m_dialogs->questions().isEmpty());
    const ScriptedDialogs::Question& asked = m_dialogs->questions().last();
    QVERIFY2(asked.text.startsWith(start), qPrintable(asked.text));
    QCOMPARE(asked.defaultAnswer, defaultAnswer);
}

// A folder holding a null device named "null". Root could replace any device, so it gets one of
// the case's own; for anyone else the system's is safe.
QString TestEditorPanel::deviceFolder() const
{
    if (::geteuid() != 0)
        return QStringLiteral("/dev/");
    const QString folder = path(QStringLiteral("dev"));
    if (!QDir(m_dir->path()).mkdir(QStringLiteral("dev")) ||
        ::mknod(QFile::encodeName(folder + QStringLiteral("/null")).constData(), S_IFCHR | 0666,
                makedev(1, 3)) != 0)
        qFatal("can't make a device");
    return platform::joinPath(folder, QString());
}

// The last message box told of a failure: it names the path and says why.
void TestEditorPanel::verifyFailureShown(const QString& failedPath) const
{
    QVERIFY(!m_dialogs->messages().isEmpty());
    const QString text = m_dialogs->messages().last().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(failedPath)), qPrintable(text));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.last().endsWith(QLatin1Char('.')));
}

void TestEditorPanel::frame_hasItsCaptionPlaceAndFont()
{
    QCOMPARE(m_panel->objectName(), QStringLiteral("Frame2"));
    QCOMPARE(m_panel->title(), QStringLiteral("Text Editor"));
    QCOMPARE(m_panel->geometry(), platform::twipsRect(120, 1680, 11775, 6135));
    QVERIFY(m_panel->font().bold());
    QCOMPARE(m_panel->font().pointSizeF(), 9.75);
    // The frame's bold font is its caption's; the other controls show the window's font.
    for (const char* name : {"Command2", "Command14", "Command9", "Text2", "Text4"})
        QCOMPARE(differenceFromWindowFont(control<QWidget>(QLatin1String(name))), QString());
}

void TestEditorPanel::controls_standInTheirPlacesAndStartState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("visible");

    const auto row = [](const char* name, const char* caption, int left, int top, int width,
                        int height, bool visible) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption)
                            << platform::twipsRect(left, top, width, height) << visible;
    };
    row("Command2", "Open File", 240, 480, 975, 375, true);
    row("Command3", "New File", 1440, 480, 975, 375, true);
    row("Command4", "Save File", 2640, 480, 1095, 375, true);
    row("Command10", "Bold", 3960, 240, 975, 375, true);
    row("Command11", "Italic", 4920, 240, 1095, 375, true);
    row("Command12", "Underline", 6000, 240, 1095, 375, true);
    row("Command13", "Strikeout", 7080, 240, 975, 375, true);
    row("Command14", "Normal", 3960, 600, 975, 375, true);
    row("Command15", "Font Color", 4920, 600, 1095, 375, true);
    row("Command17", "Font Size", 6000, 600, 1095, 375, true);
    row("Command16", "Font Face", 7080, 600, 975, 375, true);
    row("Text1", "", 720, 1200, 7335, 3855, true);
    row("Drive1", "", 8400, 480, 2535, 315, true);
    row("Dir1", "", 8400, 1080, 2535, 1890, true);
    row("File1", "", 8400, 3240, 2535, 1650, true);
    row("Combo1", "", 8400, 5040, 2415, 315, true);
    row("Command9", "Save Changes", 360, 5160, 1455, 375, false);
    row("Text2", "Name of the File!!!", 2160, 5160, 2175, 375, false);
    row("Text3", "Path to store the file in!!!", 4560, 5160, 2655, 375, false);
    row("Text4", "", 2520, 5640, 4095, 375, true);
    row("Command5", "Save", 7080, 5640, 1575, 375, false);
}

void TestEditorPanel::controls_standInTheirPlacesAndStartState()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    QFETCH(bool, visible);
    QWidget* widget = control<QWidget>(name);
    QCOMPARE(widget->geometry(), place);
    QCOMPARE(!widget->isHidden(), visible);
    if (auto* pushButton = qobject_cast<QPushButton*>(widget))
        QCOMPARE(pushButton->text(), caption);
    else if (auto* lineEdit = qobject_cast<QLineEdit*>(widget); lineEdit && !caption.isEmpty())
        QCOMPARE(lineEdit->text(), caption);
    QVERIFY2(!widget->accessibleName().isEmpty() || !caption.isEmpty(), qPrintable(name));
}

void TestEditorPanel::styleButtons_showTheirStyle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeOut");
    QTest::newRow("Bold") << QStringLiteral("Command10") << true << false << false << false;
    QTest::newRow("Italic") << QStringLiteral("Command11") << false << true << false << false;
    QTest::newRow("Underline") << QStringLiteral("Command12") << false << false << true << false;
    QTest::newRow("Strikeout") << QStringLiteral("Command13") << false << false << false << true;
}

void TestEditorPanel::styleButtons_showTheirStyle()
{
    QFETCH(QString, name);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    const QFont font = control<QPushButton>(name)->font();
    QCOMPARE(font.family(), platform::msSansSerif());
    QCOMPARE(font.pointSizeF(), 8.25);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.underline(), underline);
    QCOMPARE(font.strikeOut(), strikeOut);
}

void TestEditorPanel::editingBox_isAPlainTextBox()
{
    editor::EditingBox* box = text1();
    QCOMPARE(box->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE), 0L);
    QVERIFY(box->SendScintilla(QsciScintillaBase::SCI_GETHSCROLLBAR) != 0);
    QVERIFY(box->SendScintilla(QsciScintillaBase::SCI_GETVSCROLLBAR) != 0);
    const long margins = box->SendScintilla(QsciScintillaBase::SCI_GETMARGINS);
    for (long margin = 0; margin < margins; ++margin)
        QCOMPARE(box->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN,
                                    static_cast<unsigned long>(margin)),
                 0L);
    QVERIFY(box->lexer() == nullptr);
    QCOMPARE(box->SendScintilla(QsciScintillaBase::SCI_GETEOLMODE),
             long{QsciScintillaBase::SC_EOL_CRLF});
    QVERIFY(box->isUtf8());
    QVERIFY(boxBytes().isEmpty());
    openFile(QStringLiteral("a.txt"));
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestEditorPanel::tabOrder_followsThePanel()
{
    const QStringList expected{
        QStringLiteral("Command10"), QStringLiteral("Command11"), QStringLiteral("Command12"),
        QStringLiteral("Command13"), QStringLiteral("Command2"),  QStringLiteral("Command3"),
        QStringLiteral("Command4"),  QStringLiteral("Drive1"),    QStringLiteral("Command14"),
        QStringLiteral("Command15"), QStringLiteral("Command17"), QStringLiteral("Command16"),
        QStringLiteral("Dir1"),      QStringLiteral("Text1"),     QStringLiteral("File1"),
        QStringLiteral("Combo1"),    QStringLiteral("Text4")};
    // The saving row is hidden at start, so the chain skips it but for Text4.
    QWidget* widget = control<QWidget>(expected.first());
    for (qsizetype i = 1; i < expected.size(); ++i) {
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(m_panel.get()) ||
               widget->objectName().isEmpty() ||
               widget->objectName() == QLatin1String("qt_scrollarea_viewport"))
            widget = widget->nextInFocusChain();
        QCOMPARE(widget->objectName(), expected.at(i));
    }
}

void TestEditorPanel::startUp_fillsTheDocumentPathWithTheOpenFolder()
{
    ScriptedDialogs dialogs;
    CountingBeeper beeper;
    EditorPanel panel(dialogs, beeper);
    auto* dir = panel.findChild<lists::DirList*>(QStringLiteral("Dir1"));
    auto* text4 = panel.findChild<QLineEdit*>(QStringLiteral("Text4"));
    QVERIFY(text4->text().isEmpty());
    panel.fillDocumentPath();
    QCOMPARE(text4->text(), platform::joinPath(dir->path(), QString()));
    QVERIFY(text4->text().endsWith(QDir::separator()));
    QVERIFY(!text4->text().endsWith(QString(2, QDir::separator())));
}

void TestEditorPanel::folderChange_showsTheFolderWithOneSeparator_data()
{
    QTest::addColumn<QString>("folder"); // relative to the case's folder, or "/" for the root
    QTest::newRow("subfolder") << QStringLiteral("sub");
    QTest::newRow("root") << QStringLiteral("/");
}

void TestEditorPanel::folderChange_showsTheFolderWithOneSeparator()
{
    QFETCH(QString, folder);
    const QString target = folder == QLatin1String("/") ? QDir::rootPath() : path(folder);
    clickFile(QStringLiteral("a.txt"));
    QVERIFY(folders()->setPath(target));
    QCOMPARE(files()->path(), folders()->path());
    QCOMPARE(documentPath(), platform::joinPath(folders()->path(), QString()));
    QVERIFY(!documentPath().endsWith(QString(2, QDir::separator())));
}

void TestEditorPanel::fileClick_showsTheFullPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("b.txt");
    QTest::newRow("dash, blank and umlaut") << QStringLiteral("-x ü.txt");
}

void TestEditorPanel::fileClick_showsTheFullPath()
{
    QFETCH(QString, name);
    QCOMPARE(documentPath(), folderPath(QString()));
    clickFile(name);
    QCOMPARE(documentPath(), path(name));
}

void TestEditorPanel::typingIntoTheDocumentPath_undoesItself()
{
    clickFile(QStringLiteral("a.txt"));
    QLineEdit* text4 = box("Text4");
    text4->setFocus();
    text4->end(false);
    typeText(text4, QStringLiteral("x"));
    QCOMPARE(documentPath(), path(QStringLiteral("a.txt")));
    QTest::keyClick(text4, Qt::Key_Backspace);
    QCOMPARE(documentPath(), path(QStringLiteral("a.txt")));
}

void TestEditorPanel::driveChange_rebuildsThePathFromTheSelection()
{
    clickFile(QStringLiteral("b.txt"));
    auto* drives = control<lists::DriveList>(QStringLiteral("Drive1"));
    // Picking the drive already shown opens its current folder, the one open now.
    emit drives->activated(drives->currentIndex());
    QCOMPARE(folders()->path(), m_dir->path());
    QCOMPARE(documentPath(), path(QStringLiteral("b.txt")));
}

void TestEditorPanel::pattern_filtersTheFilesAtEveryKeystroke()
{
    clickFile(QStringLiteral("notes.md"));
    auto* combo = control<QComboBox>(QStringLiteral("Combo1"));
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), 0);
    typeText(combo->lineEdit(), QStringLiteral("*.t"));
    QCOMPARE(files()->pattern(), QStringLiteral("*.t"));
    QVERIFY(fileRows().isEmpty());
    typeText(combo->lineEdit(), QStringLiteral("xt"));
    QCOMPARE(fileRows(), QStringList({QStringLiteral("-x ü.txt"), QStringLiteral("a.txt"),
                                      QStringLiteral("b.txt")}));
    // The path box keeps the file picked before, though it is no longer listed.
    QCOMPARE(documentPath(), path(QStringLiteral("notes.md")));
    QCOMPARE(combo->count(), 0);
}

// The path boxes follow the folder list as the change happens, not when the files come.
void TestEditorPanel::folderChange_whileItsFilesAreRead_fillsThePathBoxesAtOnce()
{
    click("Command3");
    HeldReads held(path(QStringLiteral("sub")));
    files()->setFolderReader(held.reader());
    QVERIFY(writeBytes(path(QStringLiteral("sub/inner.txt")), "inner\r\n"));

    QVERIFY(folders()->setPath(path(QStringLiteral("sub"))));
    QVERIFY(held.waitUntilHeld());

    QCOMPARE(files()->path(), path(QStringLiteral("sub")));
    QVERIFY(files()->reading());
    QCOMPARE(documentPath(), folderPath(QStringLiteral("sub")));
    QCOMPARE(box("Text3")->text(), folderPath(QStringLiteral("sub")));
    held.release();
    QCOMPARE(fileRows(), QStringList{QStringLiteral("inner.txt")});
    QCOMPARE(documentPath(), folderPath(QStringLiteral("sub")));
}

// A document named on the command line opens without waiting for the list of its folder, and
// its row is selected when the list comes.
void TestEditorPanel::openDocument_whileItsFolderIsRead_opensIt()
{
    QVERIFY(writeBytes(path(QStringLiteral("sub/inner.txt")), "inner\r\n"));
    HeldReads held(path(QStringLiteral("sub")));
    files()->setFolderReader(held.reader());

    m_panel->openDocument(path(QStringLiteral("sub/inner.txt")));
    m_panel->openWork().waitForIdle();

    QVERIFY(files()->reading());
    QCOMPARE(folders()->path(), path(QStringLiteral("sub")));
    QCOMPARE(documentPath(), path(QStringLiteral("sub/inner.txt")));
    QCOMPARE(boxBytes(), QByteArray("inner\r\n"));
    QVERIFY(!button("Command9")->isHidden());
    held.release();
    waitForList(files());
    QCOMPARE(files()->fileName(), QStringLiteral("inner.txt"));
    QCOMPARE(files()->currentIndex().data(lists::nameRole).toString(), QStringLiteral("inner.txt"));
    QCOMPARE(documentPath(), path(QStringLiteral("sub/inner.txt")));
}

void TestEditorPanel::saveFolder_followsTheFoldersOnlyOnceShown_data()
{
    QTest::addColumn<QString>("command"); // empty: none
    QTest::addColumn<bool>("follows");
    QTest::newRow("never shown") << QString() << false;
    QTest::newRow("after New File") << QStringLiteral("Command3") << true;
    QTest::newRow("after Save File") << QStringLiteral("Command4") << true;
}

void TestEditorPanel::saveFolder_followsTheFoldersOnlyOnceShown()
{
    QFETCH(QString, command);
    QFETCH(bool, follows);
    if (!command.isEmpty())
        click(command.toLatin1().constData());
    // The flag belongs to the box: a hidden panel still follows.
    m_panel->hide();
    QVERIFY(folders()->setPath(path(QStringLiteral("sub"))));
    const QString expected = follows ? folderPath(QStringLiteral("sub"))
                                     : QStringLiteral("Path to store the file in!!!");
    QCOMPARE(box("Text3")->text(), expected);
    QCOMPARE(box("Text2")->text(), QStringLiteral("Name of the File!!!"));
    QVERIFY(folders()->setPath(QDir::rootPath()));
    QCOMPARE(box("Text3")->text(), follows ? QDir::rootPath() : expected);
}

void TestEditorPanel::saveFolder_aDoubledSeparatorAfterTheRootIsTakenBack_data()
{
    // "{root}" stands for the shown drive's root, "|" for a separator.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("root and a second separator")
        << QStringLiteral("{root}|") << QStringLiteral("{root}");
    QTest::newRow("a folder and two separators")
        << QStringLiteral("{root}tmp||") << QStringLiteral("{root}tmp||");
    // Typed one key at a time, every separator after the root is taken back.
    QTest::newRow("three separators") << QStringLiteral("{root}||") << QStringLiteral("{root}");
}

void TestEditorPanel::saveFolder_aDoubledSeparatorAfterTheRootIsTakenBack()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const QString root =
        platform::joinPath(control<lists::DriveList>(QStringLiteral("Drive1"))->drive(), QString());
    const auto expand = [&root](QString text) {
        return text.replace(QLatin1Char('|'), QDir::separator())
            .replace(QStringLiteral("{root}"), root);
    };
    click("Command3");
    replaceText("Text3", expand(typed));
    QCOMPARE(box("Text3")->text(), expand(shown));
}

void TestEditorPanel::savingRow_flagsFollowTheCommands_data()
{
    QTest::addColumn<QStringList>("commands");
    // Visibility of Text2, Text3, Text4, Command5 and Command9, in that order.
    QTest::addColumn<QList<bool>>("shown");
    const auto row = [](const char* name, const QStringList& commands, QList<bool> shown) {
        QTest::newRow(name) << commands << shown;
    };
    const QString open = QStringLiteral("open");
    const QString newFile = QStringLiteral("Command3");
    const QString saveFile = QStringLiteral("Command4");
    const QString saveChanges = QStringLiteral("Command9");
    row("at start", {}, {false, false, true, false, false});
    row("Open File", {open}, {false, false, true, false, true});
    row("New File", {newFile}, {true, true, true, false, false});
    row("Save File", {saveFile}, {true, true, true, true, true});
    row("Save File, New File", {saveFile, newFile}, {true, true, true, false, false});
    row("New File, Open File", {newFile, open}, {true, true, true, false, true});
    row("Open File, Save Changes", {open, saveChanges}, {false, false, true, false, false});
}

void TestEditorPanel::savingRow_flagsFollowTheCommands()
{
    QFETCH(QStringList, commands);
    QFETCH(QList<bool>, shown);
    for (const QString& command : commands) {
        if (command == QLatin1String("open"))
            openFile(QStringLiteral("a.txt"));
        else
            click(command.toLatin1().constData());
    }
    const QList<bool> actual{!box("Text2")->isHidden(), !box("Text3")->isHidden(),
                             !box("Text4")->isHidden(), !button("Command5")->isHidden(),
                             !button("Command9")->isHidden()};
    QCOMPARE(actual, shown);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestEditorPanel::fileList_enterOrDoubleClick_opensTheFile_data()
{
    QTest::addColumn<bool>("doubleClick"); // else Enter on the file clicked
    QTest::newRow("double-click") << true;
    QTest::newRow("Enter") << false;
}

// As "Open File" does: the path box names the file, the box holds its text, and "Save Changes"
// is offered.
void TestEditorPanel::fileList_enterOrDoubleClick_opensTheFile()
{
    QFETCH(bool, doubleClick);
    if (doubleClick) {
        doubleClickFile(files(), QStringLiteral("b.txt"));
    } else {
        clickFile(QStringLiteral("b.txt"));
        QTest::keyClick(files(), Qt::Key_Return);
    }
    QCOMPARE(documentPath(), path(QStringLiteral("b.txt")));
    QCOMPARE(boxBytes(), QByteArray("bravo\r\n"));
    QVERIFY(button("Command9")->isVisible());
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestEditorPanel::openThenSaveChanges_givesBackTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("utf-8 with a final line end")
        << QByteArray("gr\xc3\xbc\xc3\x9f\r\nzwei\r\n") << true;
    QTest::newRow("utf-8 without a final line end") << QByteArray("eins\r\nzw\xc3\xb6lf") << true;
    QTest::newRow("lf") << QByteArray("one\ntwo\n") << true;
    QTest::newRow("crlf") << QByteArray("one\r\ntwo\r\n") << true;
    QTest::newRow("latin-1 bytes") << QByteArray("caf\xe9\r\nna\xefve\xff\r\n") << false;
    QTest::newRow("nul bytes") << QByteArray("a\0b\r\n\0\0end", 11) << true;
    QTest::newRow("empty file") << QByteArray() << true;
    // Read off the window's thread, and read again once the bytes prove 8-bit.
    QTest::newRow("utf-8, then 8-bit past the first piece")
        << QByteArray("gr\xc3\xbc\xc3\x9f\r\n")
                   .repeated(editor::DocumentFileReader::pieceBytes / 4) +
               "caf\xe9\r\n"
        << false;
}

void TestEditorPanel::openThenSaveChanges_givesBackTheSameBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    const QString target = path(QStringLiteral("doc.txt"));
    QVERIFY(writeBytes(target, bytes));
    files()->refresh();
    openFile(QStringLiteral("doc.txt"));
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(!button("Command9")->isHidden());
    // An 8-bit file's bytes are its characters, one each.
    QCOMPARE(QString::fromUtf8(boxBytes()),
             utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes));

    click("Command9");
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(button("Command9")->isHidden());
    QCOMPARE(readBytes(target), bytes);
    // A second round gives no growth either.
    clickOpen();
    click("Command9");
    QCOMPARE(readBytes(target), bytes);
}

void TestEditorPanel::typedEnter_followsTheDocumentsLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a new document
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("lf file") << QByteArray("one\n") << QByteArray("one\nx\n");
    QTest::newRow("crlf file") << QByteArray("one\r\n") << QByteArray("one\r\nx\r\n");
    QTest::newRow("new document") << QByteArray() << QByteArray("x\r\n");
}

void TestEditorPanel::typedEnter_followsTheDocumentsLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    const QString target = path(QStringLiteral("doc.txt"));
    if (bytes.isEmpty()) {
        // Opening an LF file first shows that New File forgets its line ends.
        QVERIFY(writeBytes(path(QStringLiteral("lf.txt")), "lf\n"));
        files()->refresh();
        openFile(QStringLiteral("lf.txt"));
        click("Command3");
    } else {
        QVERIFY(writeBytes(target, bytes));
        files()->refresh();
        openFile(QStringLiteral("doc.txt"));
    }
    text1()->setFocus();
    text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(text1(), QStringLiteral("x"));
    QTest::keyClick(text1(), Qt::Key_Return);
    if (bytes.isEmpty()) {
        click("Command4");
        replaceText("Text3", m_dir->path());
        replaceText("Text2", QStringLiteral("doc.txt"));
        click("Command5");
    } else {
        click("Command9");
    }
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(readBytes(target), saved);
}

void TestEditorPanel::saveChanges_writesOnlyTheDocumentsOwnFile()
{
    openFile(QStringLiteral("a.txt"));
    text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(text1(), QStringLiteral("more"));
    clickFile(QStringLiteral("b.txt"));
    QCOMPARE(documentPath(), path(QStringLiteral("b.txt")));
    click("Command9");
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(readBytes(path(QStringLiteral("b.txt"))), QByteArray("bravo\r\n"));
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), QByteArray("alpha\r\nmore\r\n"));
}

void TestEditorPanel::saveChanges_withoutAFile_writesNothing()
{
    openFile(QStringLiteral("a.txt"));
    click("Command3");
    QTest::keyClicks(text1(), QStringLiteral("fresh"));
    click("Command4");
    clickFile(QStringLiteral("b.txt"));
    click("Command9");
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), QByteArray("alpha\r\n"));
    QCOMPARE(readBytes(path(QStringLiteral("b.txt"))), QByteArray("bravo\r\n"));
    QCOMPARE(boxBytes(), QByteArray("fresh"));
}

void TestEditorPanel::failedOpen_keepsTheTextAndTellsWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder, no file selected") << QStringLiteral("folder");
    QTest::newRow("file gone since it was listed") << QStringLiteral("vanished");
    QTest::newRow("file over a gibibyte") << QStringLiteral("huge");
}

void TestEditorPanel::failedOpen_keepsTheTextAndTellsWhy()
{
    QFETCH(QString, kind);
    QTest::keyClicks(text1(), QStringLiteral("kept"));
    QString failedPath = folderPath(QString());
    if (kind == QLatin1String("vanished")) {
        clickFile(QStringLiteral("b.txt"));
        QVERIFY(QFile::remove(path(QStringLiteral("b.txt"))));
        failedPath = path(QStringLiteral("b.txt"));
    } else if (kind == QLatin1String("huge")) {
        QFile huge(path(QStringLiteral("huge.txt")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(editor::maximumDocumentBytes + 1));
        huge.close();
        files()->refresh();
        clickFile(QStringLiteral("huge.txt"));
        failedPath = path(QStringLiteral("huge.txt"));
    }
    QCOMPARE(documentPath(), failedPath);
    clickOpen();
    verifyFailureShown(failedPath);
    QCOMPARE(boxBytes(), QByteArray("kept"));
    QVERIFY(button("Command9")->isHidden());
}

void TestEditorPanel::failedSave_tellsWhyAndWritesNothing_data()
{
    QTest::addColumn<QString>("folder"); // relative to the case's folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("needsPermissions");
    QTest::newRow("missing folder")
        << QStringLiteral("missing") << QStringLiteral("x.txt") << false;
    QTest::newRow("folder as target") << QString() << QStringLiteral("sub") << false;
    QTest::newRow("through a regular file")
        << QStringLiteral("a.txt") << QStringLiteral("x.txt") << false;
    QTest::newRow("read-only file") << QString() << QStringLiteral("a.txt") << true;
}

void TestEditorPanel::failedSave_tellsWhyAndWritesNothing()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, needsPermissions);
    QVERIFY(QFile::setPermissions(path(QStringLiteral("a.txt")), QFileDevice::ReadOwner));
    const auto save = [&] {
        // Saving over the existing file asks first.
        if (needsPermissions)
            m_dialogs->answerQuestion(platform::QuestionAnswer::Yes);
        QTest::keyClicks(text1(), QStringLiteral("typed"));
        click("Command4");
        replaceText("Text3", path(folder));
        replaceText("Text2", name);
        click("Command5");
        verifyFailureShown(platform::joinPath(path(folder), name));
        QCOMPARE(boxBytes(), QByteArray("typed"));
    };
    // The read-only file's refusal is the user's: root would write it all the same.
    if (needsPermissions) {
        if (!runUnprivileged({m_dir->path()}, save))
            return;
    } else {
        save();
    }
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), QByteArray("alpha\r\n"));
    QVERIFY(QFileInfo(path(QStringLiteral("sub"))).isDir());
}

void TestEditorPanel::failedSaveChanges_keepsTheButton()
{
    openFile(QStringLiteral("a.txt"));
    // The opened file is replaced by a folder of the same name.
    QVERIFY(QFile::remove(path(QStringLiteral("a.txt"))));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("a.txt")));
    click("Command9");
    verifyFailureShown(path(QStringLiteral("a.txt")));
    QVERIFY(!button("Command9")->isHidden());
    QCOMPARE(boxBytes(), QByteArray("alpha\r\n"));
}

void TestEditorPanel::save_refusesPlaceholdersAndEmptyBoxes_data()
{
    QTest::addColumn<QString>("folder"); // "{dir}" stands for the case's folder
    QTest::addColumn<QString>("name");
    QTest::newRow("both placeholders")
        << QStringLiteral("Path to store the file in!!!") << QStringLiteral("Name of the File!!!");
    QTest::newRow("name placeholder")
        << QStringLiteral("{dir}") << QStringLiteral("Name of the File!!!");
    QTest::newRow("empty name") << QStringLiteral("{dir}") << QString();
    QTest::newRow("folder placeholder")
        << QStringLiteral("Path to store the file in!!!") << QStringLiteral("x.txt");
    QTest::newRow("empty folder") << QString() << QStringLiteral("x.txt");
}

void TestEditorPanel::save_refusesPlaceholdersAndEmptyBoxes()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    folder.replace(QStringLiteral("{dir}"), m_dir->path());
    const QStringList before =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    click("Command4");
    box("Text3")->setText(folder);
    box("Text2")->setText(name);
    click("Command5");
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo::exists(QStringLiteral("Path to store the file in!!!Name of the File!!!")));
}

void TestEditorPanel::save_putsTheFileInsideTheFolderAndListsIt_data()
{
    QTest::addColumn<bool>("trailingSeparator");
    QTest::newRow("folder with its separator") << true;
    QTest::newRow("folder without its separator") << false;
}

void TestEditorPanel::save_putsTheFileInsideTheFolderAndListsIt()
{
    QFETCH(bool, trailingSeparator);
    QTest::keyClicks(text1(), QStringLiteral("new text"));
    click("Command4");
    QCOMPARE(box("Text3")->text(), QStringLiteral("Path to store the file in!!!"));
    replaceText("Text3", trailingSeparator ? folderPath(QString()) : m_dir->path());
    replaceText("Text2", QStringLiteral("new file.txt"));
    click("Command5");
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(readBytes(path(QStringLiteral("new file.txt"))), QByteArray("new text\r\n"));
    QVERIFY(fileRows().contains(QStringLiteral("new file.txt")));
    // The saved file is now the document's own.
    clickFile(QStringLiteral("a.txt"));
    QTest::keyClicks(text1(), QStringLiteral("!"));
    click("Command9");
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(readBytes(path(QStringLiteral("new file.txt"))), QByteArray("new text!\r\n"));
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), QByteArray("alpha\r\n"));
}

void TestEditorPanel::unsavedText_isAskedAboutBeforeItGoes_data()
{
    using Answer = platform::SaveAnswer;
    QTest::addColumn<bool>("opened");     // a.txt opened, or a new document
    QTest::addColumn<QString>("command"); // "open" b.txt, "new" or "settle" (the window closing)
    QTest::addColumn<platform::SaveAnswer>("answer");
    QTest::addColumn<QByteArray>("text");     // in the box afterwards
    QTest::addColumn<QByteArray>("fileText"); // a.txt afterwards
    QTest::addColumn<bool>("goes");           // whether the text was let go
    const QByteArray alpha("alpha\r\n");
    const QByteArray typed("alpha\r\ntyped");
    QTest::newRow("opened, Open File, Save")
        << true << "open" << Answer::Save << QByteArray("bravo\r\n")
        << QByteArray("alpha\r\ntyped\r\n") << true;
    QTest::newRow("opened, Open File, Don't Save")
        << true << "open" << Answer::DontSave << QByteArray("bravo\r\n") << alpha << true;
    QTest::newRow("opened, Open File, Cancel")
        << true << "open" << Answer::Cancel << typed << alpha << false;
    QTest::newRow("opened, New File, Save") << true << "new" << Answer::Save << QByteArray()
                                            << QByteArray("alpha\r\ntyped\r\n") << true;
    QTest::newRow("opened, New File, Cancel")
        << true << "new" << Answer::Cancel << typed << alpha << false;
    QTest::newRow("opened, closing, Save")
        << true << "settle" << Answer::Save << typed << QByteArray("alpha\r\ntyped\r\n") << true;
    QTest::newRow("opened, closing, Don't Save")
        << true << "settle" << Answer::DontSave << typed << alpha << true;
    QTest::newRow("opened, closing, Cancel")
        << true << "settle" << Answer::Cancel << typed << alpha << false;
    QTest::newRow("new, Open File, Save shows the saving row")
        << false << "open" << Answer::Save << QByteArray("typed") << alpha << false;
    QTest::newRow("new, New File, Don't Save")
        << false << "new" << Answer::DontSave << QByteArray() << alpha << true;
    QTest::newRow("new, closing, Save shows the saving row")
        << false << "settle" << Answer::Save << QByteArray("typed") << alpha << false;
    QTest::newRow("new, closing, Cancel")
        << false << "settle" << Answer::Cancel << QByteArray("typed") << alpha << false;
}

void TestEditorPanel::unsavedText_isAskedAboutBeforeItGoes()
{
    QFETCH(bool, opened);
    QFETCH(QString, command);
    QFETCH(platform::SaveAnswer, answer);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, fileText);
    QFETCH(bool, goes);
    if (opened)
        openFile(QStringLiteral("a.txt"));
    typeAtTheEnd(QStringLiteral("typed"));

    m_dialogs->answerSaveQuestion(answer);
    bool wentAway = false;
    if (command == QLatin1String("open")) {
        openFile(QStringLiteral("b.txt"));
        wentAway = boxBytes() == "bravo\r\n";
    } else if (command == QLatin1String("new")) {
        click("Command3");
        wentAway = boxBytes().isEmpty();
    } else {
        wentAway = m_panel->settleUnsavedChanges();
    }

    QCOMPARE(m_dialogs->saveQuestions().size(), 1);
    const QString asked = m_dialogs->saveQuestions().first();
    QVERIFY2(asked.startsWith(QStringLiteral("Save changes to the document?")), qPrintable(asked));
    QCOMPARE(asked.contains(QDir::toNativeSeparators(path(QStringLiteral("a.txt")))), opened);
    QVERIFY(m_dialogs->questions().isEmpty());
    QCOMPARE(wentAway, goes);
    QCOMPARE(boxBytes(), text);
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), fileText);
    QCOMPARE(readBytes(path(QStringLiteral("b.txt"))), QByteArray("bravo\r\n"));
    // Save for a document without a file shows the whole saving row and leaves the text there.
    const bool savingRowShown = !opened && answer == platform::SaveAnswer::Save;
    QCOMPARE(!button("Command5")->isHidden(), savingRowShown);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestEditorPanel::nothingUnsaved_asksNothing_data()
{
    QTest::addColumn<QString>("story");
    QTest::newRow("at start") << QStringLiteral("at start");
    QTest::newRow("opened and unchanged") << QStringLiteral("opened");
    QTest::newRow("typed and undone") << QStringLiteral("undone");
    QTest::newRow("typed into a new document and taken away") << QStringLiteral("emptied");
    QTest::newRow("saved") << QStringLiteral("saved");
    QTest::newRow("given up once") << QStringLiteral("given up");
}

// No scripted answer: any question would fail the case.
void TestEditorPanel::nothingUnsaved_asksNothing()
{
    QFETCH(QString, story);
    if (story != QLatin1String("at start") && story != QLatin1String("emptied"))
        openFile(QStringLiteral("a.txt"));
    if (story == QLatin1String("undone")) {
        typeAtTheEnd(QStringLiteral("xy"));
        QTest::keyClick(text1(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boxBytes(), QByteArray("alpha\r\n"));
    } else if (story == QLatin1String("emptied")) {
        typeAtTheEnd(QStringLiteral("ab"));
        QTest::keyClick(text1(), Qt::Key_Backspace);
        QTest::keyClick(text1(), Qt::Key_Backspace);
    } else if (story == QLatin1String("saved")) {
        typeAtTheEnd(QStringLiteral("more"));
        click("Command9");
    } else if (story == QLatin1String("given up")) {
        typeAtTheEnd(QStringLiteral("more"));
        m_dialogs->answerSaveQuestion(platform::SaveAnswer::DontSave);
        QVERIFY(m_panel->settleUnsavedChanges());
    }
    const qsizetype asked = m_dialogs->saveQuestions().size();
    QVERIFY(m_panel->settleUnsavedChanges());
    click("Command3");
    openFile(QStringLiteral("b.txt"));
    QCOMPARE(boxBytes(), QByteArray("bravo\r\n"));
    QCOMPARE(m_dialogs->saveQuestions().size(), asked);
    QVERIFY(m_dialogs->questions().isEmpty());
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestEditorPanel::saveChanges_asksBeforeWritingOverAnotherProgramsChanges_data()
{
    QTest::addColumn<platform::QuestionAnswer>("answer");
    QTest::addColumn<QByteArray>("fileText");
    QTest::newRow("overwrite") << platform::QuestionAnswer::Yes << QByteArray("alpha\r\nmine\r\n");
    QTest::newRow("keep the other program's text")
        << platform::QuestionAnswer::No << QByteArray("theirs\r\n");
}

void TestEditorPanel::saveChanges_asksBeforeWritingOverAnotherProgramsChanges()
{
    QFETCH(platform::QuestionAnswer, answer);
    QFETCH(QByteArray, fileText);
    const QString target = path(QStringLiteral("a.txt"));
    openFile(QStringLiteral("a.txt"));
    typeAtTheEnd(QStringLiteral("mine"));
    // Another program writes the file: same size, so only its time tells.
    QVERIFY(writeBytes(target, "theirs\r\n"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                             QFileDevice::FileModificationTime));
    file.close();

    m_dialogs->answerQuestion(answer);
    click("Command9");
    verifyAsked(QDir::toNativeSeparators(target), platform::QuestionAnswer::No);
    QVERIFY(m_dialogs->questions().last().text.contains(QStringLiteral("changed on disk")));
    QCOMPARE(readBytes(target), fileText);
    QCOMPARE(button("Command9")->isHidden(), answer == platform::QuestionAnswer::Yes);
    QCOMPARE(boxBytes(), QByteArray("alpha\r\nmine"));
    if (answer == platform::QuestionAnswer::Yes) {
        // The file is the document's own again: the next save asks nothing.
        typeAtTheEnd(QStringLiteral("!"));
        click("Command9");
        QCOMPARE(readBytes(target), QByteArray("alpha\r\nmine!\r\n"));
    }
    QCOMPARE(m_dialogs->questions().size(), 1);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestEditorPanel::save_asksBeforeReplacingAFile_data()
{
    QTest::addColumn<platform::QuestionAnswer>("answer");
    QTest::addColumn<QByteArray>("fileText");
    QTest::newRow("replace") << platform::QuestionAnswer::Yes << QByteArray("new text\r\n");
    QTest::newRow("keep") << platform::QuestionAnswer::No << QByteArray("bravo\r\n");
}

void TestEditorPanel::save_asksBeforeReplacingAFile()
{
    QFETCH(platform::QuestionAnswer, answer);
    QFETCH(QByteArray, fileText);
    typeAtTheEnd(QStringLiteral("new text"));
    m_dialogs->answerQuestion(answer);
    saveAs(m_dir->path(), QStringLiteral("b.txt"));
    verifyAsked(QDir::toNativeSeparators(path(QStringLiteral("b.txt"))) +
                    QStringLiteral(" already exists. Replace it?"),
                platform::QuestionAnswer::No);
    QCOMPARE(readBytes(path(QStringLiteral("b.txt"))), fileText);
    // Kept: the text is still in no file, and leaving is still asked about.
    const bool kept = answer == platform::QuestionAnswer::No;
    if (kept)
        m_dialogs->answerSaveQuestion(platform::SaveAnswer::Cancel);
    QCOMPARE(m_panel->settleUnsavedChanges(), !kept);
    QCOMPARE(m_dialogs->questions().size(), 1);
    QCOMPARE(m_dialogs->saveQuestions().size(), kept ? 1 : 0);
    QVERIFY(m_dialogs->messages().isEmpty());
}

// Nothing is lost by saving the document's own file again, under its own name.
void TestEditorPanel::save_ontoTheDocumentsOwnFile_asksNothing()
{
    openFile(QStringLiteral("a.txt"));
    typeAtTheEnd(QStringLiteral("more"));
    saveAs(m_dir->path(), QStringLiteral("a.txt"));
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), QByteArray("alpha\r\nmore\r\n"));
    QVERIFY(m_dialogs->questions().isEmpty());
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestEditorPanel::eightBitDocument_keepsCharactersItCantHold_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<platform::QuestionAnswer>("answer");
    QTest::addColumn<QByteArray>("fileText");
    using Answer = platform::QuestionAnswer;
    QTest::newRow("latin-1 characters: saved one byte each")
        << QStringLiteral("\u00e9t\u00e9") << 0 << false << Answer::No
        << QByteArray("caf\xe9\r\n\xe9t\xe9\r\n");
    QTest::newRow("euro and ideographs: saved as UTF-8")
        << QStringLiteral("\u20ac \u6f22\u5b57") << 0 << true << Answer::Yes
        << QByteArray("caf\xc3\xa9\r\n\xe2\x82\xac \xe6\xbc\xa2\xe5\xad\x97\r\n");
    QTest::newRow("euro and ideographs: nothing saved")
        << QStringLiteral("\u20ac \u6f22\u5b57") << 0 << true << Answer::No
        << QByteArray("caf\xe9\r\n");
    QTest::newRow("euro typed and taken back: one byte each")
        << QStringLiteral("x\u20ac") << 1 << false << Answer::No << QByteArray("caf\xe9\r\nx\r\n");
}

void TestEditorPanel::eightBitDocument_keepsCharactersItCantHold()
{
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(bool, asked);
    QFETCH(platform::QuestionAnswer, answer);
    QFETCH(QByteArray, fileText);
    const QString target = path(QStringLiteral("latin.txt"));
    QVERIFY(writeBytes(target, "caf\xe9\r\n"));
    files()->refresh();
    openFile(QStringLiteral("latin.txt"));
    typeAtTheEnd(typed);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(text1(), Qt::Key_Backspace);
    QString shown = QStringLiteral("caf\u00e9\r\n") + typed;
    shown.chop(backspaces);
    QCOMPARE(QString::fromUtf8(boxBytes()), shown);

    if (asked)
        m_dialogs->answerQuestion(answer);
    click("Command9");
    QCOMPARE(m_dialogs->questions().size(), asked ? 1 : 0);
    if (asked) {
        verifyAsked(QStringLiteral("The document's character set"), platform::QuestionAnswer::Yes);
        QVERIFY2(
            m_dialogs->questions().last().text.contains(QStringLiteral("\u20ac \u6f22 \u5b57")),
            qPrintable(m_dialogs->questions().last().text));
    }
    QCOMPARE(readBytes(target), fileText);
    const bool saved = !asked || answer == platform::QuestionAnswer::Yes;
    QCOMPARE(button("Command9")->isHidden(), saved);
    if (saved) {
        // Saved as it asked: the next save asks nothing again.
        typeAtTheEnd(QStringLiteral("!"));
        click("Command9");
        QCOMPARE(m_dialogs->questions().size(), asked ? 1 : 0);
    }
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestEditorPanel::eightBitDocument_keepsPastedCharactersItCantHold()
{
    QVERIFY(writeBytes(path(QStringLiteral("latin.txt")), "caf\xe9 "));
    files()->refresh();
    openFile(QStringLiteral("latin.txt"));
    QApplication::clipboard()->setText(QStringLiteral("\u20ac 5"));
    text1()->setFocus();
    text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClick(text1(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(boxBytes()), QStringLiteral("caf\u00e9 \u20ac 5"));
    // The caret stayed behind the pasted text, where typing goes on.
    typeText(text1(), QStringLiteral("!"));
    QCOMPARE(QString::fromUtf8(boxBytes()), QStringLiteral("caf\u00e9 \u20ac 5!"));
}

void TestEditorPanel::save_refusesDevices_data()
{
    QTest::addColumn<bool>("throughALink"); // Save Changes to a link that now leads to a device
    QTest::newRow("Save to the null device") << false;
    QTest::newRow("Save Changes through a link to a device") << true;
}

void TestEditorPanel::save_refusesDevices()
{
    QFETCH(bool, throughALink);
    const QString devices = deviceFolder();
    const QString device = devices + QStringLiteral("null");
    const QString link = path(QStringLiteral("link.txt"));
    if (throughALink) {
        QVERIFY(QFile::link(path(QStringLiteral("a.txt")), link));
        files()->refresh();
        openFile(QStringLiteral("link.txt"));
        QVERIFY(QFile::remove(link));
        QVERIFY(QFile::link(device, link));
        typeAtTheEnd(QStringLiteral("typed"));
        click("Command9");
        verifyFailureShown(link);
        QVERIFY(QFileInfo(link).isSymLink());
    } else {
        typeAtTheEnd(QStringLiteral("typed"));
        saveAs(devices, QStringLiteral("null"));
        verifyFailureShown(device);
    }
    QVERIFY(m_dialogs->questions().isEmpty());
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(device).constData(), &status), 0);
    QVERIFY(S_ISCHR(status.st_mode));
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), QByteArray("alpha\r\n"));
}

// A listed file replaced by a named pipe after the list was read.
void TestEditorPanel::open_refusesANamedPipeWithoutWaiting()
{
    QVERIFY(writeBytes(path(QStringLiteral("pipe.txt")), "was a file\n"));
    files()->refresh();
    clickFile(QStringLiteral("pipe.txt"));
    QVERIFY(QFile::remove(path(QStringLiteral("pipe.txt"))));
    QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.txt"))).constData(), 0600) == 0);
    typeAtTheEnd(QStringLiteral("kept"));
    click("Command2");
    verifyFailureShown(path(QStringLiteral("pipe.txt")));
    QCOMPARE(boxBytes(), QByteArray("kept"));
    QVERIFY(button("Command9")->isHidden());
}

void TestEditorPanel::open_readsAFileOfProcToItsEnd()
{
    QVERIFY(folders()->setPath(QStringLiteral("/proc/self")));
    if (!fileRows().contains(QStringLiteral("status")))
        QSKIP("/proc is not listed here");
    clickFile(QStringLiteral("status"));
    QCOMPARE(documentPath(), QStringLiteral("/proc/self/status"));
    click("Command2");
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY2(boxBytes().startsWith("Name:"), boxBytes().left(40).constData());
    QVERIFY(!button("Command9")->isHidden());
}

// A name with the byte 0xFF beside its namesake with U+FFFD, both listed alike: Open File reads
// the one picked, and Save and Save Changes write the one named, by its bytes.
void TestEditorPanel::exactNames_openAndSaveOnlyTheFileNamed()
{
    const QByteArray folder = QFile::encodeName(m_dir->path());
    const QString namesake = path(QStringLiteral("caf\uFFFD.txt"));
    QVERIFY(writeBytes(namesake, "namesake\r\n"));
    const QByteArray rawName = folder + "/caf\xff.txt";
    const QByteArray savedName = folder + "/new\xff.txt";
    QVERIFY(writeBytesExactly(rawName, "raw\r\n"));
    files()->refresh();
    waitForList(files());

    // Both rows show U+FFFD; the list tells them apart by their names' bytes.
    bool picked = false;
    for (int row = 0; row < files()->model()->rowCount() && !picked; ++row) {
        const QModelIndex index = files()->model()->index(row, 0);
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {},
                          files()->visualRect(index).center());
        picked = platform::encodeFileName(files()->fileName()) == "caf\xff.txt";
    }
    QVERIFY(picked);
    click("Command2");
    QCOMPARE(boxBytes(), QByteArray("raw\r\n"));
    typeAtTheEnd(QStringLiteral("more"));
    click("Command9");
    QCOMPARE(readBytesExactly(rawName), QByteArray("raw\r\nmore\r\n"));

    saveAs(m_dir->path(), platform::decodeFileName("new\xff.txt"));
    typeAtTheEnd(QStringLiteral("!"));
    click("Command9");
    QCOMPARE(readBytesExactly(savedName), QByteArray("raw\r\nmore!\r\n"));
    QCOMPARE(readBytesExactly(rawName), QByteArray("raw\r\nmore\r\n"));
    QCOMPARE(readBytes(namesake), QByteArray("namesake\r\n"));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("new\uFFFD.txt"))));
    QVERIFY(m_dialogs->questions().isEmpty());
    QVERIFY(m_dialogs->messages().isEmpty());
    // QTemporaryDir can't remove names that are no text.
    QVERIFY(::unlink(rawName.constData()) == 0);
    QVERIFY(::unlink(savedName.constData()) == 0);
}

void TestEditorPanel::styleButtons_turnTheirStyleOn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style"); // 0 bold, 1 italic, 2 underline, 3 strikeout
    QTest::newRow("Bold") << QStringLiteral("Command10") << 0;
    QTest::newRow("Italic") << QStringLiteral("Command11") << 1;
    QTest::newRow("Underline") << QStringLiteral("Command12") << 2;
    QTest::newRow("Strikeout") << QStringLiteral("Command13") << 3;
}

void TestEditorPanel::styleButtons_turnTheirStyleOn()
{
    QFETCH(QString, name);
    QFETCH(int, style);
    QTest::keyClicks(text1(), QStringLiteral("abc"));
    const auto struckThrough = [this](long position) {
        return text1()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, strikeoutIndicator,
                                      position) != 0;
    };
    QVERIFY(!struckThrough(0));
    const EditorLook before = m_panel->currentLook();
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
        EditorLook expected = before;
        (style == 0   ? expected.bold
         : style == 1 ? expected.italic
         : style == 2 ? expected.underline
                      : expected.strikeout) = true;
        QCOMPARE(m_panel->currentLook(), expected);
    }
    const unsigned long defaultStyle = QsciScintillaBase::STYLE_DEFAULT;
    const unsigned int query[] = {QsciScintillaBase::SCI_STYLEGETBOLD,
                                  QsciScintillaBase::SCI_STYLEGETITALIC,
                                  QsciScintillaBase::SCI_STYLEGETUNDERLINE};
    if (style < 3) {
        QVERIFY(text1()->SendScintilla(query[style], defaultStyle) != 0);
        // Every style takes the default style's look.
        QVERIFY(text1()->SendScintilla(query[style], 0UL) != 0);
    } else {
        // The strikeout indicator covers the whole text.
        for (long position = 0; position < 3; ++position)
            QVERIFY2(struckThrough(position), qPrintable(QString::number(position)));
    }
}

void TestEditorPanel::fontColour_takesOnlyAPaletteIndex_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QColor>("colour"); // invalid: unchanged
    QTest::newRow("0 black") << QStringLiteral("0") << QColor(0, 0, 0);
    QTest::newRow("4 red") << QStringLiteral("4") << QColor(0x80, 0, 0);
    QTest::newRow("15 white") << QStringLiteral("15") << QColor(0xff, 0xff, 0xff);
    QTest::newRow("16") << QStringLiteral("16") << QColor();
    QTest::newRow("-1") << QStringLiteral("-1") << QColor();
    QTest::newRow("empty") << QString() << QColor();
    QTest::newRow("letters") << QStringLiteral("blue") << QColor();
}

void TestEditorPanel::fontColour_takesOnlyAPaletteIndex()
{
    QFETCH(QString, answer);
    QFETCH(QColor, colour);
    m_dialogs->answerInput(QStringLiteral("2"));
    click("Command15");
    const QColor green(0, 0x80, 0);
    QCOMPARE(m_panel->currentLook().colour, green);
    m_dialogs->answerInput(answer);
    click("Command15");
    QCOMPARE(m_dialogs->inputs().last().text, QStringLiteral("Enter a color number from 1 to 15"));
    QCOMPARE(m_dialogs->inputs().last().title, QStringLiteral("Font Color"));
    const QColor expected = colour.isValid() ? colour : green;
    QCOMPARE(m_panel->currentLook().colour, expected);
    const long bgr =
        text1()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE,
                               static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT));
    QCOMPARE(bgr, long{expected.red() | expected.green() << 8 | expected.blue() << 16});
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestEditorPanel::fontSize_takesOnlyAPositiveNumber_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<float>("size"); // 0: unchanged
    QTest::newRow("12") << QStringLiteral("12") << 12.0F;
    QTest::newRow("fraction") << QStringLiteral("10.5") << 10.5F;
    QTest::newRow("empty") << QString() << 0.0F;
    QTest::newRow("text") << QStringLiteral("large") << 0.0F;
    QTest::newRow("zero") << QStringLiteral("0") << 0.0F;
    QTest::newRow("absurd") << QStringLiteral("1E9") << 0.0F;
}

void TestEditorPanel::fontSize_takesOnlyAPositiveNumber()
{
    QFETCH(QString, answer);
    QFETCH(float, size);
    const float before = m_panel->currentLook().pointSize;
    m_dialogs->answerInput(answer);
    click("Command17");
    QCOMPARE(m_dialogs->inputs().last().text, QStringLiteral("Specify the size of the text"));
    QCOMPARE(m_dialogs->inputs().last().title, QStringLiteral("Font Size"));
    const float expected = size > 0.0F ? size : before;
    QCOMPARE(m_panel->currentLook().pointSize, expected);
    QCOMPARE(text1()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL,
                                    static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT)),
             std::lround(expected * 100.0F));
}

void TestEditorPanel::fontFace_keepsTheStyles_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("face"); // empty: unchanged
    QTest::newRow("installed face")
        << QStringLiteral("DejaVu Sans Mono") << QStringLiteral("DejaVu Sans Mono");
    QTest::newRow("unknown face") << QStringLiteral("No Such Face")
                                  << QStringLiteral("No Such Face");
    QTest::newRow("cancel") << QString() << QString();
}

void TestEditorPanel::fontFace_keepsTheStyles()
{
    QFETCH(QString, answer);
    QFETCH(QString, face);
    click("Command10");
    click("Command13");
    const EditorLook before = m_panel->currentLook();
    m_dialogs->answerInput(answer);
    click("Command16");
    QCOMPARE(m_dialogs->inputs().last().text, QStringLiteral("Specify the Font Name"));
    QCOMPARE(m_dialogs->inputs().last().title, QStringLiteral("Font Face"));
    EditorLook expected = before;
    if (!face.isEmpty())
        expected.face = face;
    QCOMPARE(m_panel->currentLook(), expected);
    QVERIFY(m_panel->currentLook().bold && m_panel->currentLook().strikeout);
    char shown[256] = {};
    text1()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT,
                           static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT),
                           static_cast<void*>(shown));
    QCOMPARE(QString::fromUtf8(shown), expected.face);
}

void TestEditorPanel::normal_resetsEverything()
{
    for (const char* style : {"Command10", "Command11", "Command12", "Command13"})
        click(style);
    m_dialogs->answerInput(QStringLiteral("4"));
    click("Command15");
    m_dialogs->answerInput(QStringLiteral("DejaVu Serif"));
    click("Command16");
    m_dialogs->answerInput(QStringLiteral("20"));
    click("Command17");
    QTest::keyClicks(text1(), QStringLiteral("abc"));
    click("Command14");
    QCOMPARE(m_panel->currentLook(), editor::normalLook());
    const unsigned long defaultStyle = QsciScintillaBase::STYLE_DEFAULT;
    QCOMPARE(text1()->SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, defaultStyle), 0L);
    QCOMPARE(text1()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, defaultStyle),
             800L);
    QCOMPARE(text1()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, defaultStyle), 0L);
    QCOMPARE(
        text1()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, strikeoutIndicator, 1L),
        0L);
}

void TestEditorPanel::strikeout_coversTextTypedAndOpenedLater()
{
    QTest::keyClicks(text1(), QStringLiteral("ab"));
    click("Command13");
    text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(text1(), QStringLiteral("cd"));
    text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
    QTest::keyClicks(text1(), QStringLiteral("z"));
    const auto struckAt = [this](long position) {
        return text1()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, strikeoutIndicator,
                                      position) != 0;
    };
    QCOMPARE(boxBytes(), QByteArray("zabcd"));
    for (long position = 0; position < 5; ++position)
        QVERIFY2(struckAt(position), qPrintable(QString::number(position)));
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::DontSave);
    openFile(QStringLiteral("b.txt"));
    QCOMPARE(boxBytes(), QByteArray("bravo\r\n"));
    for (long position = 0; position < 7; ++position)
        QVERIFY2(struckAt(position), qPrintable(QString::number(position)));
}

// Large documents are edited as small ones: text typed is struck through at once.
void TestEditorPanel::strikeout_coversTextTypedIntoALargeDocument()
{
    QByteArray line(63, 'x');
    line += '\n';
    const QByteArray bytes = line.repeated((qint64{9} << 20) / line.size());
    QVERIFY(writeBytes(path(QStringLiteral("large.txt")), bytes));
    files()->refresh();
    click("Command13");
    openFile(QStringLiteral("large.txt"));
    QCOMPARE(boxBytes().size(), bytes.size());
    const long end = long(bytes.size());
    text1()->setFocus();
    text1()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(text1(), QStringLiteral("yz"));
    QCOMPARE(text1()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), end + 2);
    QVERIFY(text1()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, strikeoutIndicator,
                                   end + 1) != 0);
    QVERIFY(text1()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, strikeoutIndicator,
                                   0L) != 0);
}

void TestEditorPanel::look_survivesAFontChangeOfTheBox()
{
    m_dialogs->answerInput(QStringLiteral("14"));
    click("Command17");
    click("Command11");
    text1()->setFont(QFont(QStringLiteral("DejaVu Serif"), 20));
    const unsigned long defaultStyle = QsciScintillaBase::STYLE_DEFAULT;
    QCOMPARE(text1()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, defaultStyle),
             1400L);
    QVERIFY(text1()->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, defaultStyle) != 0);
}

void TestEditorPanel::largeOpen_runsOffTheWindowsThreadWithTheClashingCommandsDisabled()
{
    const QByteArray bytes = pickLargeDocument();
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto openThread = std::make_shared<std::atomic<QThread*>>(nullptr);
    m_panel->setOpenPacer([release, openThread](const platform::WorkControl& control) {
        *openThread = QThread::currentThread();
        while (!release->load() && !control.cancelled())
            QThread::yieldCurrentThread();
    });
    QTest::keyClicks(text1(), QStringLiteral("before"));
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::DontSave);
    click("Command2");
    QTRY_VERIFY(openThread->load() != nullptr);
    QVERIFY(openThread->load() != QThread::currentThread());
    QVERIFY(m_panel->openWork().running());
    for (const char* name : {"Command2", "Command3", "Command4", "Text1"})
        QVERIFY2(!control<QWidget>(QLatin1String(name))->isEnabled(), name);
    QVERIFY(button("Command10")->isEnabled());
    QCOMPARE(boxBytes(), QByteArray("before"));
    *release = true;
    m_panel->openWork().waitForIdle();
    QCOMPARE(boxBytes(), bytes);
    for (const char* name : {"Command2", "Command3", "Command4", "Text1"})
        QVERIFY2(control<QWidget>(QLatin1String(name))->isEnabled(), name);
    QVERIFY(!button("Command9")->isHidden());
    QVERIFY(m_dialogs->messages().isEmpty());
}

// The box keeps its text, its look and its undo history; the document stays the one it was.
void TestEditorPanel::cancelledOpen_leavesTheBoxAsItWas()
{
    pickLargeDocument();
    QTest::keyClicks(text1(), QStringLiteral("kept"));
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto pieces = std::make_shared<std::atomic<int>>(0);
    holdOpens(release, pieces);
    m_dialogs->answerSaveQuestion(platform::SaveAnswer::DontSave);
    click("Command2");
    QVERIFY(m_panel->openWork().running());
    m_panel->openWork().cancel();
    m_panel->openWork().waitForIdle();
    QCOMPARE(boxBytes(), QByteArray("kept"));
    QVERIFY(text1()->SendScintilla(QsciScintillaBase::SCI_CANUNDO) != 0);
    QVERIFY(button("Command9")->isHidden());
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(text1()->isEnabled() && button("Command2")->isEnabled());
    QCOMPARE(pieces->load(), 1);
}

// A file named on the command line or dropped while a large one is read: the newer open wins,
// and the box never holds one file's text under the other's name.
void TestEditorPanel::smallOpen_duringALargeOne_replacesIt()
{
    pickLargeDocument();
    // Only the large open, on a thread of its own, is held.
    auto release = std::make_shared<std::atomic<bool>>(false);
    m_panel->setOpenPacer([release](const platform::WorkControl& control) {
        while (QThread::currentThread() != qApp->thread() && !release->load() &&
               !control.cancelled())
            QThread::yieldCurrentThread();
    });
    click("Command2");
    QVERIFY(m_panel->openWork().running());
    m_panel->openDocument(path(QStringLiteral("a.txt")));
    *release = true;
    while (m_panel->openWork().running())
        m_panel->openWork().waitForIdle();
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(boxBytes(), QByteArray("alpha\r\n"));
    typeAtTheEnd(QStringLiteral("more"));
    click("Command9");
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(readBytes(path(QStringLiteral("a.txt"))), QByteArray("alpha\r\nmore\r\n"));
}

// The open reads to the end of the file, past the size it had when the open began.
void TestEditorPanel::largeOpen_ofAFileThatGrows_readsItToItsEnd()
{
    const QByteArray bytes = pickLargeDocument();
    const QString large = path(QStringLiteral("large.txt"));
    const QByteArray added = QByteArray("added\r\n").repeated(1000);
    m_panel->setOpenPacer(
        [large, added, pieces = std::make_shared<int>(0)](const platform::WorkControl&) {
            if (++*pieces == 2) {
                QFile file(large);
                if (file.open(QIODevice::Append))
                    file.write(added);
            }
        });
    clickOpen();
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(boxBytes(), bytes + added);
    QVERIFY(!button("Command9")->isHidden());
}

void TestEditorPanel::closingDuringAnOpen_endsItCleanly()
{
    pickLargeDocument();
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto pieces = std::make_shared<std::atomic<int>>(0);
    holdOpens(release, pieces);
    click("Command2");
    QVERIFY(m_panel->openWork().running());
    m_panel.reset();
    // The open saw the cancel and stopped before its second piece.
    QCOMPARE(pieces->load(), 1);
    QVERIFY(m_dialogs->messages().isEmpty());
}

// A writable file in a folder that takes no new files (read-only; for root, immutable): the
// safety copy goes to the recovery folder and is gone once the file is written.
void TestEditorPanel::saveChanges_inAFolderThatTakesNoNewFiles_writesInPlace()
{
    const QString state = path(QStringLiteral("state"));
    m_panel->useRecoveryFolder(state);
    const QByteArray folder = QFile::encodeName(path(QStringLiteral("sub")));
    QVERIFY(writeBytes(path(QStringLiteral("sub/locked.txt")), "locked\r\n"));
    QVERIFY(folders()->setPath(path(QStringLiteral("sub"))));
    clickFile(QStringLiteral("locked.txt"));
    QCOMPARE(documentPath(), path(QStringLiteral("sub/locked.txt")));
    click("Command2");
    const auto lock = [&folder](bool on) {
        if (::geteuid() != 0)
            return ::chmod(folder.constData(), on ? 0555 : 0755) == 0;
        const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool done = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        if (descriptor >= 0)
            ::close(descriptor);
        return done;
    };
    if (!lock(true))
        QSKIP("this file system can't make a folder immutable");
    typeAtTheEnd(QStringLiteral("more"));
    click("Command9");
    const bool unlocked = lock(false);
    QVERIFY(unlocked);
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(readBytes(path(QStringLiteral("sub/locked.txt"))), QByteArray("locked\r\nmore\r\n"));
    QCOMPARE(QDir(path(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("locked.txt")});
    QVERIFY(QDir(state).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The box takes documents of at most the limit (here 100 bytes), counted as it holds them:
// one typed character must not make a saved document that the editor then refuses to open.
void TestEditorPanel::save_refusesADocumentThatCouldNotBeOpenedAgain()
{
    m_panel->setDocumentLimit(100);
    const QByteArray full(100, 'x');
    QVERIFY(writeBytes(path(QStringLiteral("full.txt")), full));
    files()->refresh();
    openFile(QStringLiteral("full.txt"));
    QCOMPARE(boxBytes(), full);
    typeAtTheEnd(QStringLiteral("y"));
    click("Command9");
    verifyFailureShown(path(QStringLiteral("full.txt")));
    QVERIFY2(m_dialogs->messages().last().text.contains(QLocale().toString(101)),
             qPrintable(m_dialogs->messages().last().text));
    QCOMPARE(readBytes(path(QStringLiteral("full.txt"))), full);
    QVERIFY(!button("Command9")->isHidden());
    saveAs(m_dir->path(), QStringLiteral("copy.txt"));
    QCOMPARE(m_dialogs->messages().size(), 2);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("copy.txt"))));

    // Taken back to what fits, it is saved, and opens again.
    QTest::keyClick(text1(), Qt::Key_Backspace);
    click("Command9");
    QCOMPARE(m_dialogs->messages().size(), 2);
    QCOMPARE(readBytes(path(QStringLiteral("full.txt"))), full);
    clickOpen();
    QCOMPARE(m_dialogs->messages().size(), 2);
    QCOMPARE(boxBytes(), full);

    // A new document gets a line end: 99 characters make 101 bytes.
    click("Command3");
    typeAtTheEnd(QString(99, QLatin1Char('n')));
    saveAs(m_dir->path(), QStringLiteral("new.txt"));
    QCOMPARE(m_dialogs->messages().size(), 3);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("new.txt"))));
}

QTEST_MAIN(TestEditorPanel)
#include "test_editorpanel.moc"
