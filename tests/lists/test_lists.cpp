// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldreads.h"
#include "lists/lists.h"
#include "platform/filenames.h"
#include "platform/paths.h"
#include "testhelpers.h"
#include "unprivileged.h"

#include <chrono>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder list and a file list in one panel, coupled as a panel couples them.
struct CoupledLists
{
    QWidget panel;
    lists::DirList folders{&panel};
    lists::FileList files{&panel};

    CoupledLists()
    {
        QObject::connect(&folders, &lists::DirList::pathChanged, &files,
                         [this](const QString& path) { files.setPath(path); });
    }
};

// A folder list and a file list side by side in a shown panel, not coupled.
struct ShownLists
{
    QWidget panel;
    lists::DirList folders{&panel};
    lists::FileList files{&panel};

    ShownLists()
    {
        folders.setGeometry(0, 0, 300, 600);
        files.setGeometry(300, 0, 300, 600);
        panel.show();
    }
};

} // namespace

// The three list widgets on a temporary folder tree:
//   root/ a.txt B.TXT abc.txt axc.txt abbc.txt photo.JPG x.jpeg pic.bmp noext [x].txt x.txt
//         .hidden.txt  sub/ inner.txt  Other/  .hiddensub/  empty/
class TestLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void coupling_followsDriveThenFolderThenFiles();
    void followDrive_returnsToTheOpenFolderDriveWhenADriveCantBeOpened();
    void driveList_raisesChangeForTheDriveAlreadyShown();
    void driveList_setDriveOfRaisesNothing();

    void dirList_raisesPathChangedOnceOnlyOnARealChange_data();
    void dirList_raisesPathChangedOnceOnlyOnARealChange();
    void setPath_refusesWhatCantBeOpened_data();
    void setPath_refusesWhatCantBeOpened();
    void dirList_showsTheChainAndSortedSubfolders();
    void dirList_opensByDoubleClickAndEnter();
    void dirList_refreshGoesToTheParentOfAVanishedFolder();
    void rootFolder_hasNoDoubledSeparator();

    void fileList_pattern_data();
    void fileList_pattern();
    void fileList_refusesAPatternWithASeparator();
    void fileList_leavesOutHiddenFilesFoldersAndBrokenLinks();
    void fileList_sortsAsTheLocale();
    void fileList_raisesClickOnlyForTheUser();
    void fileList_raisesDoubleClickOnDoubleClickAndEnter();
    void fileList_samePathKeepsTheSelection();
    void fileList_refreshKeepsTheSelectionWhereTheFileRemains();

    void entries_keepTheExactBytesOfTheirNames();

    void hiddenLists_readWhenFirstShown();
    void linkLoops_dontHang();

    void heldRead_leavesTheWindowAnswering();
    void heldRead_showsThatTheFolderIsBeingRead();
    void heldRead_isLeftByChoosingAnotherFolder();
    void heldRead_isDroppedForANewerOne();
    void selectName_whileTheFolderIsRead_data();
    void selectName_whileTheFolderIsRead();
    void refresh_keepsTheRowsUntilTheNewOnesCome();

private:
    QString folder(const QString& relative = QString()) const;
    // The rows once the list is filled; rowsNow() the rows shown at this moment.
    static QStringList rows(const QAbstractItemView& view);
    static QStringList rowsNow(const QAbstractItemView& view);
    static void makeFile(const QString& path);
    static void clickRow(QAbstractItemView& view, int row);
    static void doubleClickRow(QAbstractItemView& view, int row);

    QTemporaryDir m_root;
    QString m_rootPath;
};

QString TestLists::folder(const QString& relative) const
{
    return relative.isEmpty() ? m_rootPath : platform::joinPath(m_rootPath, relative);
}

QStringList TestLists::rows(const QAbstractItemView& view)
{
    waitForList(&view);
    return rowsNow(view);
}

QStringList TestLists::rowsNow(const QAbstractItemView& view)
{
    QStringList names;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        names.append(view.model()->index(row, 0).data().toString());
    return names;
}

void TestLists::makeFile(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

void TestLists::clickRow(QAbstractItemView& view, int row)
{
    waitForList(&view);
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
}

void TestLists::doubleClickRow(QAbstractItemView& view, int row)
{
    waitForList(&view);
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    QVERIFY(!rect.isEmpty());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rect.center());
}

void TestLists::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_root.isValid());
    m_rootPath = QDir::toNativeSeparators(QDir::cleanPath(m_root.path()));
}

void TestLists::init()
{
    // Each test starts from the same tree.
    QFile::setPermissions(folder(QStringLiteral("empty")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    removeTreeExactly(m_rootPath);
    QDir root;
    QVERIFY(root.mkpath(m_rootPath));
    for (const char* name : {"a.txt", "B.TXT", "abc.txt", "axc.txt", "abbc.txt", "photo.JPG",
                             "x.jpeg", "pic.bmp", "noext", "[x].txt", "x.txt", ".hidden.txt"})
        makeFile(folder(QString::fromLatin1(name)));
    for (const char* name : {"sub", "Other", ".hiddensub", "empty"})
        QVERIFY(root.mkpath(folder(QString::fromLatin1(name))));
    makeFile(folder(QStringLiteral("sub/inner.txt")));
}

void TestLists::coupling_followsDriveThenFolderThenFiles()
{
    // As a panel couples them.
    CoupledLists coupled;
    QWidget& panel = coupled.panel;
    lists::DirList& folders = coupled.folders;
    lists::FileList& files = coupled.files;
    lists::DriveList drives(&panel);
    connect(&drives, &lists::DriveList::driveChanged, &panel,
            [&] { lists::followDrive(drives, folders); });
    panel.show();

    QVERIFY(folders.setPath(folder(QStringLiteral("sub"))));
    QCOMPARE(files.path(), folder(QStringLiteral("sub")));
    QCOMPARE(rows(files), QStringList{QStringLiteral("inner.txt")});

    // Another list opens a folder on the same drive; it becomes the drive's current folder.
    lists::DirList otherPanelFolders;
    QVERIFY(otherPanelFolders.setPath(folder(QStringLiteral("Other"))));

    QSignalSpy pathChanges(&folders, &lists::DirList::pathChanged);
    emit drives.activated(drives.currentIndex());
    QCOMPARE(pathChanges.count(), 1);
    QCOMPARE(folders.path(), folder(QStringLiteral("Other")));
    QCOMPARE(files.path(), folder(QStringLiteral("Other")));

    // The drive's current folder is gone: the drive opens at its root.
    QVERIFY(QDir(folder(QStringLiteral("Other"))).removeRecursively());
    QVERIFY(otherPanelFolders.setPath(folder(QStringLiteral("sub"))));
    QVERIFY(QDir(folder(QStringLiteral("sub"))).removeRecursively());
    emit drives.activated(drives.currentIndex());
    QCOMPARE(folders.path(), drives.drive());
    QCOMPARE(files.path(), drives.drive());
}

void TestLists::followDrive_returnsToTheOpenFolderDriveWhenADriveCantBeOpened()
{
    lists::DriveList drives;
    lists::DirList folders;
    QVERIFY(folders.setPath(folder()));
    const QString openDrive = drives.drive();
    // A drive whose root can't be opened, as one without a medium.
    drives.addItem(folder(QStringLiteral("no-medium")));
    drives.setCurrentIndex(drives.count() - 1);
    QSignalSpy pathChanges(&folders, &lists::DirList::pathChanged);

    QVERIFY(!lists::followDrive(drives, folders));
    QCOMPARE(drives.drive(), openDrive);
    QCOMPARE(folders.path(), folder());
    QCOMPARE(pathChanges.count(), 0);
}

void TestLists::driveList_raisesChangeForTheDriveAlreadyShown()
{
    lists::DriveList drives;
    drives.show();
    QVERIFY(QTest::qWaitForWindowExposed(&drives));
    QSignalSpy driveChanges(&drives, &lists::DriveList::driveChanged);
    const int shown = drives.currentIndex();

    drives.showPopup();
    QAbstractItemView* popup = drives.view();
    QTRY_VERIFY(popup->isVisible());
    clickRow(*popup, shown);

    QTRY_COMPARE(driveChanges.count(), 1);
    QCOMPARE(drives.currentIndex(), shown);
}

void TestLists::driveList_setDriveOfRaisesNothing()
{
    lists::DriveList drives;
    QVERIFY(drives.findText(QDir::toNativeSeparators(QDir::rootPath())) >= 0);
    QSignalSpy driveChanges(&drives, &lists::DriveList::driveChanged);
    drives.addItem(folder());
    drives.setDriveOf(folder(QStringLiteral("sub")));
    QCOMPARE(drives.drive(), folder());
    drives.setDriveOf(QDir::rootPath());
    QCOMPARE(drives.drive(), QDir::toNativeSeparators(QDir::rootPath()));
    QCOMPARE(driveChanges.count(), 0);
}

void TestLists::dirList_raisesPathChangedOnceOnlyOnARealChange_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("changes");
    QTest::newRow("same path") << QStringLiteral("sub") << 0;
    QTest::newRow("same path with trailing separator") << QStringLiteral("sub/") << 0;
    QTest::newRow("same path through dots") << QStringLiteral("sub/../sub") << 0;
    QTest::newRow("other path") << QStringLiteral("Other") << 1;
}

void TestLists::dirList_raisesPathChangedOnceOnlyOnARealChange()
{
    QFETCH(QString, second);
    QFETCH(int, changes);
    lists::DirList folders;
    QVERIFY(folders.setPath(folder(QStringLiteral("sub"))));
    QSignalSpy pathChanges(&folders, &lists::DirList::pathChanged);

    QVERIFY(folders.setPath(platform::joinPath(folder(), second)));

    QCOMPARE(pathChanges.count(), changes);
    const QString expected = folder(changes == 0 ? QStringLiteral("sub") : second);
    QCOMPARE(folders.path(), expected);
    if (changes == 1)
        QCOMPARE(pathChanges.first().first().toString(), expected);
}

void TestLists::setPath_refusesWhatCantBeOpened_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("missing folder") << folder(QStringLiteral("missing")) << false;
    QTest::newRow("regular file") << folder(QStringLiteral("a.txt")) << false;
    QTest::newRow("through a regular file") << folder(QStringLiteral("a.txt/x")) << false;
    QTest::newRow("over-long name") << folder(QString(300, QLatin1Char('n'))) << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("folder without read permission") << folder(QStringLiteral("empty")) << true;
}

void TestLists::setPath_refusesWhatCantBeOpened()
{
    QFETCH(QString, path);
    QFETCH(bool, unreadable);
    if (unreadable)
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const auto refuse = [&] {
        QWidget panel;
        lists::DirList folders(&panel);
        lists::FileList files(&panel);
        panel.show();
        QVERIFY(folders.setPath(folder()));
        QVERIFY(files.setPath(folder()));
        clickRow(files, 0);
        const QString selected = files.fileName();
        QVERIFY(!selected.isEmpty());
        const QStringList folderRows = rows(folders);
        const QStringList fileRows = rows(files);
        QSignalSpy pathChanges(&folders, &lists::DirList::pathChanged);

        QVERIFY(!folders.setPath(path));
        QVERIFY(!files.setPath(path));

        QCOMPARE(pathChanges.count(), 0);
        QCOMPARE(folders.path(), folder());
        QCOMPARE(files.path(), folder());
        QCOMPARE(rows(folders), folderRows);
        QCOMPARE(rows(files), fileRows);
        QCOMPARE(files.fileName(), selected);
    };
    // Permissions stop the user, not root: that case runs as an unprivileged user.
    if (unreadable)
        static_cast<void>(runUnprivileged({m_rootPath}, refuse));
    else
        refuse();
}

void TestLists::dirList_showsTheChainAndSortedSubfolders()
{
    lists::DirList folders;
    folders.show();
    QVERIFY(folders.setPath(folder()));

    const QStringList chain =
        QDir::fromNativeSeparators(folder()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList expected = {QDir::toNativeSeparators(QDir::rootPath())};
    expected += chain;
    expected += {QStringLiteral("empty"), QStringLiteral("Other"), QStringLiteral("sub")};
    QCOMPARE(rows(folders), expected);
    // The open folder is the current row.
    QCOMPARE(folders.currentIndex().row(), int(chain.size()));
}

void TestLists::dirList_opensByDoubleClickAndEnter()
{
    lists::DirList folders;
    folders.resize(300, 600);
    folders.show();
    QVERIFY(QTest::qWaitForWindowExposed(&folders));
    QVERIFY(folders.setPath(folder()));
    QSignalSpy pathChanges(&folders, &lists::DirList::pathChanged);
    const int subRow = int(rows(folders).indexOf(QStringLiteral("sub")));

    // A single click only highlights.
    clickRow(folders, subRow);
    QCOMPARE(folders.path(), folder());

    doubleClickRow(folders, subRow);
    QCOMPARE(folders.path(), folder(QStringLiteral("sub")));
    QCOMPARE(pathChanges.count(), 1);

    // Enter on the parent in the chain goes back up.
    const int parentRow = folders.currentIndex().row() - 1;
    folders.setCurrentIndex(folders.model()->index(parentRow, 0));
    QTest::keyClick(&folders, Qt::Key_Return);
    QCOMPARE(folders.path(), folder());
    QCOMPARE(pathChanges.count(), 2);
}

void TestLists::dirList_refreshGoesToTheParentOfAVanishedFolder()
{
    lists::DirList folders;
    folders.show();
    QVERIFY(folders.setPath(folder(QStringLiteral("sub"))));
    waitForList(&folders);
    QVERIFY(QDir(folder()).mkdir(QStringLiteral("sub/added")));
    QSignalSpy pathChanges(&folders, &lists::DirList::pathChanged);

    // A folder made by a command shows only after a refresh.
    QVERIFY(!rows(folders).contains(QStringLiteral("added")));
    folders.refresh();
    QVERIFY(rows(folders).contains(QStringLiteral("added")));
    QCOMPARE(pathChanges.count(), 0);

    QVERIFY(folders.setPath(folder(QStringLiteral("sub/added"))));
    QVERIFY(QDir(folder(QStringLiteral("sub"))).removeRecursively());
    pathChanges.clear();
    folders.refresh();
    QCOMPARE(folders.path(), folder());
    QCOMPARE(pathChanges.count(), 1);
    QVERIFY(!rows(folders).contains(QStringLiteral("sub")));
}

void TestLists::rootFolder_hasNoDoubledSeparator()
{
    const QString root = QDir::toNativeSeparators(QDir::rootPath());
    lists::DirList folders;
    lists::FileList files;
    QVERIFY(folders.setPath(folder()));
    QVERIFY(folders.setPath(root));
    QVERIFY(files.setPath(root));
    QCOMPARE(folders.path(), root);
    QCOMPARE(files.path(), root);
    QCOMPARE(platform::joinPath(folders.path(), QStringLiteral("name")),
             root + QStringLiteral("name"));
    folders.show();
    QCOMPARE(rows(folders).first(), root);
    QCOMPARE(folders.currentIndex().row(), 0);
}

void TestLists::fileList_pattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");

    const QStringList allTexts = {QStringLiteral("[x].txt"),  QStringLiteral("a.txt"),
                                  QStringLiteral("abbc.txt"), QStringLiteral("abc.txt"),
                                  QStringLiteral("axc.txt"),  QStringLiteral("B.TXT"),
                                  QStringLiteral("x.txt")};
    const QStringList allFiles = {
        QStringLiteral("[x].txt"), QStringLiteral("a.txt"),     QStringLiteral("abbc.txt"),
        QStringLiteral("abc.txt"), QStringLiteral("axc.txt"),   QStringLiteral("B.TXT"),
        QStringLiteral("noext"),   QStringLiteral("photo.JPG"), QStringLiteral("pic.bmp"),
        QStringLiteral("x.jpeg"),  QStringLiteral("x.txt")};
    QTest::newRow("*.txt") << QStringLiteral("*.txt") << allTexts;
    QTest::newRow("*.TXT") << QStringLiteral("*.TXT") << allTexts;
    QTest::newRow("*.bmp;*.jpg") << QStringLiteral("*.bmp;*.jpg")
                                 << QStringList{QStringLiteral("photo.JPG"),
                                                QStringLiteral("pic.bmp")};
    QTest::newRow("blanks around wildcards")
        << QStringLiteral(" *.bmp ; *.jpg ")
        << QStringList{QStringLiteral("photo.JPG"), QStringLiteral("pic.bmp")};
    QTest::newRow("a?c.txt") << QStringLiteral("a?c.txt")
                             << QStringList{QStringLiteral("abc.txt"), QStringLiteral("axc.txt")};
    QTest::newRow("empty") << QString() << allFiles;
    QTest::newRow("*") << QStringLiteral("*") << allFiles;
    QTest::newRow("*.*") << QStringLiteral("*.*") << allFiles;
    QTest::newRow("[x].txt literal")
        << QStringLiteral("[x].txt") << QStringList{QStringLiteral("[x].txt")};
    QTest::newRow("no match") << QStringLiteral("*.gif") << QStringList();
}

void TestLists::fileList_pattern()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    lists::FileList files;
    files.show();
    QVERIFY(files.setPath(folder()));
    QVERIFY(files.setPattern(QStringLiteral("*.bmp")));
    clickRow(files, 0);
    QVERIFY(!files.fileName().isEmpty());

    QVERIFY(files.setPattern(pattern));

    QCOMPARE(files.pattern(), pattern);
    QCOMPARE(rows(files), expected);
    QCOMPARE(files.fileName(), QString());
}

void TestLists::fileList_refusesAPatternWithASeparator()
{
    lists::FileList files;
    QVERIFY(files.setPath(folder()));
    QVERIFY(files.setPattern(QStringLiteral("*.bmp")));
    files.show();

    QVERIFY(!files.setPattern(QStringLiteral("a/b")));

    QCOMPARE(files.pattern(), QStringLiteral("*.bmp"));
    QCOMPARE(rows(files), QStringList{QStringLiteral("pic.bmp")});
}

void TestLists::fileList_leavesOutHiddenFilesFoldersAndBrokenLinks()
{
    QVERIFY(QFile::link(folder(QStringLiteral("a.txt")), folder(QStringLiteral("link.txt"))));
    QVERIFY(QFile::link(folder(QStringLiteral("gone.txt")), folder(QStringLiteral("broken.txt"))));
    QVERIFY(QFile::link(folder(QStringLiteral("sub")), folder(QStringLiteral("sublink"))));
    lists::FileList files;
    lists::DirList folders;
    files.show();
    folders.show();
    QVERIFY(files.setPath(folder()));
    QVERIFY(folders.setPath(folder()));
    QVERIFY(files.setPattern(QStringLiteral("*.txt;sub*")));

    const QStringList fileRows = rows(files);
    QVERIFY(fileRows.contains(QStringLiteral("link.txt")));
    QVERIFY(!fileRows.contains(QStringLiteral(".hidden.txt")));
    QVERIFY(!fileRows.contains(QStringLiteral("broken.txt")));
    QVERIFY(!fileRows.contains(QStringLiteral("sub")));
    QVERIFY(!fileRows.contains(QStringLiteral("sublink")));
    const QStringList folderRows = rows(folders);
    QVERIFY(folderRows.contains(QStringLiteral("sublink")));
    QVERIFY(!folderRows.contains(QStringLiteral(".hiddensub")));
    QVERIFY(!folderRows.contains(QStringLiteral("a.txt")));
}

void TestLists::fileList_sortsAsTheLocale()
{
    for (const char* name : {"Äpfel.txt", "apfel.txt", "Zebra.txt", "école.txt", "Eclair.txt",
                             "10.txt", "9.txt", "_draft.txt"})
        makeFile(folder(QStringLiteral("empty/") + QString::fromUtf8(name)));
    lists::FileList files;
    files.show();
    QVERIFY(files.setPath(folder(QStringLiteral("empty"))));
    // English order: punctuation first, digits one by one, letters without regard to case or
    // accents first.
    const QStringList expected = {QStringLiteral("_draft.txt"), QStringLiteral("10.txt"),
                                  QStringLiteral("9.txt"),      QStringLiteral("apfel.txt"),
                                  QStringLiteral("Äpfel.txt"),  QStringLiteral("Eclair.txt"),
                                  QStringLiteral("école.txt"),  QStringLiteral("Zebra.txt")};
    QCOMPARE(rows(files), expected);
}

void TestLists::fileList_raisesClickOnlyForTheUser()
{
    lists::FileList files;
    files.resize(300, 400);
    files.show();
    QVERIFY(QTest::qWaitForWindowExposed(&files));
    QSignalSpy clicks(&files, &lists::FileList::fileClicked);
    QVERIFY(files.setPath(folder(QStringLiteral("sub"))));
    QVERIFY(files.setPath(folder()));
    QVERIFY(files.setPattern(QStringLiteral("*.txt")));
    files.refresh();
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(files.fileName(), QString());

    const int row = int(rows(files).indexOf(QStringLiteral("abc.txt")));
    clickRow(files, row);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(files.fileName(), QStringLiteral("abc.txt"));

    // Moving with the keyboard selects too.
    files.setFocus();
    QTest::keyClick(&files, Qt::Key_Down);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(files.fileName(), rows(files).at(row + 1));

    // A click beside the files selects nothing.
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {},
                      QPoint(5, files.viewport()->height() - 2));
    QCOMPARE(clicks.count(), 2);
}

void TestLists::fileList_raisesDoubleClickOnDoubleClickAndEnter()
{
    lists::FileList files;
    files.resize(300, 400);
    files.show();
    QVERIFY(QTest::qWaitForWindowExposed(&files));
    QVERIFY(files.setPath(folder()));
    QSignalSpy doubleClicks(&files, &lists::FileList::fileDoubleClicked);

    QTest::keyClick(&files, Qt::Key_Return);
    QCOMPARE(doubleClicks.count(), 0);

    doubleClickRow(files, 2);
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(files.fileName(), rows(files).at(2));

    QTest::keyClick(&files, Qt::Key_Down);
    QTest::keyClick(&files, Qt::Key_Enter);
    QCOMPARE(doubleClicks.count(), 2);
    QCOMPARE(files.fileName(), rows(files).at(3));
}

void TestLists::fileList_samePathKeepsTheSelection()
{
    lists::FileList files;
    files.show();
    QVERIFY(files.setPath(folder()));
    clickRow(files, 1);
    const QString selected = files.fileName();
    QVERIFY(!selected.isEmpty());

    QVERIFY(files.setPath(folder() + QDir::separator()));
    QCOMPARE(files.fileName(), selected);

    QVERIFY(files.setPath(folder(QStringLiteral("sub"))));
    QCOMPARE(files.fileName(), QString());
}

void TestLists::fileList_refreshKeepsTheSelectionWhereTheFileRemains()
{
    lists::FileList files;
    files.show();
    QVERIFY(files.setPath(folder()));
    const int row = int(rows(files).indexOf(QStringLiteral("x.txt")));
    clickRow(files, row);
    makeFile(folder(QStringLiteral("aa-new.txt")));
    QVERIFY(QFile::remove(folder(QStringLiteral("a.txt"))));

    files.refresh();
    QCOMPARE(files.fileName(), QStringLiteral("x.txt"));
    QVERIFY(rows(files).contains(QStringLiteral("aa-new.txt")));
    QVERIFY(!rows(files).contains(QStringLiteral("a.txt")));

    QVERIFY(QFile::remove(folder(QStringLiteral("x.txt"))));
    files.refresh();
    waitForList(&files);
    QCOMPARE(files.fileName(), QString());
}

// A name holding the byte 0xFF and its namesake, whose name is the replacement character in
// UTF-8, show the same; each row still hands out its own name, which leads to its own file.
void TestLists::entries_keepTheExactBytesOfTheirNames()
{
    using platform::decodeFileName;
    using platform::encodeFileName;
    const QString root = folder();
    const QByteArray rawFile = rawName("f", ".txt");
    const QByteArray namesakeFile = namesakeName("f", ".txt");
    QVERIFY(writeBytesExactly(exactPath(root, rawFile), "raw"));
    QVERIFY(writeBytesExactly(exactPath(root, namesakeFile), "namesake"));
    const QByteArray rawFolder = rawName("d");
    QVERIFY(::mkdir(exactPath(root, rawFolder).constData(), 0755) == 0);
    QVERIFY(::mkdir(exactPath(root, namesakeName("d")).constData(), 0755) == 0);
    QVERIFY(writeBytesExactly(exactPath(root, rawFolder + "/inRaw.txt"), ""));
    QVERIFY(writeBytesExactly(exactPath(root, namesakeName("d") + "/inNamesake.txt"), ""));
    ShownLists shown;
    lists::DirList& folders = shown.folders;
    lists::FileList& files = shown.files;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.panel));
    QVERIFY(folders.setPath(root));
    QVERIFY(files.setPath(root));

    const QString shownFile = QString::fromUtf8(namesakeFile);
    QCOMPARE(rows(files).count(shownFile), 2);
    for (const auto& [name, content] :
         {std::pair{rawFile, QByteArray("raw")}, std::pair{namesakeFile, QByteArray("namesake")}}) {
        clickFile(&files, decodeFileName(name));
        QCOMPARE(encodeFileName(files.fileName()), name);
        QCOMPARE(readBytesExactly(exactPath(files.path(), encodeFileName(files.fileName()))),
                 content);
    }

    QCOMPARE(rows(folders).count(QString::fromUtf8(namesakeName("d"))), 2);
    doubleClickRow(folders, int(rowNames(&folders).indexOf(decodeFileName(rawFolder))));
    QCOMPARE(encodeFileName(folders.path()), exactPath(root, rawFolder));
    // The open folder's row in the chain shows it as the user sees it.
    QCOMPARE(rows(folders).at(folders.currentIndex().row()), QString::fromUtf8(namesakeName("d")));
    QVERIFY(files.setPath(folders.path()));
    QCOMPARE(rows(files), QStringList{QStringLiteral("inRaw.txt")});
    folders.refresh();
    QCOMPARE(encodeFileName(folders.path()), exactPath(root, rawFolder));
    QTest::keyClick(&folders, Qt::Key_Up);
    QTest::keyClick(&folders, Qt::Key_Return);
    QCOMPARE(folders.path(), root);
}

void TestLists::hiddenLists_readWhenFirstShown()
{
    QWidget panel;
    lists::DirList folders(&panel);
    lists::FileList files(&panel);
    QSignalSpy pathChanges(&folders, &lists::DirList::pathChanged);

    // While hidden, opening is still decided at once and raised synchronously...
    QVERIFY(!folders.setPath(folder(QStringLiteral("missing"))));
    QVERIFY(folders.setPath(folder(QStringLiteral("sub"))));
    QVERIFY(files.setPath(folder(QStringLiteral("sub"))));
    QCOMPARE(pathChanges.count(), 1);
    // ...but nothing is read before the lists are shown.
    QVERIFY(QDir(folder()).mkdir(QStringLiteral("sub/later")));
    makeFile(folder(QStringLiteral("sub/later.txt")));

    panel.show();
    QVERIFY(rows(folders).contains(QStringLiteral("later")));
    QCOMPARE(rows(files), QStringList({QStringLiteral("inner.txt"), QStringLiteral("later.txt")}));
    QCOMPARE(folders.currentIndex().data().toString(), QStringLiteral("sub"));
}

void TestLists::linkLoops_dontHang()
{
    QVERIFY(QFile::link(folder(QStringLiteral("self")), folder(QStringLiteral("self"))));
    QVERIFY(QFile::link(folder(), folder(QStringLiteral("sub/up"))));
    lists::DirList folders;
    lists::FileList files;
    folders.show();
    files.show();
    QVERIFY(folders.setPath(folder()));
    QVERIFY(files.setPath(folder()));
    QVERIFY(!rows(folders).contains(QStringLiteral("self")));
    QVERIFY(!rows(files).contains(QStringLiteral("self")));
    QVERIFY(!folders.setPath(folder(QStringLiteral("self"))));

    // A link back up is a folder like any other: opening it goes one step deeper each time.
    QVERIFY(folders.setPath(folder(QStringLiteral("sub/up"))));
    QVERIFY(rows(folders).contains(QStringLiteral("sub")));
    QVERIFY(folders.setPath(folder(QStringLiteral("sub/up/sub/up"))));
    QCOMPARE(folders.path(), folder(QStringLiteral("sub/up/sub/up")));
}

// A folder whose read is held: the path and its change are there at once, the window goes on
// with its events and its other lists, and the entries come when the read returns.
void TestLists::heldRead_leavesTheWindowAnswering()
{
    CoupledLists coupled;
    lists::DirList& folders = coupled.folders;
    lists::FileList& files = coupled.files;
    lists::FileList otherFiles(&coupled.panel);
    coupled.panel.show();
    waitForLists(coupled.panel);
    HeldReads held(folder(QStringLiteral("sub")));
    files.setFolderReader(held.reader());
    QSignalSpy pathChanges(&folders, &lists::DirList::pathChanged);

    QVERIFY(folders.setPath(folder(QStringLiteral("sub"))));
    QCOMPARE(pathChanges.count(), 1);
    QCOMPARE(files.path(), folder(QStringLiteral("sub")));
    QVERIFY(held.waitUntilHeld());

    bool ticked = false;
    QTimer::singleShot(0, &coupled.panel, [&ticked] { ticked = true; });
    QTRY_VERIFY(ticked);
    QVERIFY(otherFiles.setPath(folder()));
    QVERIFY(rows(otherFiles).contains(QStringLiteral("a.txt")));
    QVERIFY(files.reading());
    QCOMPARE(rowsNow(files), QStringList());

    held.release();
    QCOMPARE(rows(files), QStringList{QStringLiteral("inner.txt")});
    QVERIFY(!files.reading());
}

// Past the delay a held read shows a row saying so: after the folder list's chain, alone in a
// file list; it can't be picked and names nothing. It goes when the entries come.
void TestLists::heldRead_showsThatTheFolderIsBeingRead()
{
    ShownLists shown;
    lists::DirList& folders = shown.folders;
    lists::FileList& files = shown.files;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.panel));
    waitForLists(shown.panel);
    HeldReads held(folder());
    for (lists::EntryList* list :
         {static_cast<lists::EntryList*>(&folders), static_cast<lists::EntryList*>(&files)}) {
        list->setFolderReader(held.reader());
        list->setNoticeDelay(std::chrono::milliseconds(0));
    }
    const QString reading = QStringLiteral("Reading…");

    QVERIFY(folders.setPath(folder()));
    QVERIFY(files.setPath(folder()));
    QVERIFY(held.waitUntilHeld(2));

    QTRY_COMPARE(rowsNow(files), QStringList{reading});
    const QStringList chain =
        QDir::fromNativeSeparators(folder()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QTRY_COMPARE(rowsNow(folders).size(), chain.size() + 2);
    QCOMPARE(rowsNow(folders).last(), reading);
    QCOMPARE(folders.currentIndex().row(), int(chain.size()));
    const QModelIndex notice = files.model()->index(0, 0);
    QCOMPARE(notice.flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled), Qt::NoItemFlags);
    QCOMPARE(notice.data(lists::nameRole).toString(), QString());
    QSignalSpy clicks(&files, &lists::FileList::fileClicked);
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualRect(notice).center());
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(files.fileName(), QString());

    held.release();
    QVERIFY(!rows(files).contains(reading));
    QVERIFY(rows(files).contains(QStringLiteral("a.txt")));
    QVERIFY(!rows(folders).contains(reading));
    QVERIFY(rows(folders).contains(QStringLiteral("sub")));
}

// The chain is there at once, so the user goes up out of a folder that doesn't answer; what
// the held read gives when it returns is dropped.
void TestLists::heldRead_isLeftByChoosingAnotherFolder()
{
    lists::DirList folders;
    folders.resize(300, 600);
    folders.show();
    QVERIFY(QTest::qWaitForWindowExposed(&folders));
    waitForList(&folders);
    HeldReads held(folder(QStringLiteral("sub")));
    folders.setFolderReader(held.reader());
    QVERIFY(folders.setPath(folder(QStringLiteral("sub"))));
    QVERIFY(held.waitUntilHeld());
    QSignalSpy pathChanges(&folders, &lists::DirList::pathChanged);

    QTest::keyClick(&folders, Qt::Key_Up);
    QTest::keyClick(&folders, Qt::Key_Return);

    QCOMPARE(pathChanges.count(), 1);
    QCOMPARE(folders.path(), folder());
    const QStringList shown = rows(folders);
    QVERIFY(shown.contains(QStringLiteral("sub")));
    QVERIFY(shown.contains(QStringLiteral("Other")));
    held.release();
    QTRY_COMPARE(held.stoppedWhileHeld(), 1);
    QCOMPARE(rows(folders), shown);
    QCOMPARE(folders.path(), folder());
}

void TestLists::heldRead_isDroppedForANewerOne()
{
    lists::FileList files;
    files.show();
    waitForList(&files);
    HeldReads held(folder());
    files.setFolderReader(held.reader());
    QVERIFY(files.setPath(folder()));
    QVERIFY(held.waitUntilHeld());
    QSignalSpy fills(&files, &lists::FileList::filled);

    QVERIFY(files.setPath(folder(QStringLiteral("sub"))));
    QCOMPARE(rows(files), QStringList{QStringLiteral("inner.txt")});
    held.release();
    QTRY_COMPARE(held.stoppedWhileHeld(), 1);
    QCoreApplication::processEvents();

    QCOMPARE(fills.count(), 1);
    QCOMPARE(rows(files), QStringList{QStringLiteral("inner.txt")});
    QCOMPARE(files.path(), folder(QStringLiteral("sub")));
}

void TestLists::selectName_whileTheFolderIsRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("listed file") << QStringLiteral("x.txt") << true;
    QTest::newRow("missing file") << QStringLiteral("missing.txt") << false;
    QTest::newRow("hidden file") << QStringLiteral(".hidden.txt") << false;
    QTest::newRow("folder") << QStringLiteral("sub") << false;
    QTest::newRow("file the pattern leaves out") << QStringLiteral("pic.bmp") << false;
    QTest::newRow("empty name") << QString() << false;
}

// A file named on the command line is chosen while its folder is still being read: the list
// takes it at once by one look at the file, and selects its row when the rows come.
void TestLists::selectName_whileTheFolderIsRead()
{
    QFETCH(QString, name);
    QFETCH(bool, chosen);
    lists::FileList files;
    files.show();
    QVERIFY(files.setPattern(QStringLiteral("*.txt")));
    waitForList(&files);
    HeldReads held(folder());
    files.setFolderReader(held.reader());
    QVERIFY(files.setPath(folder()));
    QVERIFY(held.waitUntilHeld());
    QSignalSpy clicks(&files, &lists::FileList::fileClicked);

    QCOMPARE(files.selectName(name), chosen);
    QCOMPARE(files.fileName(), chosen ? name : QString());

    held.release();
    waitForList(&files);
    QCOMPARE(files.fileName(), chosen ? name : QString());
    const QModelIndexList selected = files.selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), chosen ? 1 : 0);
    if (chosen)
        QCOMPARE(selected.first().data(lists::nameRole).toString(), name);
    QCOMPARE(clicks.count(), 0);
}

void TestLists::refresh_keepsTheRowsUntilTheNewOnesCome()
{
    lists::FileList files;
    files.show();
    QVERIFY(files.setPath(folder()));
    clickRow(files, int(rows(files).indexOf(QStringLiteral("x.txt"))));
    const QStringList before = rows(files);
    makeFile(folder(QStringLiteral("aa-new.txt")));
    HeldReads held(folder());
    files.setFolderReader(held.reader());

    files.refresh();
    QVERIFY(held.waitUntilHeld());
    QCOMPARE(rowsNow(files), before);
    QCOMPARE(files.fileName(), QStringLiteral("x.txt"));

    held.release();
    QVERIFY(rows(files).contains(QStringLiteral("aa-new.txt")));
    QCOMPARE(files.fileName(), QStringLiteral("x.txt"));
}

QTEST_MAIN(TestLists)
#include "test_lists.moc"
