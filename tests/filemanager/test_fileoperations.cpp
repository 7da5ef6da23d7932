// SPDX-License-Identifier: GPL-3.0-or-later
#include "disktree.h"
#include "filemanager/fileoperations.h"
#include "identity.h"
#include "platform/filenames.h"
#include "platform/regularfile.h"
#include "smallvolume.h"
#include "testhelpers.h"
#include "unprivileged.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>

// The commands that take one path and make or remove one item.
enum class Command
{
    MakeFolder,
    RemoveEmptyFolder,
    DeleteFile,
    MoveFileToTrash,
};
// Registers the enum with Qt's meta-type system, which addColumn<Command> and QFETCH(Command, ...)
// need to carry it through the test table.
Q_DECLARE_METATYPE(Command)

static platform::Outcome run(Command command, const QString& path)
{
    // Maps a table row's command to its function, so that one test body can drive all four. There
    // is no default branch: an enumerator added without a case would leave the switch and return
    // std::nullopt, which reads as success.
    switch (command) {
    case Command::MakeFolder:
        return filemanager::makeFolder(path);
    case Command::RemoveEmptyFolder:
        return filemanager::removeEmptyFolder(path);
    case Command::DeleteFile:
        return filemanager::deleteFile(path);
    case Command::MoveFileToTrash: {
        const filemanager::TrashResult trashed = filemanager::moveFileToTrash(path);
        // A missing trash is reported apart from a failure, with the failure left empty. It is
        // turned into a Failure here, since otherwise a row would take "nothing was trashed" for
        // success.
        if (trashed.noTrash)
            return platform::Failure{QStringLiteral("no trash"), {path}, QStringLiteral("none")};
        return trashed.failure;
    }
    }
    // An empty Outcome means success throughout these tests; a filled one holds the paths and the
    // reason of the failure.
    return std::nullopt;
}

// Qt Test calls each private slot as a test, once per row of the matching "_data" slot where there
// is one. Most tests follow one pattern: take a snapshot with tree(), run one command, edit the
// snapshot to what should have changed, and compare it with a second snapshot.
class TestFileOperations : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each row as well as each test, so no row sees
    // what another one left on the disk.
    void init();
    void cleanup();

    void folderAndFileCommands_changeExactlyTheNamedItem_data();
    void folderAndFileCommands_changeExactlyTheNamedItem();
    void copyFile_writesTheSourceContent_data();
    void copyFile_writesTheSourceContent();
    void copyFile_keepsTheSourcePermissions_data();
    void copyFile_keepsTheSourcePermissions();
    void copyFile_copiesAFileLargerThanOneChunk();
    void copyFile_ontoAnExistingFile_keepsItsIdentity_data();
    void copyFile_ontoAnExistingFile_keepsItsIdentity();
    void copyFile_ontoAFileBoundOverAnother_writesThroughTheMount();
    void copyFile_whereTheUserMayNotWrite_leavesEverything_data();
    void copyFile_whereTheUserMayNotWrite_leavesEverything();
    void renameItem_movesWithoutReplacing_data();
    void renameItem_movesWithoutReplacing();
    void renameItem_toAnotherFileSystem_leavesTheItem();
    void fileDate_givesTheLastModification();
    void fileDate_ofAMissingFile_fails_data();
    void fileDate_ofAMissingFile_fails();
    void copyFile_missingSource_givesTheSystemsReason();

    void moveFileToTrash_keepsWhereTheFileWasAndWhen();
    void moveFileToTrash_makesAMissingHomeTrash();
    void moveFileToTrash_onAnotherVolume_usesThatVolumesTrash();
    void moveFileToTrash_whereNoTrashCanBeMade_touchesNothing();
    void moveFileToTrash_ofANameTooLongForTheTrash_touchesNothing();
    void commands_onANameThatIsNotUtf8_touchOnlyThatFile_data();
    void commands_onANameThatIsNotUtf8_touchOnlyThatFile();

    void checkCopy_tellsWhatTheCopyWouldMeet_data();
    void checkCopy_tellsWhatTheCopyWouldMeet();
    void copyFile_ontoADevice_isRefused();
    void copyFile_keepingAnExistingDestination_fails();
    void copyFile_cancelled_leavesNothingBehind_data();
    void copyFile_cancelled_leavesNothingBehind();
    void copyFile_reportsProgressUpToTheWhole();
    void copyFile_keepsTheHolesOfASparseFile();
    void copyFile_ontoAFullDisk_givesTheSystemsReason();
    void copyFile_pastTheFileSizeLimit_givesTheSystemsReason();
    void killedCopy_leavesTheOldFileAndNoOtherFile_data();
    void killedCopy_leavesTheOldFileAndNoOtherFile();

private:
    // "{dir}" in a table row stands for the temporary folder's absolute path.
    QString expand(const QString& path) const
    {
        // Works on a copy, because QString::replace() changes the string it is called on. A path
        // without "{dir}" comes back unchanged and so stays relative to the working folder.
        QString expanded(path);
        return expanded.replace(QStringLiteral("{dir}"), m_dir->path());
    }
    // The snapshot maps each path, relative to the temporary folder, to a text: "folder" for a
    // folder, and "file", the octal mode and the content in hex for a regular file. Comparing two
    // of them therefore covers names, permissions and content together.
    DiskTree tree() const { return diskTree(m_dir->path()); }

    // Follows m_dataHome and not the environment variable, so it does not fit a test that points
    // XDG_DATA_HOME elsewhere.
    QString trashFolder() const { return m_dataHome->path() + QStringLiteral("/Trash"); }
    // A volume of its own on the folder "volume", or a skip.
    std::unique_ptr<SmallVolume> mountVolume(const QByteArray& size);

    // Holds the case's working folder. A new one is made by init() and dropped by cleanup(), so it
    // is valid only between the two.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept outside m_dir so that a trashed file shows in tree() as simply gone, and the trash's
    // own folders don't appear there.
    std::unique_ptr<QTemporaryDir> m_dataHome;
    // The working folder from before the case, which cleanup() goes back to before the temporary
    // folder is removed.
    QString m_startFolder;
};

// Returns null when the folder or the mount can't be made, and the callers then skip, as mounting
// needs rights a normal user lacks. The callers hold the result in a local variable, so the volume
// object is destroyed before cleanup() removes the tree around it.
std::unique_ptr<SmallVolume> TestFileOperations::mountVolume(const QByteArray& size)
{
    // The relative name and the absolute one below mean the same folder, because init() made the
    // temporary folder the working folder.
    if (!QDir().mkdir(QStringLiteral("volume")))
        return nullptr;
    auto volume = std::make_unique<SmallVolume>(m_dir->filePath(QStringLiteral("volume")), size);
    if (!volume->mounted())
        return nullptr;
    return volume;
}

// A file of `size` bytes of data, written by pieces that differ, so that a copy that skips,
// repeats or shifts a piece shows.
static bool writeDataFile(const char* name, qint64 size)
{
    // The name is relative to the working folder. An existing file of that name is emptied first,
    // so its size is exactly what is written here.
    const int descriptor = ::open(name, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    // The bytes can stay uninitialized because fill() sets all of them before each write.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    bool written = true;
    // Steps by 1 MiB. For a size of 64 MiB + 12345 bytes it writes 64 full pieces and a last one
    // of 12345 bytes; a size of 0 writes nothing and leaves an empty file.
    for (qint64 at = 0; at < size && written; at += piece.size()) {
        // at >> 20 is the piece's number, so piece 0 is all 'a', piece 1 all 'b', piece 25 all
        // 'z', and piece 26 starts again at 'a'. Neighbouring pieces always differ.
        piece.fill(char('a' + (at >> 20) % 26));
        const qint64 length = std::min<qint64>(piece.size(), size - at);
        // A short write counts as a failure and ends the loop, so a true result means that the
        // file has its full length.
        written = ::write(descriptor, piece.constData(), size_t(length)) == length;
    }
    // close() stands first in the condition so that it runs after a failed write too. Its own
    // result counts, since some file systems report a write error only then.
    return ::close(descriptor) == 0 && written;
}

// Each case starts in a fresh folder, which is also the working folder, holding:
// file.txt, other.txt, "-dash file ü.txt", hardLink.txt (a second name of file.txt),
// empty/, full/inner.txt, linkToFile -> file.txt, linkToEmpty -> empty,
// linkToOther -> other.txt, the named pipe "pipe" and linkToPipe -> pipe. The trash's home
// ($XDG_DATA_HOME) is a folder of its own.
void TestFileOperations::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Has to be read before the working folder changes, or cleanup() would have nowhere to go back
    // to.
    m_startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QVERIFY(writeBytes(QStringLiteral("file.txt"), "file content\n"));
    QVERIFY(writeBytes(QStringLiteral("other.txt"), "other content\n"));
    QVERIFY(writeBytes(QStringLiteral("-dash file ü.txt"), "dash\n"));
    QVERIFY(QDir().mkdir(QStringLiteral("empty")));
    QVERIFY(QDir().mkdir(QStringLiteral("full")));
    QVERIFY(writeBytes(QStringLiteral("full/inner.txt"), "inner\n"));
    // Gives file.txt a link count of 2. Tests rely on this: a copy onto file.txt has to keep both
    // names on one file and so is written in place, while other.txt has a single name.
    QVERIFY(::link("file.txt", "hardLink.txt") == 0);
    // The links hold absolute targets, so they lead to the same file whatever folder they are read
    // from.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("file.txt")), QStringLiteral("linkToFile")));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("empty")), QStringLiteral("linkToEmpty")));
    QVERIFY(
        QFile::link(m_dir->filePath(QStringLiteral("other.txt")), QStringLiteral("linkToOther")));
    // Opening a named pipe waits until the other end is opened too, so a command that opened it
    // without looking at its type first would hang the test.
    QVERIFY(::mkfifo("pipe", 0644) == 0);
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("pipe")), QStringLiteral("linkToPipe")));
    // Both temporary folders are made below the system's temporary folder, so a file from the one
    // can normally be moved to a trash in the other by a plain rename.
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataHome->isValid());
    // The variable belongs to the whole process. Setting it for each case also undoes the change
    // made by a test that points it at another folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));
}

void TestFileOperations::cleanup()
{
    // The process leaves the folder before it is deleted; otherwise its working folder would no
    // longer exist and relative paths would fail.
    QDir::setCurrent(m_startFolder);
    // The trees are removed while the QTemporaryDir objects still exist, because their paths come
    // from them. The objects are dropped only afterwards.
    removeTreeExactly(m_dir->path());
    removeTreeExactly(m_dataHome->path());
    m_dir.reset();
    m_dataHome.reset();
}

void TestFileOperations::folderAndFileCommands_changeExactlyTheNamedItem_data()
{
    // The names given here are the ones QFETCH looks up, and the values of a row have to follow
    // the order of the columns.
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("changed"); // the item made or removed, relative; empty: none

    // Keeps a row to one call. An empty `changed` marks a row whose command has to fail and leave
    // the tree as it was.
    const auto row = [](const char* name, Command command, const QString& path,
                        const QString& changed) {
        QTest::newRow(name) << command << path << changed;
    };
    const Command make = Command::MakeFolder;
    row("make: plain name", make, QStringLiteral("Reports"), QStringLiteral("Reports"));
    // A command that trimmed the name would make "My Reports", and the comparison of the trees
    // would show a different key.
    row("make: spaces kept as typed", make, QStringLiteral(" My Reports "),
        QStringLiteral(" My Reports "));
    row("make: non-ASCII", make, QStringLiteral("Überstraße ✓"), QStringLiteral("Überstraße ✓"));
    // A name that starts with a dash would be read as options if the path were ever handed to a
    // command line tool.
    row("make: leading dash", make, QStringLiteral("-rf"), QStringLiteral("-rf"));
    row("make: inside a subfolder", make, QStringLiteral("empty/sub"), QStringLiteral("empty/sub"));
    row("make: absolute", make, QStringLiteral("{dir}/abs"), QStringLiteral("abs"));
    // Finding the folder already there counts as a failure, not as work already done: the caller
    // has to learn that nothing was made.
    row("make: taken by a folder", make, QStringLiteral("empty"), QString());
    row("make: taken by a file", make, QStringLiteral("file.txt"), QString());
    // The link leads to an existing folder, yet it is the link's own name that is taken, so this
    // has to fail as well.
    row("make: taken by a link", make, QStringLiteral("linkToEmpty"), QString());
    row("make: missing parent", make, QStringLiteral("missing/sub"), QString());
    row("make: through a regular file", make, QStringLiteral("file.txt/sub"), QString());
    row("make: empty path", make, QString(), QString());
    // 300 bytes are more than the 255 that the usual Linux file systems allow for one name, so the
    // system refuses it.
    row("make: over-long name", make, QString(300, QLatin1Char('a')), QString());

    const Command remove = Command::RemoveEmptyFolder;
    row("remove: empty folder", remove, QStringLiteral("empty"), QStringLiteral("empty"));
    // The expected key has no separator at its end, because the tree lists the folder by its plain
    // name.
    row("remove: trailing separator", remove, QStringLiteral("empty/"), QStringLiteral("empty"));
    row("remove: absolute", remove, QStringLiteral("{dir}/empty"), QStringLiteral("empty"));
    row("remove: folder not empty", remove, QStringLiteral("full"), QString());
    row("remove: missing", remove, QStringLiteral("missing"), QString());
    row("remove: a file", remove, QStringLiteral("file.txt"), QString());
    // Neither the link nor the empty folder behind it may go, although that folder by itself could
    // be removed.
    row("remove: a link to a folder", remove, QStringLiteral("linkToEmpty"), QString());
    row("remove: through a regular file", remove, QStringLiteral("file.txt/empty"), QString());
    row("remove: empty path", remove, QString(), QString());

    const Command del = Command::DeleteFile;
    // Only this name is expected to go: hardLink.txt, the second name of the same file, stays in
    // the tree with its content.
    row("delete: file", del, QStringLiteral("file.txt"), QStringLiteral("file.txt"));
    row("delete: leading dash, spaces, non-ASCII", del, QStringLiteral("-dash file ü.txt"),
        QStringLiteral("-dash file ü.txt"));
    row("delete: absolute", del, QStringLiteral("{dir}/other.txt"), QStringLiteral("other.txt"));
    row("delete: link, not its target", del, QStringLiteral("linkToFile"),
        QStringLiteral("linkToFile"));
    // Even an empty folder is refused here; removing one is left to RemoveEmptyFolder.
    row("delete: empty folder", del, QStringLiteral("empty"), QString());
    row("delete: folder with files", del, QStringLiteral("full"), QString());
    // The separator at the end must not lead to a different outcome from "full" alone, and
    // inner.txt has to survive.
    row("delete: folder with a trailing separator", del, QStringLiteral("full/"), QString());
    row("delete: missing", del, QStringLiteral("missing.txt"), QString());
    row("delete: through a regular file", del, QStringLiteral("file.txt/x"), QString());
    row("delete: empty path", del, QString(), QString());

    const Command trash = Command::MoveFileToTrash;
    // The trash rows mirror the delete rows: seen from the working folder, a trashed file and a
    // deleted one leave the same tree. What lands in the trash is checked by the moveFileToTrash
    // tests.
    row("trash: file", trash, QStringLiteral("file.txt"), QStringLiteral("file.txt"));
    row("trash: leading dash, spaces, non-ASCII", trash, QStringLiteral("-dash file ü.txt"),
        QStringLiteral("-dash file ü.txt"));
    row("trash: absolute", trash, QStringLiteral("{dir}/other.txt"), QStringLiteral("other.txt"));
    row("trash: link, not its target", trash, QStringLiteral("linkToFile"),
        QStringLiteral("linkToFile"));
    row("trash: empty folder", trash, QStringLiteral("empty"), QString());
    row("trash: folder with files", trash, QStringLiteral("full"), QString());
    row("trash: folder with a trailing separator", trash, QStringLiteral("full/"), QString());
    row("trash: missing", trash, QStringLiteral("missing.txt"), QString());
    row("trash: through a regular file", trash, QStringLiteral("file.txt/x"), QString());
    row("trash: empty path", trash, QString(), QString());
}

// The tree is compared whole: a command that touched anything besides the named item, or
// changed nothing when it said it did, shows up.
void TestFileOperations::folderAndFileCommands_changeExactlyTheNamedItem()
{
    QFETCH(Command, command);
    QFETCH(QString, path);
    QFETCH(QString, changed);
    // Taken before the command runs and then edited to the one expected change, so any other
    // difference on the disk makes the last comparison fail.
    DiskTree expected = tree();

    const platform::Outcome result = run(command, expand(path));

    if (changed.isEmpty()) {
        QVERIFY(result.has_value());
        // The failure has to name the path exactly as it was given: "full/" stays "full/" and a
        // relative path stays relative.
        QCOMPARE(result->paths, QStringList{expand(path)});
        QVERIFY(!result->reason.isEmpty());
    } else {
        // The conditional keeps result->reason from being read when the command succeeded and
        // there is no failure to read from.
        QVERIFY2(!result.has_value(), qPrintable(result ? result->reason : QString()));
        // A made folder is new and empty, so it adds a single entry. The other commands take one
        // entry away; no entries below it need removing, since a folder goes only when it is
        // empty.
        if (command == Command::MakeFolder)
            expected.insert(changed, QStringLiteral("folder"));
        else
            expected.remove(changed);
    }
    QCOMPARE(tree(), expected);
}

void TestFileOperations::copyFile_writesTheSourceContent_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("written"); // the file that gets the content; empty on failure

    QTest::newRow("new file") << QStringLiteral("file.txt") << QStringLiteral("copy.txt")
                              << QStringLiteral("copy.txt");
    QTest::newRow("into a subfolder")
        << QStringLiteral("file.txt") << QStringLiteral("empty/copy.txt")
        << QStringLiteral("empty/copy.txt");
    QTest::newRow("replacing an existing file")
        << QStringLiteral("file.txt") << QStringLiteral("other.txt") << QStringLiteral("other.txt");
    QTest::newRow("spaces and non-ASCII")
        << QStringLiteral("file.txt") << QStringLiteral(" Kopie ü.txt ")
        << QStringLiteral(" Kopie ü.txt ");
    QTest::newRow("leading dash") << QStringLiteral("-dash file ü.txt") << QStringLiteral("-copy")
                                  << QStringLiteral("-copy");
    QTest::newRow("absolute paths") << QStringLiteral("{dir}/file.txt")
                                    << QStringLiteral("{dir}/abs.txt") << QStringLiteral("abs.txt");
    // The content behind the link is copied, so the new entry is a regular file and not a second
    // link.
    QTest::newRow("from a link") << QStringLiteral("linkToFile") << QStringLiteral("copy.txt")
                                 << QStringLiteral("copy.txt");
    // Emptying the destination before reading would destroy the source here, so the copy has to
    // notice that both are one file and fail.
    QTest::newRow("onto itself") << QStringLiteral("file.txt") << QStringLiteral("file.txt")
                                 << QString();
    // In this row and the next ones the two paths differ as text but lead to the same file, so
    // comparing the strings would not be enough.
    QTest::newRow("onto itself through dot")
        << QStringLiteral("file.txt") << QStringLiteral("./file.txt") << QString();
    QTest::newRow("onto itself through a subfolder and back")
        << QStringLiteral("file.txt") << QStringLiteral("full/../file.txt") << QString();
    QTest::newRow("onto itself by absolute path")
        << QStringLiteral("file.txt") << QStringLiteral("{dir}/file.txt") << QString();
    QTest::newRow("onto a link to itself")
        << QStringLiteral("file.txt") << QStringLiteral("linkToFile") << QString();
    QTest::newRow("from a link onto its target")
        << QStringLiteral("linkToFile") << QStringLiteral("file.txt") << QString();
    // Neither path is a link to the other. Only the device and inode numbers tell that both names
    // belong to one file.
    QTest::newRow("onto a second name of itself")
        << QStringLiteral("file.txt") << QStringLiteral("hardLink.txt") << QString();
    QTest::newRow("source is a folder")
        << QStringLiteral("full") << QStringLiteral("copy") << QString();
    QTest::newRow("source missing")
        << QStringLiteral("missing.txt") << QStringLiteral("copy.txt") << QString();
    QTest::newRow("source empty") << QString() << QStringLiteral("copy.txt") << QString();
    QTest::newRow("source through a regular file")
        << QStringLiteral("file.txt/x") << QStringLiteral("copy.txt") << QString();
    QTest::newRow("destination empty") << QStringLiteral("file.txt") << QString() << QString();
    QTest::newRow("destination is a folder")
        << QStringLiteral("file.txt") << QStringLiteral("empty") << QString();
    QTest::newRow("destination in a missing folder")
        << QStringLiteral("file.txt") << QStringLiteral("missing/copy.txt") << QString();
    QTest::newRow("destination through a regular file")
        << QStringLiteral("file.txt") << QStringLiteral("other.txt/copy.txt") << QString();
    // The link itself has to survive: its own entry stays as it is and only the entry of other.txt
    // changes.
    QTest::newRow("onto a link, which keeps leading to the file that gets the copy")
        << QStringLiteral("file.txt") << QStringLiteral("linkToOther")
        << QStringLiteral("other.txt");
    // Besides failing, this must not block: a pipe opened for writing waits for a reader, and none
    // ever comes here.
    QTest::newRow("onto a named pipe")
        << QStringLiteral("file.txt") << QStringLiteral("pipe") << QString();
    QTest::newRow("onto a link to a named pipe")
        << QStringLiteral("file.txt") << QStringLiteral("linkToPipe") << QString();
    // The same holds for reading. No copy.txt may be left behind either, as the expected tree has
    // none.
    QTest::newRow("from a named pipe")
        << QStringLiteral("pipe") << QStringLiteral("copy.txt") << QString();
}

// Whole trees are compared, so a failed copy that left a temporary or partial file, or touched
// the source, shows up as well.
void TestFileOperations::copyFile_writesTheSourceContent()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, written);
    // The snapshot is taken before the copy because the expected entry of the written file is
    // built from the source's old entry.
    DiskTree expected = tree();

    const platform::Outcome result = filemanager::copyFile(expand(source), expand(destination));

    if (written.isEmpty()) {
        QVERIFY(result.has_value());
        // Source first, destination second, both as they were passed in.
        QCOMPARE(result->paths, (QStringList{expand(source), expand(destination)}));
        QVERIFY(!result->reason.isEmpty());
    } else {
        QVERIFY2(!result.has_value(), qPrintable(result ? result->reason : QString()));
        // The whole entry is taken over, mode and content, so the written file is expected to have
        // the permissions of file.txt too. In the replacing rows the destination's own mode is the
        // same, as init() writes both files alike.
        expected.insert(written, expected.value(QStringLiteral("file.txt")));
        if (source.startsWith(QLatin1Char('-')))
            expected.insert(written, expected.value(source));
    }
    QCOMPARE(tree(), expected);
}

void TestFileOperations::copyFile_keepsTheSourcePermissions_data()
{
    // The flags travel through the table as a plain int and are turned back into
    // QFile::Permissions by the test.
    QTest::addColumn<int>("permissions");

    QTest::newRow("owner only") << int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("group may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QTest::newRow("executable for all")
        << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The new file has to end up without write permission and still receive its content, so the
    // final mode must not get in the way of the writing.
    QTest::newRow("read-only") << int(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

// A new file gets the source's permissions; a file that is replaced keeps its own.
void TestFileOperations::copyFile_keepsTheSourcePermissions()
{
    QFETCH(int, permissions);
    const auto wanted = QFile::Permissions(permissions);
    // other.txt is the source here and file.txt the file that is replaced, the reverse of most
    // other tests.
    QVERIFY(QFile::setPermissions(QStringLiteral("other.txt"), wanted));
    const QFile::Permissions replacedBefore = QFileInfo(QStringLiteral("file.txt")).permissions();

    // The Outcome is an optional failure, so "!" in front of the call reads as "it succeeded".
    QVERIFY(!filemanager::copyFile(QStringLiteral("other.txt"), QStringLiteral("new.txt")));
    QVERIFY(!filemanager::copyFile(QStringLiteral("other.txt"), QStringLiteral("file.txt")));

    // Qt reports the current user's rights (ReadUser and so on) beside the owner's. A file set to
    // ReadOwner | WriteOwner comes back with ReadUser | WriteUser added when the owner asks, which
    // would never equal the wanted value, so those three flags are masked out on both sides.
    const auto unixBits = [](QFile::Permissions bits) {
        return bits & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    QCOMPARE(unixBits(QFileInfo(QStringLiteral("new.txt")).permissions()), unixBits(wanted));
    QCOMPARE(unixBits(QFileInfo(QStringLiteral("file.txt")).permissions()),
             unixBits(replacedBefore));
    // Shows that the second copy did replace the content, so the unchanged permissions don't just
    // come from a copy that did nothing.
    QCOMPARE(readBytes(QStringLiteral("file.txt")), QByteArray("other content\n"));
}

void TestFileOperations::copyFile_copiesAFileLargerThanOneChunk()
{
    QByteArray content;
    // Appends "0 1 2 3 ..." until there are at least 1 MiB + 7 bytes. The counter keeps rising, so
    // a piece that is lost, doubled or out of place changes the content.
    for (int i = 0; content.size() < 1024 * 1024 + 7; ++i)
        content.append(QByteArray::number(i)).append(' ');
    QVERIFY(writeBytes(QStringLiteral("large.bin"), content));

    QVERIFY(!filemanager::copyFile(QStringLiteral("large.bin"), QStringLiteral("other.txt")));

    QCOMPARE(readBytes(QStringLiteral("other.txt")), content);
}

void TestFileOperations::copyFile_ontoAnExistingFile_keepsItsIdentity_data()
{
    QTest::addColumn<QString>("kind");
    // Each text is both the row's name and the value the test compares against, so a change here
    // has to be made in the test's branches as well. "mode" has no branch: the chmod that all
    // kinds share is its whole preparation.
    for (const char* kind : {"mode", "hard link", "user attribute", "access control list",
                             "another user's file", "file flags"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The file that gets the copy stays itself, as Save Changes keeps a document: the copy only
// replaces its content.
void TestFileOperations::copyFile_ontoAnExistingFile_keepsItsIdentity()
{
    QFETCH(QString, kind);
    QVERIFY(writeBytes(QStringLiteral("kept.txt"), "old\n"));
    // Sets the mode outright, so the umask has no say in it. Group write access is a bit that a
    // copy taking over the source's usual mode would lose.
    QVERIFY(::chmod("kept.txt", 0660) == 0);
    if (kind == QLatin1String("hard link")) {
        QVERIFY(::link("kept.txt", "second name.txt") == 0);
    } else if (kind == QLatin1String("user attribute")) {
        // The 7 is the length of "scanner" without its terminating zero, which is also what the
        // attribute is compared with at the end.
        if (::setxattr("kept.txt", "user.origin", "scanner", 7, 0) != 0)
            QSKIP("this file system keeps no user attributes");
    } else if (kind == QLatin1String("access control list")) {
        // The list is set in the binary form the kernel keeps under this attribute name, so no ACL
        // library is needed.
        const QByteArray list = accessControlList();
        if (::setxattr("kept.txt", "system.posix_acl_access", list.constData(), size_t(list.size()),
                       0) != 0)
            QSKIP("this file system keeps no access control lists");
    } else if (kind == QLatin1String("another user's file")) {
        // Giving a file to another user takes root's rights, so the row is skipped for anybody
        // else.
        if (::geteuid() != 0)
            QSKIP("only root can make another user's file");
        QVERIFY(::chown("kept.txt", 65534, 2) == 0);
    } else if (kind == QLatin1String("file flags")) {
        if (!setFileFlags("kept.txt", FS_NODUMP_FL, true))
            QSKIP("this file system keeps no file flags");
    }
    const QByteArray target = "kept.txt";
    struct stat before = {};
    // Read after all preparation, because an access control list also changes the group bits of
    // the mode. A status taken earlier would not match.
    QVERIFY(::stat(target.constData(), &before) == 0);
    // Read for each kind. Where the file has no list this holds the result for a missing
    // attribute, and the copy must not add one.
    const std::optional<QByteArray> list = attribute(target, "system.posix_acl_access");
    DiskTree expected = tree();
    // Builds the entry in the form tree() uses: the mode in octal without the file type bits, then
    // the content in hex. For mode 0660 it starts "file 660 66696c65", the last part being "file"
    // in hex.
    expected.insert(QStringLiteral("kept.txt"),
                    QStringLiteral("file %1 ").arg(before.st_mode & 07777, 0, 8) +
                        QString::fromLatin1(QByteArray("file content\n").toHex()));
    // Both names share one file, so the new content has to show under the second name too. Had the
    // copy put a new file under "kept.txt", the second name would still show "old".
    if (kind == QLatin1String("hard link"))
        expected.insert(QStringLiteral("second name.txt"),
                        expected.value(QStringLiteral("kept.txt")));

    const platform::Outcome result =
        filemanager::copyFile(QStringLiteral("file.txt"), platform::decodeFileName(target));

    QVERIFY2(!result, qPrintable(result ? result->reason : QString()));
    QCOMPARE(tree(), expected);
    struct stat status = {};
    QVERIFY(::stat(target.constData(), &status) == 0);
    QCOMPARE(status.st_mode, before.st_mode);
    QCOMPARE(status.st_uid, before.st_uid);
    QCOMPARE(status.st_gid, before.st_gid);
    QCOMPARE(attribute(target, "system.posix_acl_access"), list);
    // The same inode is asked for only where a second name depends on it. For the other kinds it
    // is enough that mode, owner, group, list, attribute and flags come out the same.
    if (kind == QLatin1String("hard link"))
        QCOMPARE(status.st_ino, before.st_ino);
    else if (kind == QLatin1String("user attribute"))
        QCOMPARE(attribute(target, "user.origin"), QByteArray("scanner"));
    else if (kind == QLatin1String("file flags"))
        QCOMPARE(fileFlags(target).value_or(0) & FS_NODUMP_FL, FS_NODUMP_FL);
}

// A file bound over another is a mount point, which no file can be renamed over: the copy
// goes into the file it shows, in place.
void TestFileOperations::copyFile_ontoAFileBoundOverAnother_writesThroughTheMount()
{
    // This content lies beneath the mount and can't be seen while the mount is there. It is
    // checked again once the mount is gone.
    QVERIFY(writeBytes(QStringLiteral("mount point.txt"), "hidden by the mount\n"));
    // From here on "mount point.txt" shows the file other.txt, so both paths read and write the
    // same content.
    if (::mount("other.txt", "mount point.txt", nullptr, MS_BIND, nullptr) != 0)
        QSKIP("a file can't be bound here (it needs the right to mount)");

    const platform::Outcome result =
        filemanager::copyFile(QStringLiteral("file.txt"), QStringLiteral("mount point.txt"));

    // What the mounted file shows is read now but checked only after the unmounting. A failed
    // check returns from the test at once and would leave the mount behind, in the way of
    // cleanup().
    const QByteArray shown = readBytes(QStringLiteral("mount point.txt"));
    const DiskTree mounted = tree();
    QVERIFY(::umount2("mount point.txt", MNT_DETACH) == 0);
    QVERIFY2(!result, qPrintable(result ? result->reason : QString()));
    QCOMPARE(shown, QByteArray("file content\n"));
    // The bound file is the one that received the bytes, and the file beneath the mount kept its
    // own.
    QCOMPARE(readBytes(QStringLiteral("other.txt")), QByteArray("file content\n"));
    QCOMPARE(readBytes(QStringLiteral("mount point.txt")), QByteArray("hidden by the mount\n"));
    // Nothing was left beside the mount point while it was written.
    QCOMPARE(QStringList(mounted.keys()), QStringList(tree().keys()));
}

void TestFileOperations::copyFile_whereTheUserMayNotWrite_leavesEverything_data()
{
    QTest::addColumn<QString>("readOnly");
    QTest::addColumn<QString>("destination");
    // A folder that can't be written refuses new names, so neither the copy nor a temporary file
    // can be made in it.
    QTest::newRow("into a read-only folder")
        << QStringLiteral("empty") << QStringLiteral("empty/copy.txt");
    // Here the folder would allow a new file to be renamed over the old one. The copy still has to
    // respect the missing write permission of the file itself.
    QTest::newRow("onto a read-only file")
        << QStringLiteral("other.txt") << QStringLiteral("other.txt");
}

// Permission bits stop the user, not root: the copy runs as an unprivileged user.
void TestFileOperations::copyFile_whereTheUserMayNotWrite_leavesEverything()
{
    QFETCH(QString, readOnly);
    QFETCH(QString, destination);
    const QFileInfo item(readOnly);
    // A folder keeps its execute bit so that it can still be entered and the destination looked
    // up; only the right to write is taken away.
    QVERIFY(QFile::setPermissions(readOnly, item.isDir() ? QFile::ReadOwner | QFile::ExeOwner
                                                         : QFile::ReadOwner));
    // Taken after the permissions change, as the mode is part of a file's entry.
    const DiskTree before = tree();

    // The checks inside the lambda return only from the lambda, so the outer test looks at the
    // result of runUnprivileged and ends here when it is false.
    if (!runUnprivileged({m_dir->path()}, [&destination] {
            const platform::Outcome result =
                filemanager::copyFile(QStringLiteral("file.txt"), destination);
            QVERIFY(result.has_value());
            // The exact reason matters: a copy that failed for something else, such as a source
            // that can't be read through a missing path, would not prove the point.
            QCOMPARE(result->reason, platform::systemReason(EACCES));
        }))
        return;

    QCOMPARE(tree(), before);
}

void TestFileOperations::renameItem_movesWithoutReplacing_data()
{
    QTest::addColumn<QString>("oldPath");
    QTest::addColumn<QString>("newPath");
    QTest::addColumn<QString>("movedFrom"); // relative; empty when nothing moves
    QTest::addColumn<QString>("movedTo");

    QTest::newRow("file") << QStringLiteral("other.txt") << QStringLiteral("renamed.txt")
                          << QStringLiteral("other.txt") << QStringLiteral("renamed.txt");
    // The folder's entry and the entries below it have to move together, so full/inner.txt is
    // expected as moved/inner.txt.
    QTest::newRow("folder with its files") << QStringLiteral("full") << QStringLiteral("moved")
                                           << QStringLiteral("full") << QStringLiteral("moved");
    QTest::newRow("into another folder")
        << QStringLiteral("other.txt") << QStringLiteral("empty/other.txt")
        << QStringLiteral("other.txt") << QStringLiteral("empty/other.txt");
    QTest::newRow("spaces and non-ASCII")
        << QStringLiteral("other.txt") << QStringLiteral(" ü ✓ .txt ")
        << QStringLiteral("other.txt") << QStringLiteral(" ü ✓ .txt ");
    QTest::newRow("leading dash") << QStringLiteral("-dash file ü.txt") << QStringLiteral("-x")
                                  << QStringLiteral("-dash file ü.txt") << QStringLiteral("-x");
    QTest::newRow("absolute paths")
        << QStringLiteral("{dir}/other.txt") << QStringLiteral("{dir}/abs.txt")
        << QStringLiteral("other.txt") << QStringLiteral("abs.txt");
    // The plain rename call would replace other.txt without a word, so the refusal has to come
    // from renameItem's own way of calling the system.
    QTest::newRow("onto an existing file")
        << QStringLiteral("file.txt") << QStringLiteral("other.txt") << QString() << QString();
    // The plain rename call accepts an empty folder as the target of a folder and replaces it.
    // This row makes sure that it doesn't happen here.
    QTest::newRow("folder onto an empty folder")
        << QStringLiteral("full") << QStringLiteral("empty") << QString() << QString();
    // The link's own name is taken, whatever it leads to.
    QTest::newRow("onto a link") << QStringLiteral("other.txt") << QStringLiteral("linkToFile")
                                 << QString() << QString();
    // The plain rename call reports success and does nothing in this case. Here it has to fail
    // like any other name that is already taken.
    QTest::newRow("onto itself") << QStringLiteral("file.txt") << QStringLiteral("file.txt")
                                 << QString() << QString();
    QTest::newRow("missing") << QStringLiteral("missing.txt") << QStringLiteral("x.txt")
                             << QString() << QString();
    QTest::newRow("into a missing folder")
        << QStringLiteral("file.txt") << QStringLiteral("missing/x.txt") << QString() << QString();
    QTest::newRow("through a regular file")
        << QStringLiteral("file.txt") << QStringLiteral("other.txt/x.txt") << QString()
        << QString();
    // A folder can't become its own child; the system refuses this, and the folder has to stay
    // where it was.
    QTest::newRow("folder into itself")
        << QStringLiteral("full") << QStringLiteral("full/inside") << QString() << QString();
    QTest::newRow("empty new path")
        << QStringLiteral("file.txt") << QString() << QString() << QString();
    QTest::newRow("empty old path")
        << QString() << QStringLiteral("x.txt") << QString() << QString();
}

void TestFileOperations::renameItem_movesWithoutReplacing()
{
    QFETCH(QString, oldPath);
    QFETCH(QString, newPath);
    QFETCH(QString, movedFrom);
    QFETCH(QString, movedTo);
    const DiskTree before = tree();

    const platform::Outcome result = filemanager::renameItem(expand(oldPath), expand(newPath));

    DiskTree expected = before;
    if (movedFrom.isEmpty()) {
        QVERIFY(result.has_value());
        QCOMPARE(result->paths, (QStringList{expand(oldPath), expand(newPath)}));
        QVERIFY(!result->reason.isEmpty());
    } else {
        QVERIFY2(!result.has_value(), qPrintable(result ? result->reason : QString()));
        // The expected tree is built anew, because a move changes keys and the keys of a map can't
        // be edited while walking over it.
        expected.clear();
        for (auto entry = before.cbegin(); entry != before.cend(); ++entry) {
            QString key = entry.key();
            // The slash keeps the match to whole names: for "full", the entry "full/inner.txt"
            // becomes "moved/inner.txt", while a name such as "fuller" would be left alone.
            if (key == movedFrom || key.startsWith(movedFrom + QLatin1Char('/')))
                key.replace(0, movedFrom.size(), movedTo);
            expected.insert(key, entry.value());
        }
    }
    QCOMPARE(tree(), expected);
}

// Needs a second file system the test may write to; /dev/shm is one on most Linux systems.
void TestFileOperations::renameItem_toAnotherFileSystem_leavesTheItem()
{
    const QString otherRoot = QStringLiteral("/dev/shm");
    struct stat here, there;
    // Two paths lie on the same file system when their device numbers agree, and then the rename
    // would simply work and show nothing.
    if (::stat(".", &here) != 0 || ::stat(QFile::encodeName(otherRoot).constData(), &there) != 0 ||
        here.st_dev == there.st_dev)
        QSKIP("no second file system to move to");
    // The X's are replaced by random characters, so runs side by side don't meet. The folder is
    // deleted when this object goes out of scope, also when a check fails.
    QTemporaryDir other(otherRoot + QStringLiteral("/filemanager-test-XXXXXX"));
    if (!other.isValid())
        QSKIP("the second file system can't be written");
    const DiskTree before = tree();
    const QString target = other.filePath(QStringLiteral("moved.txt"));

    const platform::Outcome result = filemanager::renameItem(QStringLiteral("other.txt"), target);

    // A rename can't cross file systems. The command has to say so rather than fall back to
    // copying and deleting.
    QVERIFY(result.has_value());
    QVERIFY(!result->reason.isEmpty());
    QCOMPARE(tree(), before);
    QVERIFY(!QFileInfo::exists(target));
}

void TestFileOperations::fileDate_givesTheLastModification()
{
    // A moment in whole seconds, so that a file system that keeps no fractions still gives back an
    // equal value.
    const QDateTime moment(QDate(2021, 2, 3), QTime(4, 5, 6));
    QFile file(QStringLiteral("other.txt"));
    // setFileTime needs an open file, and ReadWrite opens it without emptying it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(moment, QFileDevice::FileModificationTime));
    file.close();

    const filemanager::FileDateResult date = filemanager::fileDate(QStringLiteral("other.txt"));

    QVERIFY(!date.failure.has_value());
    QCOMPARE(date.lastModified, moment);
}

void TestFileOperations::fileDate_ofAMissingFile_fails_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("missing") << QStringLiteral("missing.txt");
    QTest::newRow("through a regular file") << QStringLiteral("file.txt/x");
    QTest::newRow("empty path") << QString();
}

void TestFileOperations::fileDate_ofAMissingFile_fails()
{
    QFETCH(QString, path);

    const filemanager::FileDateResult date = filemanager::fileDate(path);

    QVERIFY(date.failure.has_value());
    // The path is expected as given, also when it is empty.
    QCOMPARE(date.failure->paths, QStringList{path});
    QVERIFY(!date.failure->reason.isEmpty());
}

void TestFileOperations::copyFile_missingSource_givesTheSystemsReason()
{
    // The destination is absolute and the source relative, to show that the failure lists each in
    // the form it was given.
    const QString destination = m_dir->filePath(QStringLiteral("x"));
    const platform::Outcome result =
        filemanager::copyFile(QStringLiteral("missing.txt"), destination);

    QVERIFY(result.has_value());
    QCOMPARE(result->paths, (QStringList{QStringLiteral("missing.txt"), destination}));
    // The system's own words, in whatever language its C library speaks.
    QCOMPARE(result->reason, QString::fromLocal8Bit(std::generic_category().message(ENOENT)));
}

void TestFileOperations::moveFileToTrash_keepsWhereTheFileWasAndWhen()
{
    // A second file named file.txt in another folder, so that the two meet in the trash.
    QVERIFY(writeBytes(QStringLiteral("full/file.txt"), "second\n"));
    // The deletion date is kept in whole seconds. A file trashed at 12:00:05.7 is noted as
    // 12:00:05, which is earlier than a start at 12:00:05.3; going back one second keeps the
    // comparison below true.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    const filemanager::TrashResult first = filemanager::moveFileToTrash(QStringLiteral("file.txt"));
    const filemanager::TrashResult second =
        filemanager::moveFileToTrash(QStringLiteral("full/file.txt"));

    QVERIFY(!first.failure && !first.noTrash);
    QVERIFY(!second.failure && !second.noTrash);
    // Two files of one name are both kept, under names of their own.
    QCOMPARE(readBytes(trashFolder() + QStringLiteral("/files/file.txt")),
             QByteArray("file content\n"));
    // The number goes before the extension, so the second file.txt becomes file.2.txt and keeps
    // its type.
    QCOMPARE(readBytes(trashFolder() + QStringLiteral("/files/file.2.txt")),
             QByteArray("second\n"));
    // The info file has the name of the trashed file as it is in the trash, number included, so
    // that the two can be matched.
    const QStringList info =
        QString::fromUtf8(readBytes(trashFolder() + QStringLiteral("/info/file.2.txt.trashinfo")))
            .split(QLatin1Char('\n'));
    QCOMPARE(info.value(0), QStringLiteral("[Trash Info]"));
    // The path is absolute and its UTF-8 bytes are percent-encoded, with the slashes left as they
    // are. It names the place the file came from, not its new name in the trash.
    QCOMPARE(
        info.value(1),
        QStringLiteral("Path=") +
            QString::fromLatin1(
                m_dir->filePath(QStringLiteral("full/file.txt")).toUtf8().toPercentEncoding("/")));
    QVERIFY(info.value(2).startsWith(QStringLiteral("DeletionDate=")));
    // "DeletionDate=" has 13 characters, and the rest of the line is an ISO date without a zone,
    // read as local time.
    const QDateTime trashedAt = QDateTime::fromString(info.value(2).mid(13), Qt::ISODate);
    QVERIFY(trashedAt >= before && trashedAt <= QDateTime::currentDateTime());
    QVERIFY(!QFileInfo::exists(QStringLiteral("file.txt")));
}

// A user's first trashing finds no data folder yet: it is made, and nothing lands in the
// working folder.
void TestFileOperations::moveFileToTrash_makesAMissingHomeTrash()
{
    // Neither "not" nor "yet" exists, so more than one level has to be made before the trash
    // itself.
    const QString dataHome = m_dataHome->filePath(QStringLiteral("not/yet"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    DiskTree expected = tree();
    expected.remove(QStringLiteral("other.txt"));

    const filemanager::TrashResult result =
        filemanager::moveFileToTrash(QStringLiteral("other.txt"));

    QVERIFY(!result.failure && !result.noTrash);
    QCOMPARE(readBytes(dataHome + QStringLiteral("/Trash/files/other.txt")),
             QByteArray("other content\n"));
    // other.txt is the only difference allowed. A trash made in the working folder by mistake
    // would show up as additional entries.
    QCOMPARE(tree(), expected);
}

void TestFileOperations::moveFileToTrash_onAnotherVolume_usesThatVolumesTrash()
{
    const std::unique_ptr<SmallVolume> volume = mountVolume("1m");
    if (!volume)
        QSKIP("no right to mount a volume of the test's own");
    // The file lies one level below the top of the volume, so that the path noted in the trash
    // shows what it is relative to.
    QVERIFY(QDir().mkdir(QStringLiteral("volume/inside")));
    QVERIFY(writeBytes(QStringLiteral("volume/inside/away.txt"), "away\n"));

    const filemanager::TrashResult result =
        filemanager::moveFileToTrash(QStringLiteral("volume/inside/away.txt"));

    QVERIFY(!result.failure && !result.noTrash);
    // The trash folder at the top of a volume carries the user's number, so that users who share
    // the volume don't share a trash.
    const QString trash = QStringLiteral("volume/.Trash-") + QString::number(::getuid());
    QCOMPARE(readBytes(trash + QStringLiteral("/files/away.txt")), QByteArray("away\n"));
    // Named from the volume's top, so that it is found wherever the volume is mounted.
    QVERIFY(readBytes(trash + QStringLiteral("/info/away.txt.trashinfo"))
                .contains("\nPath=inside/away.txt\n"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("volume/inside/away.txt")));
    // Using the home trash would have meant copying the content to another file system, so nothing
    // may have arrived there.
    QVERIFY(!QFileInfo::exists(trashFolder() + QStringLiteral("/files/away.txt")));
}

void TestFileOperations::moveFileToTrash_whereNoTrashCanBeMade_touchesNothing()
{
    const std::unique_ptr<SmallVolume> volume = mountVolume("1m");
    if (!volume)
        QSKIP("no right to mount a volume of the test's own");
    // An empty regular file takes the name the volume's trash folder would need. Unlike missing
    // permissions, this stops root as well, and the test needs mounting rights to get this far.
    QVERIFY(writeBytes(QStringLiteral("volume/.Trash-") + QString::number(::getuid()), ""));
    QVERIFY(writeBytes(QStringLiteral("volume/kept.txt"), "kept\n"));
    const DiskTree before = tree();

    const filemanager::TrashResult result =
        filemanager::moveFileToTrash(QStringLiteral("volume/kept.txt"));

    // This case is told apart from a failure, so that the caller can react to it, for example by
    // offering to delete the file instead.
    QVERIFY(result.noTrash);
    QVERIFY(!result.failure);
    QCOMPARE(tree(), before);
}

// The info file beside a trashed file is named after it with ".trashinfo" added: for a name of
// the longest length the system allows there is no info file, and the trash refuses it.
void TestFileOperations::moveFileToTrash_ofANameTooLongForTheTrash_touchesNothing()
{
    // 251 + 4 makes 255 characters of one byte each, the longest name Linux allows. With
    // ".trashinfo" added the info file's name would have 265.
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".txt");
    QVERIFY(writeBytes(name, "kept\n"));
    const DiskTree before = tree();

    const filemanager::TrashResult result = filemanager::moveFileToTrash(name);

    // Three answers are told apart here: the trash exists, so noTrash is false; it can't take this
    // file, so refusedByTrash is set; and the failure gives the system's reason.
    QVERIFY(result.refusedByTrash);
    QVERIFY(!result.noTrash);
    QVERIFY(result.failure.has_value());
    QCOMPARE(result.failure->reason, platform::systemReason(ENAMETOOLONG));
    QCOMPARE(tree(), before);
    QVERIFY(QDir(trashFolder() + QStringLiteral("/info"))
                .entryList(QDir::Files | QDir::Hidden)
                .isEmpty());
}

void TestFileOperations::commands_onANameThatIsNotUtf8_touchOnlyThatFile_data()
{
    QTest::addColumn<QString>("command");

    // These texts are compared in the test's chain of branches. "fileDate" has no branch of its
    // own and is handled by the last else, as any text that isn't matched would be.
    for (const char* command : {"makeFolder", "removeEmptyFolder", "deleteFile", "moveFileToTrash",
                                "copyFile from it", "copyFile onto it", "renameItem", "fileDate"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// The file whose name holds the byte 0xFF stands beside its namesake, whose name shows the
// same; each command given the one acts on it and on nothing else.
void TestFileOperations::commands_onANameThatIsNotUtf8_touchOnlyThatFile()
{
    QFETCH(QString, command);
    using platform::decodeFileName;
    // Both files are written by their exact bytes and with different content, so a command that
    // took the one for the other is found out by what it moved or copied.
    QVERIFY(writeBytesExactly(rawName("f", ".txt"), "raw"));
    QVERIFY(writeBytesExactly(namesakeName("f", ".txt"), "namesake"));
    QVERIFY(::mkdir(rawName("d").constData(), 0755) == 0);
    QVERIFY(::mkdir(namesakeName("d").constData(), 0755) == 0);
    // Only the file with the raw name gets this old date. The namesake keeps the time it was
    // written, so a date read from the wrong file can't match.
    const QDateTime rawMoment(QDate(2001, 1, 1), QTime(1, 1, 1));
    // The first entry is the access time and the second the modification time, which is the one
    // fileDate has to return.
    const struct timespec times[2] = {{rawMoment.toSecsSinceEpoch(), 0},
                                      {rawMoment.toSecsSinceEpoch(), 0}};
    QVERIFY(::utimensat(AT_FDCWD, rawName("f", ".txt").constData(), times, 0) == 0);
    const QString file = decodeFileName(rawName("f", ".txt"));
    const QString folder = decodeFileName(rawName("d"));
    // Checks the test's own ground: if the decoded name had lost the raw byte, the commands below
    // would be tried with an ordinary name and prove nothing.
    QVERIFY(platform::carriesRawBytes(file));
    DiskTree expected = tree();
    platform::Outcome result;

    if (command == QStringLiteral("makeFolder")) {
        // The raw folder has to go before it can be made. Its namesake stays, so a command that
        // confused the two names would fail because the folder exists.
        QVERIFY(::rmdir(rawName("d").constData()) == 0);
        expected = tree();
        result = filemanager::makeFolder(folder);
        expected.insert(folder, QStringLiteral("folder"));
    } else if (command == QStringLiteral("removeEmptyFolder")) {
        result = filemanager::removeEmptyFolder(folder);
        expected.remove(folder);
    } else if (command == QStringLiteral("deleteFile")) {
        result = filemanager::deleteFile(file);
        expected.remove(file);
    } else if (command == QStringLiteral("moveFileToTrash")) {
        result = filemanager::moveFileToTrash(file).failure;
        expected.remove(file);
        // Looks in the trash by exact bytes: the file has to keep its raw name there, not the name
        // it is shown by.
        QCOMPARE(readBytesExactly(platform::encodeFileName(trashFolder()) + "/files/" +
                                  rawName("f", ".txt")),
                 QByteArray("raw"));
    } else if (command == QStringLiteral("copyFile from it")) {
        result = filemanager::copyFile(file, QStringLiteral("copy.txt"));
        expected.insert(QStringLiteral("copy.txt"), expected.value(file));
    } else if (command == QStringLiteral("copyFile onto it")) {
        // Only the namesake is left, which is the file a copy with a badly converted name would
        // hit.
        QVERIFY(::unlink(rawName("f", ".txt").constData()) == 0);
        expected = tree();
        // The namesake exists; the raw name does not, so nothing is replaced.
        QCOMPARE(filemanager::checkCopy(QStringLiteral("other.txt"), file).replacesFile, false);
        // With Keep, a copy that took the namesake for its destination would fail instead of
        // quietly replacing it.
        result = filemanager::copyFile(QStringLiteral("other.txt"), file,
                                       filemanager::ExistingDestination::Keep);
        expected.insert(file, expected.value(QStringLiteral("other.txt")));
    } else if (command == QStringLiteral("renameItem")) {
        result = filemanager::renameItem(file, QStringLiteral("renamed.txt"));
        // take() removes the old entry and returns its value, so the same mode and content are
        // expected under the new name.
        expected.insert(QStringLiteral("renamed.txt"), expected.take(file));
    } else {
        const filemanager::FileDateResult date = filemanager::fileDate(file);
        result = date.failure;
        QCOMPARE(date.lastModified, rawMoment);
    }

    QVERIFY2(!result, qPrintable(result ? result->reason : QString()));
    QCOMPARE(tree(), expected);
}

void TestFileOperations::checkCopy_tellsWhatTheCopyWouldMeet_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("replacesFile");

    QTest::newRow("new file") << QStringLiteral("copy.txt") << false << false;
    // A file that would be replaced is no failure of the check. It is reported in a field of its
    // own, so that the caller can ask first.
    QTest::newRow("existing file") << QStringLiteral("other.txt") << false << true;
    QTest::newRow("link to a file") << QStringLiteral("linkToOther") << false << true;
    // hardLink.txt is file.txt itself, so the copy is refused, and replacesFile stays false
    // because nothing would be replaced.
    QTest::newRow("itself") << QStringLiteral("hardLink.txt") << true << false;
    QTest::newRow("named pipe") << QStringLiteral("pipe") << true << false;
    QTest::newRow("folder") << QStringLiteral("empty") << true << false;
    // The check does not report the missing folder; there is only no file to replace. It is
    // copyFile that fails on such a destination.
    QTest::newRow("missing folder") << QStringLiteral("missing/copy.txt") << false << false;
}

// Nothing is written by the check, whatever it finds.
void TestFileOperations::checkCopy_tellsWhatTheCopyWouldMeet()
{
    QFETCH(QString, destination);
    QFETCH(bool, fails);
    QFETCH(bool, replacesFile);
    const DiskTree before = tree();

    const filemanager::CopyCheck check =
        filemanager::checkCopy(QStringLiteral("file.txt"), destination);

    QCOMPARE(check.failure.has_value(), fails);
    QCOMPARE(check.replacesFile, replacesFile);
    QCOMPARE(tree(), before);
}

void TestFileOperations::copyFile_ontoADevice_isRefused()
{
    // Writing to /dev/null would succeed and writing to /dev/full would fail with a full disk, so
    // the two together show that the refusal comes from the kind of file and not from the writing.
    for (const char* device : {"/dev/null", "/dev/full"}) {
        struct stat status = {};
        // Makes sure that the path is a character device to begin with, so that the same check
        // after the copy means something.
        QVERIFY(::stat(device, &status) == 0 && S_ISCHR(status.st_mode));
        const QString path = QString::fromLatin1(device);

        const platform::Outcome result = filemanager::copyFile(QStringLiteral("file.txt"), path);

        QVERIFY(result.has_value());
        QCOMPARE(result->paths, (QStringList{QStringLiteral("file.txt"), path}));
        // The expected reason comes from the function that words this refusal, so the test doesn't
        // repeat the text. Only the reason is compared, since copyFile lists both of its paths.
        QCOMPARE(result->reason, platform::refuseNonRegularTarget(path, QString()).value().reason);
        // Run as root, a copy that renamed a new file over the path would have replaced the device
        // node itself.
        QVERIFY(::stat(device, &status) == 0 && S_ISCHR(status.st_mode));
    }
}

void TestFileOperations::copyFile_keepingAnExistingDestination_fails()
{
    const DiskTree before = tree();

    const platform::Outcome kept =
        filemanager::copyFile(QStringLiteral("file.txt"), QStringLiteral("other.txt"),
                              filemanager::ExistingDestination::Keep);
    QVERIFY(kept.has_value());
    // The system's own reason for a name that is taken, and not just any failure.
    QCOMPARE(kept->reason, platform::systemReason(EEXIST));
    QCOMPARE(tree(), before);

    // Keep refuses only a name that is taken; with a free one the copy goes through as usual.
    QVERIFY(!filemanager::copyFile(QStringLiteral("file.txt"), QStringLiteral("new.txt"),
                                   filemanager::ExistingDestination::Keep));
    QCOMPARE(readBytes(QStringLiteral("new.txt")), QByteArray("file content\n"));
}

void TestFileOperations::copyFile_cancelled_leavesNothingBehind_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("goOnFor"); // the number of progress reports that let it go on

    // With 0 the very first report already says stop, before any piece has been copied.
    QTest::newRow("new file, at once") << QStringLiteral("copy.bin") << 0;
    QTest::newRow("new file, after a piece") << QStringLiteral("copy.bin") << 1;
    QTest::newRow("existing file, at once") << QStringLiteral("other.txt") << 0;
    QTest::newRow("existing file, after a piece") << QStringLiteral("other.txt") << 2;
    // Written in place, the old content is put back from the safety copy; stopped at once, the
    // file was already emptied for the copy.
    QTest::newRow("existing file with a second name, at once") << QStringLiteral("file.txt") << 0;
    QTest::newRow("existing file with a second name, after a piece")
        << QStringLiteral("file.txt") << 2;
}

void TestFileOperations::copyFile_cancelled_leavesNothingBehind()
{
    QFETCH(QString, destination);
    QFETCH(int, goOnFor);
    // More than the kernel is asked to copy at once, so that a copy takes several pieces.
    QVERIFY(writeDataFile("large.bin", (qint64(64) << 20) + 12345));
    const DiskTree before = tree();
    int reports = 0;

    // The callback says yes goOnFor times and then no. With 2, the counter is 0 and 1 for the two
    // calls that let the copy go on, and the third call stops it.
    const platform::Outcome result = filemanager::copyFile(
        QStringLiteral("large.bin"), destination, filemanager::ExistingDestination::Replace,
        [&reports, goOnFor](qint64, qint64) { return reports++ < goOnFor; });

    QVERIFY(result.has_value());
    QCOMPARE(result->reason, filemanager::cancelledReason());
    // Exactly one call comes after the last yes, so the copy stops at the first no and doesn't ask
    // again.
    QCOMPARE(reports, goOnFor + 1);
    // Covers the missing new file, the old content of an existing one, and temporary files or
    // safety copies that would have been left beside it.
    QCOMPARE(tree(), before);
}

void TestFileOperations::copyFile_reportsProgressUpToTheWhole()
{
    // Large enough to be copied in more than one piece, with 7 bytes over so that the last piece
    // isn't a full one.
    const qint64 size = (qint64(64) << 20) + 7;
    QVERIFY(writeDataFile("large.bin", size));
    QList<qint64> done;

    // A report with a wrong total is noted as -1. As the list has to start at 0 and never fall, a
    // single -1 anywhere makes one of the checks below fail.
    const platform::Outcome result = filemanager::copyFile(
        QStringLiteral("large.bin"), QStringLiteral("copy.bin"),
        filemanager::ExistingDestination::Replace, [&done, size](qint64 bytes, qint64 total) {
            done.append(total == size ? bytes : -1);
            return true;
        });

    QVERIFY(!result);
    // At least one report has to come between the one at 0 and the one at the end.
    QVERIFY(done.size() >= 3);
    QCOMPARE(done.first(), 0);
    QCOMPARE(done.last(), size);
    QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
    QCOMPARE(readBytes(QStringLiteral("copy.bin")), readBytes(QStringLiteral("large.bin")));
}

// 1 GiB of which three pieces hold data: the copy holds the same bytes and the disk holds
// little more than the data.
void TestFileOperations::copyFile_keepsTheHolesOfASparseFile()
{
    const qint64 size = qint64(1) << 30;
    const int descriptor = ::open("sparse.bin", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    QVERIFY(descriptor >= 0);
    // Growing the file this way writes no data: the whole GiB starts out as one hole that reads as
    // zeros.
    QVERIFY(::ftruncate(descriptor, size) == 0);
    const QByteArray piece(1 << 16, 'x');
    // The pieces of 64 KiB start at 0, at 357913941, which lies on no block boundary, and so that
    // the last one ends 5 bytes before the end of the file. The file thus ends in a hole.
    for (const qint64 at : {qint64(0), size / 3, size - piece.size() - 5})
        QVERIFY(::pwrite(descriptor, piece.constData(), size_t(piece.size()), at) == piece.size());
    QVERIFY(::close(descriptor) == 0);
    struct stat source = {};
    QVERIFY(::stat("sparse.bin", &source) == 0);
    // st_blocks counts units of 512 bytes. The data comes to 192 KiB, so 16 MiB leaves ample room
    // for the file system's own rounding yet is far below 1 GiB.
    if (qint64(source.st_blocks) * 512 > qint64(16) << 20)
        QSKIP("the file system here keeps no holes");

    QVERIFY(!filemanager::copyFile(QStringLiteral("sparse.bin"), QStringLiteral("copy.bin")));

    struct stat copy = {};
    QVERIFY(::stat("copy.bin", &copy) == 0);
    QCOMPARE(qint64(copy.st_size), size);
    // The same limit as for the source; the message gives the number of bytes the copy really
    // takes up.
    QVERIFY2(qint64(copy.st_blocks) * 512 <= qint64(16) << 20,
             qPrintable(QString::number(qint64(copy.st_blocks) * 512)));
    QFile original(QStringLiteral("sparse.bin"));
    QFile copied(QStringLiteral("copy.bin"));
    QVERIFY(original.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
    // Reading 64 KiB + 2 bytes from one byte before the second and the third piece takes in a byte
    // of the hole on either side, so shifted edges show. The last read starts at size - 5 and gets
    // just the 5 zeros at the end.
    for (const qint64 at : {qint64(0), size / 3 - 1, size - piece.size() - 6, size - 5}) {
        QVERIFY(original.seek(at) && copied.seek(at));
        QCOMPARE(copied.read(piece.size() + 2), original.read(piece.size() + 2));
    }
}

// The file already there is replaced only by a complete copy: on a full disk it stays.
void TestFileOperations::copyFile_ontoAFullDisk_givesTheSystemsReason()
{
    const std::unique_ptr<SmallVolume> volume = mountVolume("1m");
    if (!volume)
        QSKIP("no right to mount a volume of the test's own");
    QVERIFY(writeBytes(QStringLiteral("volume/target.txt"), "old content\n"));
    // 3 MiB can't fit into a volume of 1 MiB. The source lies outside the volume and so doesn't
    // use up its space.
    QVERIFY(writeDataFile("large.bin", 3 << 20));
    // The volume is mounted below the temporary folder, so the snapshot takes in target.txt and
    // anything a failed copy might leave beside it.
    const DiskTree before = tree();

    const platform::Outcome result =
        filemanager::copyFile(QStringLiteral("large.bin"), QStringLiteral("volume/target.txt"));

    QVERIFY(result.has_value());
    QCOMPARE(result->reason, platform::systemReason(ENOSPC));
    QCOMPARE(tree(), before);
}

void TestFileOperations::copyFile_pastTheFileSizeLimit_givesTheSystemsReason()
{
    // Written before the limit is in force, as the source is itself larger than the limit.
    QVERIFY(writeDataFile("large.bin", 3 << 20));
    const DiskTree before = tree();
    platform::Outcome result;
    {
        // The limit of 1 MiB lasts until the closing brace, so it covers the copy alone and not
        // the checks after it. The result is declared outside the braces to outlive it.
        const FileSizeLimit limit(1 << 20);
        result = filemanager::copyFile(QStringLiteral("large.bin"), QStringLiteral("other.txt"));
    }

    QVERIFY(result.has_value());
    QCOMPARE(result->reason, platform::systemReason(EFBIG));
    QCOMPARE(tree(), before);
}

void TestFileOperations::killedCopy_leavesTheOldFileAndNoOtherFile_data()
{
    QTest::addColumn<QString>("destination");
    QTest::newRow("new file") << QStringLiteral("copy.bin");
    QTest::newRow("existing file") << QStringLiteral("other.txt");
    // file.txt has hardLink.txt as its second name, so it can't be replaced by a new file without
    // parting the two.
    QTest::newRow("existing file with a second name, written in place")
        << QStringLiteral("file.txt");
}

// A child process copies and is killed by the system in the middle of writing (SIGXFSZ at its
// file size limit), as a crash or a kill -9 would end it.
void TestFileOperations::killedCopy_leavesTheOldFileAndNoOtherFile()
{
    QFETCH(QString, destination);
    QVERIFY(writeDataFile("large.bin", 3 << 20));
    // Not const, because the row that writes in place takes the entries it has checked one by one
    // out of both trees.
    DiskTree before = tree();

    // The child copies 3 MiB and may write only 1, so it dies with the work partly done and runs
    // no cleanup code of its own. Comparing the signal makes sure that it was the limit that ended
    // it.
    QCOMPARE(killedWritingPast(1 << 20,
                               [&destination] {
                                   filemanager::copyFile(QStringLiteral("large.bin"), destination);
                               }),
             SIGXFSZ);

    DiskTree after = tree();
    if (destination == QLatin1String("file.txt")) {
        // Written over in place, the file is half new; its old content is in the safety copy
        // beside it, which stays for the user.
        QCOMPARE(after.take(QStringLiteral("file.txt")),
                 after.take(QStringLiteral("hardLink.txt")));
        // The safety copy is recognised by having ".file.txt." in its name; the rest of the name
        // isn't fixed here.
        const QStringList added = QStringList(after.keys()).filter(QStringLiteral(".file.txt."));
        // Has to hold before added.first() is used below, which needs a list that isn't empty.
        QCOMPARE(added.size(), 1);
        // The copy is the user's own to read ("file 600 ..."); its content is the old one.
        QCOMPARE(after.take(added.first()).section(QLatin1Char(' '), 2),
                 before.value(QStringLiteral("file.txt")).section(QLatin1Char(' '), 2));
        // These two were dealt with above and already taken out of the other tree. What remains
        // has to be equal, so no further file may have been left.
        before.remove(QStringLiteral("file.txt"));
        before.remove(QStringLiteral("hardLink.txt"));
    }
    // In the rows that don't write in place nothing was taken out of either tree: the destination
    // is as it was before, or still absent, and no temporary file remains.
    QCOMPARE(after, before);
}

// Makes a main() with a QCoreApplication, so the tests need no display. The include after it
// brings in the meta-object code that a Q_OBJECT class defined in a source file requires.
QTEST_GUILESS_MAIN(TestFileOperations)
#include "test_fileoperations.moc"
