// SPDX-License-Identifier: GPL-3.0-or-later
#include "panelfixture.h"
#include "platform/datetime.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/twips.h"
#include "scripteddialogs.h"
#include "smallvolume.h"
#include "testhelpers.h"
#include "unprivileged.h"

#include <fcntl.h>
#include <memory>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::QuestionAnswer;

class TestFileManagerPanel : public QObject, private PanelFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frame_hasItsCaptionPlaceAndFont();
    void controls_standInTheirPlaces_data();
    void controls_standInTheirPlaces();
    void labels_nameTheirBoxes_data();
    void labels_nameTheirBoxes();
    void dateLabel_isWhiteWithASingleLineBorder();
    void tabOrder_followsThePanel();

    void createFolder_makesTheTypedFolder_data();
    void createFolder_makesTheTypedFolder();
    void createFolder_inTheRootFolder_joinsWithOneSeparator();
    void joinPath_withARootFolder_putsNoSecondSeparator_data();
    void joinPath_withARootFolder_putsNoSecondSeparator();
    void deleteFolder_asksThenRemovesAnEmptyFolder_data();
    void deleteFolder_asksThenRemovesAnEmptyFolder();
    void deleteFile_deletesTheSelectedFile_data();
    void deleteFile_deletesTheSelectedFile();
    void deleteFile_whereTheTrashCantTakeIt_asksFirst_data();
    void deleteFile_whereTheTrashCantTakeIt_asksFirst();
    void deleteFile_withNoFileSelected_doesNothing();
    void copyFile_emptiesTheBoxesOnlyOnSuccess_data();
    void copyFile_emptiesTheBoxesOnlyOnSuccess();
    void copyFile_ontoWhatIsNoRegularFile_isRefused_data();
    void copyFile_ontoWhatIsNoRegularFile_isRefused();
    void copyFile_disablesTheCommandsThatClashUntilItEnds();
    void copyFile_ontoAReadOnlyFile_isReported();
    void renameItem_keepsTheBoxes_data();
    void renameItem_keepsTheBoxes();
    void fileClick_showsTheDateOfTheFile();
    void fileClick_onAVanishedFile_keepsTheDate();
    void symbolicLinkLoop_isHarmless();
    void commands_actOnlyOnThePickedEntry_data();
    void commands_actOnlyOnThePickedEntry();

private:
    QString dateText() const { return control<QLabel>(QStringLiteral("Label32"))->text(); }

    void click(const char* button) const
    {
        QTest::mouseClick(control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
    }
    // Copy File, and the wait for the copy's end: Copy File is usable again only then.
    void copy() const
    {
        click("Command21");
        QTRY_VERIFY(control<QPushButton>(QStringLiteral("Command21"))->isEnabled());
    }
    // Types into a box, replacing what it held.
    void type(const char* name, const QString& text) const
    {
        QLineEdit* edit = box(name);
        edit->clear();
        typeText(edit, text);
        QCOMPARE(edit->text(), text);
    }
    void clickFile(const QString& name) const { ::clickFile(files(), name); }
    QStringList fileRows() const { return rowTexts(files()); }
    QStringList folderRows() const { return rowTexts(folders()); }
    QString expand(QString text) const
    {
        return text.replace(QStringLiteral("{dir}"), m_dir->path());
    }
    // The last message box told of a failure: it names each path and says why.
    void verifyFailureShown(const QStringList& paths) const;
};

// Each case opens the panel on a fresh folder holding a.txt, b.txt, "-x ü.txt", the empty
// folder "sub" and the folder "full" with one file.
void TestFileManagerPanel::init()
{
    makeFolders();
    QVERIFY(writeBytes(path(QStringLiteral("a.txt")), "alpha\n"));
    QVERIFY(writeBytes(path(QStringLiteral("b.txt")), "bravo\n"));
    QVERIFY(writeBytes(path(QStringLiteral("-x ü.txt")), "dash\n"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("full")));
    QVERIFY(writeBytes(path(QStringLiteral("full/inner.txt")), "inner\n"));
    openPanel();
}

void TestFileManagerPanel::cleanup()
{
    closePanel();
}

void TestFileManagerPanel::verifyFailureShown(const QStringList& paths) const
{
    QVERIFY(!m_dialogs->messages().isEmpty());
    const ScriptedDialogs::Shown& shown = m_dialogs->messages().last();
    QCOMPARE(shown.buttons, MessageButtons::Ok);
    for (const QString& failedPath : paths)
        QVERIFY2(shown.text.contains(QDir::toNativeSeparators(failedPath)), qPrintable(shown.text));
    // The action, a blank line, the paths, a blank line and the system's reason.
    const QStringList lines = shown.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), paths.size() + 4);
    QVERIFY(!lines.first().isEmpty());
    QVERIFY(!lines.last().isEmpty());
}

void TestFileManagerPanel::frame_hasItsCaptionPlaceAndFont()
{
    QCOMPARE(m_panel->objectName(), QStringLiteral("Frame5"));
    QCOMPARE(m_panel->title(), QStringLiteral("Windows Explorer Options"));
    QCOMPARE(m_panel->geometry(), platform::twipsRect(120, 1440, 11535, 6495));
    const QFont expected = platform::designFont(platform::msSansSerif(), 9.75, true);
    QCOMPARE(m_panel->font().family(), expected.family());
    QCOMPARE(m_panel->font().pointSizeF(), expected.pointSizeF());
    QVERIFY(m_panel->font().bold());
    // The frame's bold font is its caption's; the controls inside show the window's font.
    for (const QWidget* child : m_panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(differenceFromWindowFont(child), QString());
}

void TestFileManagerPanel::controls_standInTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");

    const auto row = [](const char* name, const char* caption, int left, int top, int width,
                        int height) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption)
                            << platform::twipsRect(left, top, width, height);
    };
    row("Command18", "Create Folder", 600, 1080, 1815, 495);
    row("Command19", "Delete Selected Folder", 600, 2280, 1815, 495);
    row("Command20", "Delete Selected File", 600, 3480, 1695, 495);
    row("Label33", "File's Date and Time of Creation or Modification:", 600, 4560, 2415, 375);
    row("Label32", "", 600, 5160, 2415, 375);
    row("Drive2", "", 3480, 480, 1935, 315);
    row("Dir2", "", 3480, 1080, 1935, 1665);
    row("File2", "", 3480, 3000, 1935, 1650);
    row("Label26", "File Copy:", 7920, 360, 2055, 255);
    row("Label27", "Source:", 6600, 840, 855, 255);
    row("Text6", "", 7680, 720, 2655, 375);
    row("Label28", "Destination:", 6600, 1680, 975, 255);
    row("Text7", "", 7680, 1560, 2655, 375);
    row("Command21", "Copy File", 8280, 2160, 1575, 375);
    row("Label29", "Rename File or Folder:", 8040, 2880, 2055, 255);
    row("Label30", "Path with old name", 6000, 3360, 1455, 375);
    row("Text8", "", 7680, 3360, 2775, 375);
    row("Label31", "Path with new name", 6000, 4560, 1455, 255);
    row("Text9", "", 7680, 4560, 2775, 375);
    row("Command22", "Rename File or Folder", 8160, 5400, 1815, 375);
}

void TestFileManagerPanel::controls_standInTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);

    auto* widget = control<QWidget>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), m_panel.get());
    QCOMPARE(widget->geometry(), place);
    QVERIFY(widget->isVisible());
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), caption);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), caption);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        QCOMPARE(edit->text(), caption);
    else
        QVERIFY(!widget->accessibleName().isEmpty());
}

void TestFileManagerPanel::labels_nameTheirBoxes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("box");

    QTest::newRow("source") << QStringLiteral("Label27") << QStringLiteral("Text6");
    QTest::newRow("destination") << QStringLiteral("Label28") << QStringLiteral("Text7");
    QTest::newRow("old name") << QStringLiteral("Label30") << QStringLiteral("Text8");
    QTest::newRow("new name") << QStringLiteral("Label31") << QStringLiteral("Text9");
}

void TestFileManagerPanel::labels_nameTheirBoxes()
{
    QFETCH(QString, label);
    QFETCH(QString, box);

    auto* caption = control<QLabel>(label);
    auto* edit = control<QLineEdit>(box);
    QCOMPARE(caption->buddy(), edit);
    QCOMPARE(edit->accessibleName(), caption->text());
}

void TestFileManagerPanel::dateLabel_isWhiteWithASingleLineBorder()
{
    auto* label = control<QLabel>(QStringLiteral("Label32"));
    QCOMPARE(label->frameShape(), QFrame::Box);
    QCOMPARE(label->frameShadow(), QFrame::Plain);
    QCOMPARE(label->lineWidth(), 1);
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(label->accessibleName(), control<QLabel>(QStringLiteral("Label33"))->text());
}

void TestFileManagerPanel::tabOrder_followsThePanel()
{
    const QStringList expected{
        QStringLiteral("Command18"), QStringLiteral("Command19"), QStringLiteral("Command20"),
        QStringLiteral("Drive2"),    QStringLiteral("Dir2"),      QStringLiteral("File2"),
        QStringLiteral("Text6"),     QStringLiteral("Text7"),     QStringLiteral("Command21"),
        QStringLiteral("Text8"),     QStringLiteral("Text9"),     QStringLiteral("Command22")};
    QStringList order;
    QWidget* widget = control<QWidget>(expected.first());
    do {
        if (expected.contains(widget->objectName()))
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != control<QWidget>(expected.first()) && order.size() < expected.size());
    QCOMPARE(order, expected);
}

void TestFileManagerPanel::createFolder_makesTheTypedFolder_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("reported");

    QTest::newRow("plain name") << QStringLiteral("Reports") << true << false;
    QTest::newRow("spaces kept as typed") << QStringLiteral(" New Folder ") << true << false;
    QTest::newRow("non-ASCII") << QStringLiteral("Überstraße ✓") << true << false;
    QTest::newRow("leading dash") << QStringLiteral("-rf") << true << false;
    QTest::newRow("cancelled or empty") << QString() << false << false;
    QTest::newRow("taken by a folder") << QStringLiteral("sub") << false << true;
    QTest::newRow("taken by a file") << QStringLiteral("a.txt") << false << true;
    QTest::newRow("through a regular file") << QStringLiteral("a.txt/x") << false << true;
    QTest::newRow("in a missing folder") << QStringLiteral("missing/x") << false << true;
}

void TestFileManagerPanel::createFolder_makesTheTypedFolder()
{
    QFETCH(QString, answer);
    QFETCH(bool, made);
    QFETCH(bool, reported);
    DiskTree expected = tree();
    m_dialogs->answerInput(answer);

    click("Command18");

    QCOMPARE(m_dialogs->inputs().size(), 1);
    QCOMPARE(m_dialogs->inputs().first().text, QStringLiteral("Type the Name of the Folder!"));
    QCOMPARE(m_dialogs->inputs().first().title, QStringLiteral("Create a New Folder"));
    if (made) {
        expected.insert(answer, QStringLiteral("folder"));
        QVERIFY(folderRows().contains(answer));
    }
    QCOMPARE(tree(), expected);
    QCOMPARE(m_dialogs->messages().size(), reported ? 1 : 0);
    if (reported)
        verifyFailureShown({path(answer)});
    QCOMPARE(folders()->path(), m_dir->path());
}

// A name taken at the root shows the path the panel built, without writing to the root.
void TestFileManagerPanel::createFolder_inTheRootFolder_joinsWithOneSeparator()
{
    const QString root = QDir::rootPath();
    const QString taken = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    QVERIFY(!taken.isEmpty());
    QVERIFY(folders()->setPath(root));
    m_dialogs->answerInput(taken);

    click("Command18");

    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().first().text.split(QLatin1Char('\n')).contains(root + taken));
    QCOMPARE(folders()->path(), root);
}

void TestFileManagerPanel::joinPath_withARootFolder_putsNoSecondSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("Reports")
                          << QStringLiteral("/Reports");
    QTest::newRow("folder") << QStringLiteral("/data") << QStringLiteral("Reports")
                            << QStringLiteral("/data/Reports");
    QTest::newRow("root and no file") << QStringLiteral("/") << QString() << QStringLiteral("/");
}

void TestFileManagerPanel::joinPath_withARootFolder_putsNoSecondSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(platform::joinPath(folder, name), expected);
}

void TestFileManagerPanel::deleteFolder_asksThenRemovesAnEmptyFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("removedByOthers");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("reported");

    QTest::newRow("empty, OK") << QStringLiteral("sub") << MessageAnswer::Ok << false << true
                               << false;
    QTest::newRow("empty, Cancel")
        << QStringLiteral("sub") << MessageAnswer::Cancel << false << false << false;
    QTest::newRow("not empty, OK")
        << QStringLiteral("full") << MessageAnswer::Ok << false << false << true;
    QTest::newRow("removed by another program, OK")
        << QStringLiteral("sub") << MessageAnswer::Ok << true << false << true;
}

void TestFileManagerPanel::deleteFolder_asksThenRemovesAnEmptyFolder()
{
    QFETCH(QString, folder);
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, removedByOthers);
    QFETCH(bool, removed);
    QFETCH(bool, reported);
    const QString openFolder = path(folder);
    QVERIFY(folders()->setPath(openFolder));
    QCOMPARE(files()->path(), openFolder);
    if (removedByOthers)
        QVERIFY(QDir(m_dir->path()).rmdir(folder));
    DiskTree expected = tree();
    m_dialogs->answerMessage(answer);

    click("Command19");

    QCOMPARE(m_dialogs->messages().first().text,
             QStringLiteral("Are you sure to delete ") + openFolder);
    QCOMPARE(m_dialogs->messages().first().buttons, MessageButtons::OkCancel);
    QCOMPARE(m_dialogs->messages().size(), reported ? 2 : 1);
    if (reported)
        verifyFailureShown({openFolder});
    if (removed)
        expected.remove(folder);
    QCOMPARE(tree(), expected);
    // A folder that is gone leaves the lists on its parent.
    const QString nowOpen = QFileInfo::exists(openFolder) ? openFolder : m_dir->path();
    QCOMPARE(folders()->path(), nowOpen);
    QCOMPARE(files()->path(), nowOpen);
    if (nowOpen == m_dir->path())
        QVERIFY(!folderRows().contains(folder));
}

void TestFileManagerPanel::deleteFile_deletesTheSelectedFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removedByOthers");

    QTest::newRow("file") << QStringLiteral("a.txt") << false;
    QTest::newRow("leading dash, space, non-ASCII") << QStringLiteral("-x ü.txt") << false;
    QTest::newRow("deleted by another program") << QStringLiteral("b.txt") << true;
}

void TestFileManagerPanel::deleteFile_deletesTheSelectedFile()
{
    QFETCH(QString, name);
    QFETCH(bool, removedByOthers);
    clickFile(name);
    const QByteArray content = readBytes(path(name));
    if (removedByOthers)
        QVERIFY(QFile::remove(path(name)));
    DiskTree expected = tree();
    expected.remove(name);

    click("Command20");

    QCOMPARE(tree(), expected);
    QVERIFY(m_dialogs->questions().isEmpty());
    if (!removedByOthers)
        QCOMPARE(readBytes(trashed(name.toUtf8())), content);
    QCOMPARE(m_dialogs->messages().size(), removedByOthers ? 1 : 0);
    if (removedByOthers)
        verifyFailureShown({path(name)});
    QVERIFY(!fileRows().contains(name));
    QVERIFY(fileRows().contains(QStringLiteral("a.txt")) || name == QStringLiteral("a.txt"));
    QCOMPARE(files()->path(), m_dir->path());
}

// Where nothing can go to a trash, the file would be lost: the user decides, and the default
// keeps it.
void TestFileManagerPanel::deleteFile_whereTheTrashCantTakeIt_asksFirst_data()
{
    QTest::addColumn<bool>("noTrash"); // otherwise a name too long for the trash's info file
    QTest::addColumn<QuestionAnswer>("answer");

    QTest::newRow("no trash on the drive, Yes deletes for good") << true << QuestionAnswer::Yes;
    QTest::newRow("no trash on the drive, No keeps the file") << true << QuestionAnswer::No;
    QTest::newRow("name too long for the trash, Yes deletes for good")
        << false << QuestionAnswer::Yes;
    QTest::newRow("name too long for the trash, No keeps the file") << false << QuestionAnswer::No;
}

void TestFileManagerPanel::deleteFile_whereTheTrashCantTakeIt_asksFirst()
{
    QFETCH(bool, noTrash);
    QFETCH(QuestionAnswer, answer);
    QString folder = m_dir->path();
    QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".txt");
    QString why =
        QStringLiteral(".\n\n") + platform::asSentence(platform::systemReason(ENAMETOOLONG));
    std::unique_ptr<SmallVolume> mounted;
    if (noTrash) {
        folder = path(QStringLiteral("volume"));
        QVERIFY(QDir().mkdir(folder));
        mounted = std::make_unique<SmallVolume>(folder, "1m");
        if (!mounted->mounted())
            QSKIP("no right to mount a volume of the test's own");
        // The volume's trash can't be made: its name is taken by a file.
        QVERIFY(writeBytes(folder + QStringLiteral("/.Trash-") + QString::number(::getuid()), ""));
        name = QStringLiteral("only.txt");
        why = QStringLiteral(": its drive has none.");
    }
    const QString file = platform::joinPath(folder, name);
    QVERIFY(writeBytes(file, "only\n"));
    QVERIFY(folders()->setPath(folder));
    files()->refresh();
    clickFile(name);
    DiskTree expected = tree();
    if (answer == QuestionAnswer::Yes)
        expected.remove(QDir(m_dir->path()).relativeFilePath(file));
    m_dialogs->answerQuestion(answer);

    click("Command20");

    QCOMPARE(m_dialogs->questions().size(), 1);
    QCOMPARE(m_dialogs->questions().first().text,
             file + QStringLiteral(" can't be moved to the trash") + why +
                 QStringLiteral("\n\nDelete it for good?"));
    QCOMPARE(m_dialogs->questions().first().defaultAnswer, QuestionAnswer::No);
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(tree(), expected);
    QCOMPARE(fileRows().contains(name), answer == QuestionAnswer::No);
}

void TestFileManagerPanel::deleteFile_withNoFileSelected_doesNothing()
{
    QVERIFY(files()->fileName().isEmpty());
    const DiskTree before = tree();

    click("Command20");

    QCOMPARE(tree(), before);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestFileManagerPanel::copyFile_emptiesTheBoxesOnlyOnSuccess_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("replace"); // the answer to "Replace it?"; empty: not asked
    QTest::addColumn<QString>("written"); // the file in the open folder that gets a.txt's content

    const auto row = [](const char* name, const char* source, const char* destination,
                        const char* replace, const char* written) {
        QTest::newRow(name) << QString::fromUtf8(source) << QString::fromUtf8(destination)
                            << QString::fromUtf8(replace) << QString::fromUtf8(written);
    };
    row("new file", "{dir}/a.txt", "{dir}/c.txt", "", "c.txt");
    row("onto an existing file, replaced", "{dir}/a.txt", "{dir}/b.txt", "Yes", "b.txt");
    row("onto an existing file, kept", "{dir}/a.txt", "{dir}/b.txt", "No", "");
    row("name with spaces and non-ASCII", "{dir}/a.txt", "{dir}/ Kopie ü.txt", "", " Kopie ü.txt");
    row("onto itself spelled differently", "{dir}/a.txt", "{dir}/sub/../a.txt", "", "");
    row("missing source", "{dir}/missing.txt", "{dir}/c.txt", "", "");
    row("a folder as source", "{dir}/full", "{dir}/c.txt", "", "");
    row("a folder as destination", "{dir}/a.txt", "{dir}/sub", "", "");
    row("destination through a regular file", "{dir}/a.txt", "{dir}/b.txt/c.txt", "", "");
    row("empty source", "", "{dir}/c.txt", "", "");
}

// A failure is told and keeps the boxes for correcting; a destination the user kept is no
// failure and needs no message.
void TestFileManagerPanel::copyFile_emptiesTheBoxesOnlyOnSuccess()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, replace);
    QFETCH(QString, written);
    source = expand(source);
    destination = expand(destination);
    DiskTree expected = tree();
    type("Text6", source);
    type("Text7", destination);
    if (!replace.isEmpty())
        m_dialogs->answerQuestion(replace == QStringLiteral("Yes") ? QuestionAnswer::Yes
                                                                   : QuestionAnswer::No);

    copy();

    if (replace.isEmpty()) {
        QVERIFY(m_dialogs->questions().isEmpty());
    } else {
        QCOMPARE(m_dialogs->questions().size(), 1);
        QCOMPARE(m_dialogs->questions().first().text,
                 destination + QStringLiteral(" already exists.\n\nReplace it?"));
        QCOMPARE(m_dialogs->questions().first().defaultAnswer, QuestionAnswer::No);
    }
    if (written.isEmpty()) {
        if (replace.isEmpty()) {
            QCOMPARE(m_dialogs->messages().size(), 1);
            verifyFailureShown({source, destination});
        } else {
            QVERIFY(m_dialogs->messages().isEmpty());
        }
        QCOMPARE(box("Text6")->text(), source);
        QCOMPARE(box("Text7")->text(), destination);
    } else {
        QVERIFY(m_dialogs->messages().isEmpty());
        expected.insert(written, expected.value(QStringLiteral("a.txt")));
        QVERIFY(box("Text6")->text().isEmpty());
        QVERIFY(box("Text7")->text().isEmpty());
        QVERIFY(fileRows().contains(written));
    }
    QCOMPARE(tree(), expected);
}

// Writing in place of a named pipe or a device would replace it with a file.
void TestFileManagerPanel::copyFile_ontoWhatIsNoRegularFile_isRefused_data()
{
    QTest::addColumn<QString>("destination");

    QTest::newRow("named pipe") << QStringLiteral("{dir}/pipe");
    QTest::newRow("link to a named pipe") << QStringLiteral("{dir}/linkToPipe");
    QTest::newRow("device") << QStringLiteral("/dev/null");
}

void TestFileManagerPanel::copyFile_ontoWhatIsNoRegularFile_isRefused()
{
    QFETCH(QString, destination);
    destination = expand(destination);
    QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0644) == 0);
    QVERIFY(QFile::link(path(QStringLiteral("pipe")), path(QStringLiteral("linkToPipe"))));
    const DiskTree before = tree();
    struct stat device = {};
    QVERIFY(::stat("/dev/null", &device) == 0 && S_ISCHR(device.st_mode));
    type("Text6", path(QStringLiteral("a.txt")));
    type("Text7", destination);

    copy();

    QVERIFY(m_dialogs->questions().isEmpty());
    QCOMPARE(m_dialogs->messages().size(), 1);
    verifyFailureShown({path(QStringLiteral("a.txt")), destination});
    QCOMPARE(tree(), before);
    QVERIFY(::stat("/dev/null", &device) == 0 && S_ISCHR(device.st_mode));
}

// The job is over only when the commands are back; until then none that clashes can start.
void TestFileManagerPanel::copyFile_disablesTheCommandsThatClashUntilItEnds()
{
    type("Text6", path(QStringLiteral("a.txt")));
    type("Text7", path(QStringLiteral("c.txt")));
    const QStringList guarded{QStringLiteral("Command19"), QStringLiteral("Command20"),
                              QStringLiteral("Command21"), QStringLiteral("Command22"),
                              QStringLiteral("Text6"),     QStringLiteral("Text7")};

    click("Command21");

    for (const QString& name : guarded)
        QVERIFY2(!control<QWidget>(name)->isEnabled(), qPrintable(name));
    QVERIFY(control<QWidget>(QStringLiteral("Command18"))->isEnabled());
    QVERIFY(folders()->isEnabled());
    QTRY_VERIFY(control<QWidget>(QStringLiteral("Command21"))->isEnabled());
    for (const QString& name : guarded)
        QVERIFY2(control<QWidget>(name)->isEnabled(), qPrintable(name));
    QCOMPARE(readBytes(path(QStringLiteral("c.txt"))), QByteArray("alpha\n"));
}

// Permission bits stop the user, not root: the copy runs as an unprivileged user.
void TestFileManagerPanel::copyFile_ontoAReadOnlyFile_isReported()
{
    QVERIFY(QFile::setPermissions(path(QStringLiteral("b.txt")), QFile::ReadOwner));
    const DiskTree before = tree();

    if (!runUnprivileged({m_dir->path()}, [this] {
            type("Text6", path(QStringLiteral("a.txt")));
            type("Text7", path(QStringLiteral("b.txt")));

            // Refused before the question whether to replace it.
            copy();

            QVERIFY(m_dialogs->allAnswered());
            QCOMPARE(m_dialogs->messages().size(), 1);
            verifyFailureShown({path(QStringLiteral("a.txt")), path(QStringLiteral("b.txt"))});
            QVERIFY(m_dialogs->messages().first().text.endsWith(
                platform::asSentence(platform::systemReason(EACCES))));
            QCOMPARE(box("Text7")->text(), path(QStringLiteral("b.txt")));
        }))
        return;

    QCOMPARE(tree(), before);
}

void TestFileManagerPanel::renameItem_keepsTheBoxes_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("moved");

    QTest::newRow("file") << QStringLiteral("a.txt") << QStringLiteral("renamed.txt") << true;
    QTest::newRow("folder") << QStringLiteral("sub") << QStringLiteral("Ordner ü") << true;
    QTest::newRow("leading dash") << QStringLiteral("-x ü.txt") << QStringLiteral("-y") << true;
    QTest::newRow("onto an existing file")
        << QStringLiteral("a.txt") << QStringLiteral("b.txt") << false;
    QTest::newRow("folder onto an empty folder")
        << QStringLiteral("full") << QStringLiteral("sub") << false;
    QTest::newRow("missing") << QStringLiteral("missing.txt") << QStringLiteral("c.txt") << false;
    QTest::newRow("into a missing folder")
        << QStringLiteral("a.txt") << QStringLiteral("missing/a.txt") << false;
}

void TestFileManagerPanel::renameItem_keepsTheBoxes()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(bool, moved);
    DiskTree expected = tree();
    type("Text8", path(oldName));
    type("Text9", path(newName));

    click("Command22");

    QCOMPARE(box("Text8")->text(), path(oldName));
    QCOMPARE(box("Text9")->text(), path(newName));
    if (moved) {
        QVERIFY(m_dialogs->messages().isEmpty());
        expected.insert(newName, expected.take(oldName));
        const QStringList listed = QFileInfo(path(newName)).isDir() ? folderRows() : fileRows();
        QVERIFY(listed.contains(newName));
        QVERIFY(!listed.contains(oldName));
    } else {
        QCOMPARE(m_dialogs->messages().size(), 1);
        verifyFailureShown({path(oldName), path(newName)});
    }
    QCOMPARE(tree(), expected);
}

void TestFileManagerPanel::fileClick_showsTheDateOfTheFile()
{
    const QDateTime moment(QDate(2021, 2, 3), QTime(16, 5, 6));
    QFile file(path(QStringLiteral("b.txt")));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(moment, QFileDevice::FileModificationTime));
    file.close();

    clickFile(QStringLiteral("b.txt"));

    QCOMPARE(dateText(), platform::dateTimeText(moment));
}

void TestFileManagerPanel::fileClick_onAVanishedFile_keepsTheDate()
{
    clickFile(QStringLiteral("a.txt"));
    const QString shown = dateText();
    QVERIFY(!shown.isEmpty());
    QVERIFY(QFile::remove(path(QStringLiteral("b.txt"))));

    clickFile(QStringLiteral("b.txt"));

    QCOMPARE(dateText(), shown);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestFileManagerPanel::symbolicLinkLoop_isHarmless()
{
    QVERIFY(QFile::link(path(QStringLiteral("loop")), path(QStringLiteral("loop"))));
    QVERIFY(QFile::link(path(QStringLiteral("there")), path(QStringLiteral("back"))));
    QVERIFY(QFile::link(path(QStringLiteral("back")), path(QStringLiteral("there"))));
    folders()->refresh();
    files()->refresh();
    QVERIFY(fileRows().contains(QStringLiteral("a.txt")));
    QVERIFY(!folders()->setPath(path(QStringLiteral("loop"))));
    const DiskTree before = tree();
    m_dialogs->answerInput(QStringLiteral("loop"));

    click("Command18");
    clickFile(QStringLiteral("a.txt"));
    click("Command20");

    QCOMPARE(m_dialogs->messages().size(), 1);
    verifyFailureShown({path(QStringLiteral("loop"))});
    DiskTree expected = before;
    expected.remove(QStringLiteral("a.txt"));
    QCOMPARE(tree(), expected);
    QCOMPARE(folders()->path(), m_dir->path());
}

void TestFileManagerPanel::commands_actOnlyOnThePickedEntry_data()
{
    QTest::addColumn<QString>("command");

    for (const char* command : {"file date", "Delete Selected File", "Create Folder",
                                "Delete Selected Folder", "Copy File", "Rename File or Folder"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// Beside each entry whose name holds the byte 0xFF stands its namesake, whose name shows the
// same (the replacement character, in UTF-8): each command acts on the raw one picked, and
// the namesake is never touched.
void TestFileManagerPanel::commands_actOnlyOnThePickedEntry()
{
    QFETCH(QString, command);
    const QByteArray rawFile = rawName("f", ".txt");
    const QByteArray rawFolder = rawName("d");
    QVERIFY(writeBytesExactly(exactPath(m_dir->path(), rawFile), "raw"));
    QVERIFY(writeBytesExactly(exactPath(m_dir->path(), namesakeName("f", ".txt")), "namesake"));
    QVERIFY(::mkdir(exactPath(m_dir->path(), rawFolder).constData(), 0755) == 0);
    QVERIFY(::mkdir(exactPath(m_dir->path(), namesakeName("d")).constData(), 0755) == 0);
    const QDateTime rawMoment(QDate(2001, 1, 1), QTime(1, 1, 1));
    const struct timespec times[2] = {{rawMoment.toSecsSinceEpoch(), 0},
                                      {rawMoment.toSecsSinceEpoch(), 0}};
    QVERIFY(::utimensat(AT_FDCWD, exactPath(m_dir->path(), rawFile).constData(), times, 0) == 0);
    files()->refresh();
    folders()->refresh();
    const QString rawFilePath = platform::decodeFileName(exactPath(m_dir->path(), rawFile));
    const QString rawFolderPath = platform::decodeFileName(exactPath(m_dir->path(), rawFolder));
    const QString rawFileKey = platform::decodeFileName(rawFile);
    DiskTree expected = tree();

    if (command == QStringLiteral("file date")) {
        clickFile(rawFileKey);
        QCOMPARE(dateText(), platform::dateTimeText(rawMoment));
    } else if (command == QStringLiteral("Delete Selected File")) {
        clickFile(rawFileKey);
        click("Command20");
        expected.remove(rawFileKey);
        QCOMPARE(readBytesExactly(platform::encodeFileName(trashed(rawFile))), QByteArray("raw"));
    } else if (command == QStringLiteral("Create Folder")) {
        QVERIFY(folders()->setPath(rawFolderPath));
        m_dialogs->answerInput(QStringLiteral("new"));
        click("Command18");
        expected.insert(platform::decodeFileName(rawFolder) + QStringLiteral("/new"),
                        QStringLiteral("folder"));
    } else if (command == QStringLiteral("Delete Selected Folder")) {
        QVERIFY(folders()->setPath(rawFolderPath));
        m_dialogs->answerMessage(MessageAnswer::Ok);
        click("Command19");
        expected.remove(platform::decodeFileName(rawFolder));
        QCOMPARE(folders()->path(), m_dir->path());
    } else if (command == QStringLiteral("Copy File")) {
        // The boxes hold what was put in them, as a pasted path of the list's entry.
        box("Text6")->setText(rawFilePath);
        box("Text7")->setText(path(QStringLiteral("c.txt")));
        copy();
        expected.insert(QStringLiteral("c.txt"), expected.value(rawFileKey));
    } else {
        box("Text8")->setText(rawFilePath);
        box("Text9")->setText(path(QStringLiteral("renamed.txt")));
        click("Command22");
        expected.insert(QStringLiteral("renamed.txt"), expected.take(rawFileKey));
    }

    QVERIFY2(m_dialogs->messages().size() == (command == QStringLiteral("Delete Selected Folder")),
             qPrintable(m_dialogs->messages().value(1).text));
    QCOMPARE(tree(), expected);
}

QTEST_MAIN(TestFileManagerPanel)
#include "test_filemanagerpanel.moc"
