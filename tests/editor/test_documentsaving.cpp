// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/document.h"
#include "editor/documentfile.h"
#include "identity.h"
#include "platform/filenames.h"
#include "platform/filesaving.h"
#include "platform/regularfile.h"
#include "platform/workcontrol.h"
#include "testhelpers.h"
#include "unprivileged.h"

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/fs.h>
#include <memory>
#include <QTemporaryDir>
#include <QTest>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

// Saving a document onto the disk as other programs and users left it: the file keeps what
// makes it itself, a failure tells the system's reason and leaves the file as it was, and
// nothing but the named regular file is ever written. Every name is handled as bytes here, so
// that the checks see exactly the files on the disk.
namespace {

// The pieces that writeDocumentFile writes the text in.
constexpr qsizetype textPiece = qsizetype{1} << 20;

struct stat statusOf(const QByteArray& name)
{
    struct stat status = {};
    ::lstat(name.constData(), &status);
    return status;
}

// The names in a folder, so that a save can be shown to leave nothing behind.
QList<QByteArray> namesIn(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* directory = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(directory)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        ::closedir(directory);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Undoes what a case did to the disk or the process, also when the case fails half-way.
class Undo
{
public:
    Undo() = default;
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;
    ~Undo()
    {
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
            (*step)();
    }
    void add(std::function<void()> step) { m_steps.push_back(std::move(step)); }

private:
    std::vector<std::function<void()>> m_steps;
};

// Contents of the pieces given, one after another; `cancelAfter` pieces in, the control is
// cancelled, as Cancel in the progress box does.
class PiecesContents final : public platform::SaveContents
{
public:
    PiecesContents(QList<QByteArray> pieces, platform::WorkControl* control = nullptr,
                   int cancelAfter = -1)
        : m_pieces(std::move(pieces)), m_control(control), m_cancelAfter(cancelAfter)
    {
    }

    qint64 size() const override
    {
        qint64 total = 0;
        for (const QByteArray& piece : m_pieces)
            total += piece.size();
        return total;
    }

    int give(const PieceWriter& write) const override
    {
        for (int given = 0; given < m_pieces.size(); ++given) {
            if (given == m_cancelAfter)
                m_control->cancel();
            if (const int error = write(m_pieces[given]))
                return error;
        }
        return 0;
    }

    QByteArray whole() const { return m_pieces.join(); }

private:
    QList<QByteArray> m_pieces;
    platform::WorkControl* m_control;
    int m_cancelAfter;
};

} // namespace

class TestDocumentSaving : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void save_keepsTheFilesIdentity_data();
    void save_keepsTheFilesIdentity();
    void save_asAUserWhoCantGiveTheOwner_writesInPlace();
    void save_throughALink_writesTheFileItLeadsTo();
    void save_ofAFileBoundOverAnother_writesThroughTheMount();
    void failedSave_tellsTheSystemsReasonAndKeepsTheFile_data();
    void failedSave_tellsTheSystemsReasonAndKeepsTheFile();
    void save_refusesTargetsThatAreNoRegularFile_data();
    void save_refusesTargetsThatAreNoRegularFile();
    void exactNames_touchOnlyTheFileNamed();
    void changedOnDisk_tellsAnotherProgramsChanges_data();
    void changedOnDisk_tellsAnotherProgramsChanges();
    void killedSave_leavesTheOldTextAndNoOtherFile_data();
    void killedSave_leavesTheOldTextAndNoOtherFile();
    void cancelledSave_leavesTheFileAsItWas_data();
    void cancelledSave_leavesTheFileAsItWas();
    void save_tellsItsProgress();
    void save_inPiecesOfEverySize_writesThemInOrder();
    void save_cancelledInTheMiddle_leavesTheFileAsItWas_data();
    void save_cancelledInTheMiddle_leavesTheFileAsItWas();
    void eightBitDocument_isNarrowedPieceByPiece();

private:
    QByteArray raw(const QByteArray& name) const { return m_folder + '/' + name; }
    QString path(const QByteArray& name) const { return platform::decodeFileName(raw(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_folder;
};

void TestDocumentSaving::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = platform::encodeFileName(m_dir->path());
}

// QTemporaryDir can't remove a name that is not UTF-8; the case's files go by their bytes.
void TestDocumentSaving::cleanup()
{
    ::nftw(
        m_folder.constData(),
        [](const char* name, const struct stat*, int, FTW*) { return ::remove(name); }, 16,
        FTW_DEPTH | FTW_PHYS);
    m_dir.reset();
}

void TestDocumentSaving::save_keepsTheFilesIdentity_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("hard link") << QStringLiteral("hard link");
    QTest::newRow("set-id bits") << QStringLiteral("set-id bits");
    QTest::newRow("user attribute") << QStringLiteral("user attribute");
    QTest::newRow("access control list") << QStringLiteral("access control list");
    QTest::newRow("another user's file") << QStringLiteral("another user's file");
    QTest::newRow("writable file in a read-only folder") << QStringLiteral("read-only folder");
    QTest::newRow("file flags") << QStringLiteral("file flags");
}

void TestDocumentSaving::save_keepsTheFilesIdentity()
{
    QFETCH(QString, kind);
    Undo undo;
    QVERIFY(::mkdir(raw("folder").constData(), 0755) == 0);
    QVERIFY(::mkdir(raw("spare").constData(), 0700) == 0);
    const QByteArray target = raw("folder/doc.txt");
    QVERIFY(writeBytesExactly(target, "old text\n"));
    QVERIFY(::chmod(target.constData(), 0640) == 0);
    mode_t mode = 0640;

    if (kind == QLatin1String("hard link")) {
        QVERIFY(::link(target.constData(), raw("folder/other name.txt").constData()) == 0);
    } else if (kind == QLatin1String("set-id bits")) {
        mode = 06755;
        QVERIFY(::chmod(target.constData(), mode) == 0);
    } else if (kind == QLatin1String("user attribute")) {
        if (::setxattr(target.constData(), "user.origin", "scanner", 7, 0) != 0)
            QSKIP("this file system keeps no user attributes");
    } else if (kind == QLatin1String("access control list")) {
        const QByteArray list = accessControlList();
        if (::setxattr(target.constData(), "system.posix_acl_access", list.constData(),
                       static_cast<size_t>(list.size()), 0) != 0)
            QSKIP("this file system keeps no access control lists");
        mode = statusOf(target).st_mode & 07777;
    } else if (kind == QLatin1String("another user's file")) {
        if (::geteuid() != 0)
            QSKIP("only root can make another user's file");
        QVERIFY(::chown(target.constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(target.constData(), mode) == 0);
    } else if (kind == QLatin1String("file flags")) {
        if (!setFileFlags(target, FS_NODUMP_FL | FS_NOATIME_FL, true))
            QSKIP("this file system keeps no file flags");
    } else if (kind == QLatin1String("read-only folder")) {
        // Root makes files in any folder it may not write; an immutable folder stops it too.
        if (::geteuid() == 0) {
            if (!setFileFlags(raw("folder"), FS_IMMUTABLE_FL, true))
                QSKIP("this file system can't make a folder immutable");
            undo.add([this] { setFileFlags(raw("folder"), FS_IMMUTABLE_FL, false); });
        } else {
            QVERIFY(::chmod(raw("folder").constData(), 0555) == 0);
            undo.add([this] { ::chmod(raw("folder").constData(), 0755); });
        }
    }
    const struct stat before = statusOf(target);
    const QList<QByteArray> namesBefore = namesIn(raw("folder"));

    platform::FileState saved;
    QCOMPARE(editor::writeDocumentFile(platform::decodeFileName(target), "new text", "\r\n",
                                       path("spare"), &saved),
             std::nullopt);

    QCOMPARE(readBytesExactly(target), QByteArray("new text\r\n"));
    const struct stat after = statusOf(target);
    QCOMPARE(after.st_mode & 07777, mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(saved, *platform::fileStateOf(platform::decodeFileName(target)));
    QCOMPARE(namesIn(raw("folder")), namesBefore);
    QVERIFY(namesIn(raw("spare")).isEmpty());
    if (kind == QLatin1String("hard link")) {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readBytesExactly(raw("folder/other name.txt")), QByteArray("new text\r\n"));
    } else if (kind == QLatin1String("user attribute")) {
        QCOMPARE(attribute(target, "user.origin"), QByteArray("scanner"));
    } else if (kind == QLatin1String("access control list")) {
        QCOMPARE(attribute(target, "system.posix_acl_access"), accessControlList());
    } else if (kind == QLatin1String("read-only folder")) {
        QCOMPARE(after.st_ino, before.st_ino);
    } else if (kind == QLatin1String("file flags")) {
        QCOMPARE(fileFlags(target).value_or(0) & (FS_NODUMP_FL | FS_NOATIME_FL),
                 FS_NODUMP_FL | FS_NOATIME_FL);
    }
}

// Root hands the save to a user who may write the file but can't make it root's again: the file
// is written in place and stays root's.
void TestDocumentSaving::save_asAUserWhoCantGiveTheOwner_writesInPlace()
{
    if (::geteuid() != 0)
        QSKIP("only root can run a save as another user");
    QVERIFY(::chmod(m_folder.constData(), 0755) == 0);
    QVERIFY(::mkdir(raw("shared").constData(), 0777) == 0);
    QVERIFY(::chmod(raw("shared").constData(), 0777) == 0);
    const QByteArray target = raw("shared/doc.txt");
    QVERIFY(writeBytesExactly(target, "root's text\n"));
    QVERIFY(::chmod(target.constData(), 0666) == 0);
    const struct stat before = statusOf(target);

    // Nothing is handed over: the file and its folder stay root's.
    if (!runUnprivileged({}, [&target] {
            QCOMPARE(
                editor::writeDocumentFile(platform::decodeFileName(target), "user's text", "\n"),
                std::nullopt);
        }))
        return;

    QCOMPARE(readBytesExactly(target), QByteArray("user's text\n"));
    const struct stat after = statusOf(target);
    QCOMPARE(after.st_uid, uid_t{0});
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(namesIn(raw("shared")), QList<QByteArray>{"doc.txt"});
}

void TestDocumentSaving::save_throughALink_writesTheFileItLeadsTo()
{
    QVERIFY(::mkdir(raw("real").constData(), 0755) == 0);
    QVERIFY(writeBytesExactly(raw("real/doc.txt"), "old\n"));
    QVERIFY(::symlink("real/doc.txt", raw("link.txt").constData()) == 0);
    QCOMPARE(editor::writeDocumentFile(path("link.txt"), "new", "\n"), std::nullopt);
    QVERIFY(S_ISLNK(statusOf(raw("link.txt")).st_mode));
    QCOMPARE(readBytesExactly(raw("real/doc.txt")), QByteArray("new\n"));
    QCOMPARE(namesIn(raw("real")), QList<QByteArray>{"doc.txt"});
}

// A file bound over another (as containers have /etc/hosts) is a mount point: no file can be
// renamed over it, so it is written in place, and the file it shows gets the text.
void TestDocumentSaving::save_ofAFileBoundOverAnother_writesThroughTheMount()
{
    Undo undo;
    QVERIFY(::mkdir(raw("etc").constData(), 0755) == 0);
    const QByteArray target = raw("etc/hosts");
    QVERIFY(writeBytesExactly(target, "hidden by the mount\n"));
    QVERIFY(writeBytesExactly(raw("bound"), "old text\n"));
    if (::mount(raw("bound").constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP("a file can't be bound here (it needs the right to mount)");
    undo.add([target] { ::umount2(target.constData(), MNT_DETACH); });
    QCOMPARE(readBytesExactly(target), QByteArray("old text\n"));
    const QList<QByteArray> namesBefore = namesIn(raw("etc"));

    QCOMPARE(editor::writeDocumentFile(platform::decodeFileName(target), "new text", "\n"),
             std::nullopt);

    QCOMPARE(readBytesExactly(target), QByteArray("new text\n"));
    QCOMPARE(readBytesExactly(raw("bound")), QByteArray("new text\n"));
    QCOMPARE(namesIn(raw("etc")), namesBefore);
}

void TestDocumentSaving::failedSave_tellsTheSystemsReasonAndKeepsTheFile_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("hardLinked"); // written in place, after a safety copy
    QTest::newRow("file size limit") << QStringLiteral("size limit") << false;
    QTest::newRow("file size limit, in place") << QStringLiteral("size limit") << true;
    QTest::newRow("full disk") << QStringLiteral("full disk") << false;
    QTest::newRow("full disk, in place") << QStringLiteral("full disk") << true;
}

void TestDocumentSaving::failedSave_tellsTheSystemsReasonAndKeepsTheFile()
{
    QFETCH(QString, limit);
    QFETCH(bool, hardLinked);
    Undo undo;
    const bool fullDisk = limit == QLatin1String("full disk");
    QVERIFY(::mkdir(raw("disk").constData(), 0755) == 0);
    if (fullDisk) {
        if (::geteuid() != 0 ||
            ::mount("tmpfs", raw("disk").constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("a small disk can't be mounted here (it needs root)");
        undo.add([this] { ::umount2(raw("disk").constData(), MNT_DETACH); });
    }
    const QByteArray target = raw("disk/doc.txt");
    QVERIFY(writeBytesExactly(target, "old text\n"));
    if (hardLinked)
        QVERIFY(::link(target.constData(), raw("disk/other.txt").constData()) == 0);
    const QList<QByteArray> namesBefore = namesIn(raw("disk"));
    const QByteArray text(qsizetype{1} << 20, 'x');

    platform::Outcome failure;
    {
        std::optional<FileSizeLimit> limited;
        if (!fullDisk)
            limited.emplace(64 << 10);
        failure = editor::writeDocumentFile(platform::decodeFileName(target), text, "\n");
    }

    QVERIFY(failure.has_value());
    QCOMPARE(failure->action, QStringLiteral("The document could not be saved."));
    QCOMPARE(failure->reason, platform::systemReason(fullDisk ? ENOSPC : EFBIG));
    QCOMPARE(readBytesExactly(target), QByteArray("old text\n"));
    if (hardLinked)
        QCOMPARE(readBytesExactly(raw("disk/other.txt")), QByteArray("old text\n"));
    QCOMPARE(namesIn(raw("disk")), namesBefore);
}

void TestDocumentSaving::save_refusesTargetsThatAreNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("device") << QStringLiteral("device");
    QTest::newRow("link to a device") << QStringLiteral("link to a device");
    QTest::newRow("named pipe") << QStringLiteral("named pipe");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestDocumentSaving::save_refusesTargetsThatAreNoRegularFile()
{
    QFETCH(QString, kind);
    // Root could replace any device; it is given a null device of the case's own to refuse.
    QByteArray device = "/dev/null";
    if (::geteuid() == 0) {
        device = raw("null");
        QVERIFY(::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
    }
    QByteArray target = raw("target");
    mode_t type = S_IFDIR;
    if (kind == QLatin1String("device")) {
        target = device;
        type = S_IFCHR;
    } else if (kind == QLatin1String("link to a device")) {
        QVERIFY(::symlink(device.constData(), target.constData()) == 0);
        type = S_IFLNK;
    } else if (kind == QLatin1String("named pipe")) {
        QVERIFY(::mkfifo(target.constData(), 0600) == 0);
        type = S_IFIFO;
    } else {
        QVERIFY(::mkdir(target.constData(), 0755) == 0);
    }
    const QList<QByteArray> namesBefore = namesIn(m_folder);

    const platform::Outcome failure =
        editor::writeDocumentFile(platform::decodeFileName(target), "text", "\n");

    QVERIFY(failure.has_value());
    QVERIFY(!failure->reason.isEmpty());
    QCOMPARE(statusOf(target).st_mode & S_IFMT, type);
    QVERIFY(S_ISCHR(statusOf(device).st_mode));
    QCOMPARE(namesIn(m_folder), namesBefore);
}

// A name with the byte 0xFF beside its namesake with U+FFFD in its place: reading and saving the
// one never touches the other.
void TestDocumentSaving::exactNames_touchOnlyTheFileNamed()
{
    const QByteArray rawName = "caf\xff.txt";
    const QByteArray namesake = "caf\xef\xbf\xbd.txt";
    QVERIFY(writeBytesExactly(raw(rawName), "raw\r\n"));
    QVERIFY(writeBytesExactly(raw(namesake), "namesake\r\n"));

    editor::DocumentFileReader reader;
    QCOMPARE(reader.open(path(rawName)), std::nullopt);
    QByteArray bytes;
    while (!reader.atEnd()) {
        QCOMPARE(reader.readPiece(), std::nullopt);
        bytes += reader.piece();
    }
    QCOMPARE(bytes, QByteArray("raw\r\n"));

    editor::Document document;
    document.opened(path(rawName), editor::shapeOf(bytes), reader.state());
    QVERIFY(!document.changedOnDisk());
    QCOMPARE(document.saveAs(document.filePath(), "raw\r\nmore"), std::nullopt);
    QCOMPARE(readBytesExactly(raw(rawName)), QByteArray("raw\r\nmore\r\n"));
    QCOMPARE(readBytesExactly(raw(namesake)), QByteArray("namesake\r\n"));
    QVERIFY(!document.changedOnDisk());
    QVERIFY(writeBytesExactly(raw(namesake), "changed namesake\r\n"));
    QVERIFY(!document.changedOnDisk());
    QCOMPARE(namesIn(m_folder), QList<QByteArray>({namesake, rawName}));
}

void TestDocumentSaving::changedOnDisk_tellsAnotherProgramsChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    QTest::newRow("untouched") << QStringLiteral("untouched") << false;
    QTest::newRow("written over, same size") << QStringLiteral("written over") << true;
    QTest::newRow("written over, same size, its time put back (touch -r)")
        << QStringLiteral("written over, time put back") << true;
    QTest::newRow("deleted and made again with the same inode, size and time")
        << QStringLiteral("made again") << true;
    QTest::newRow("appended to") << QStringLiteral("appended to") << true;
    QTest::newRow("replaced by another file of the same size and time")
        << QStringLiteral("replaced") << true;
    QTest::newRow("removed: nothing to lose") << QStringLiteral("removed") << false;
    QTest::newRow("saved by the document itself") << QStringLiteral("saved") << false;
}

void TestDocumentSaving::changedOnDisk_tellsAnotherProgramsChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, changed);
    const QByteArray target = raw("doc.txt");
    QVERIFY(writeBytesExactly(target, "old text\n"));
    editor::DocumentFileReader reader;
    QCOMPARE(reader.open(path("doc.txt")), std::nullopt);
    QByteArray bytes;
    while (!reader.atEnd()) {
        QCOMPARE(reader.readPiece(), std::nullopt);
        bytes += reader.piece();
    }
    editor::Document document;
    document.opened(path("doc.txt"), editor::shapeOf(bytes), reader.state());
    const struct stat before = statusOf(target);

    // Times are set back to the old file's, so that only what is named changes.
    const auto keepTime = [&before](const QByteArray& name) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
    };
    if (change == QLatin1String("written over")) {
        QVERIFY(writeBytesExactly(target, "OLD TEXT\n"));
        timespec later[2] = {before.st_atim, before.st_mtim};
        later[1].tv_sec += 5;
        QVERIFY(::utimensat(AT_FDCWD, target.constData(), later, 0) == 0);
    } else if (change == QLatin1String("written over, time put back")) {
        QVERIFY(writeBytesExactly(target, "OLD TEXT\n"));
        keepTime(target);
    } else if (change == QLatin1String("made again")) {
        QVERIFY(::unlink(target.constData()) == 0);
        QVERIFY(writeBytesExactly(target, "new text\n"));
        keepTime(target);
        if (statusOf(target).st_ino != before.st_ino)
            QSKIP("this file system gave the file made again another inode");
    } else if (change == QLatin1String("appended to")) {
        QVERIFY(writeBytesExactly(target, "old text\nmore\n"));
        keepTime(target);
    } else if (change == QLatin1String("replaced")) {
        QVERIFY(writeBytesExactly(raw("new.txt"), "new text\n"));
        keepTime(raw("new.txt"));
        QVERIFY(::rename(raw("new.txt").constData(), target.constData()) == 0);
    } else if (change == QLatin1String("removed")) {
        QVERIFY(::unlink(target.constData()) == 0);
    } else if (change == QLatin1String("saved")) {
        QCOMPARE(document.saveAs(document.filePath(), "saved text"), std::nullopt);
    }
    QCOMPARE(document.changedOnDisk(), changed);
}

void TestDocumentSaving::killedSave_leavesTheOldTextAndNoOtherFile_data()
{
    QTest::addColumn<bool>("hardLinked"); // written in place, after a safety copy
    QTest::newRow("replaced by a new file") << false;
    QTest::newRow("written in place") << true;
}

// A child process saves a mebibyte and is killed by the system in the middle of writing it
// (SIGXFSZ at its file size limit), as a crash or a kill -9 would end it.
void TestDocumentSaving::killedSave_leavesTheOldTextAndNoOtherFile()
{
    QFETCH(bool, hardLinked);
    const QByteArray target = raw("doc.txt");
    QVERIFY(writeBytesExactly(target, "old text\n"));
    if (hardLinked)
        QVERIFY(::link(target.constData(), raw("other name.txt").constData()) == 0);
    const QList<QByteArray> namesBefore = namesIn(m_folder);
    const QByteArray text(qsizetype{1} << 20, 'x');

    QCOMPARE(killedWritingPast(64 << 10,
                               [&target, &text] {
                                   editor::writeDocumentFile(platform::decodeFileName(target), text,
                                                             "\n");
                               }),
             SIGXFSZ);

    if (!hardLinked) {
        QCOMPARE(namesIn(m_folder), namesBefore);
        QCOMPARE(readBytesExactly(target), QByteArray("old text\n"));
        return;
    }
    // Written over in place, the file is half new; its old text is in the safety copy beside
    // it, which stays for the user.
    QList<QByteArray> names = namesIn(m_folder);
    QCOMPARE(names.size(), namesBefore.size() + 1);
    for (const QByteArray& name : namesBefore)
        names.removeOne(name);
    QVERIFY2(names.first().startsWith(".doc.txt."), names.first().constData());
    QCOMPARE(readBytesExactly(raw(names.first())), QByteArray("old text\n"));
}

void TestDocumentSaving::cancelledSave_leavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("new file") << false << false;
    QTest::newRow("replaced by a new file") << true << false;
    QTest::newRow("written in place") << true << true;
}

void TestDocumentSaving::cancelledSave_leavesTheFileAsItWas()
{
    QFETCH(bool, exists);
    QFETCH(bool, hardLinked);
    const QByteArray target = raw("doc.txt");
    if (exists)
        QVERIFY(writeBytesExactly(target, "old text\n"));
    if (hardLinked)
        QVERIFY(::link(target.constData(), raw("other name.txt").constData()) == 0);
    const QList<QByteArray> namesBefore = namesIn(m_folder);
    platform::WorkControl control;
    control.cancel();
    platform::SaveOptions options;
    options.control = &control;

    const platform::Outcome failure = platform::saveFile(
        path("doc.txt"), {QByteArrayView("new text\n")}, QStringLiteral("Saving"), options);

    QVERIFY(failure.has_value());
    QCOMPARE(failure->reason, platform::systemReason(ECANCELED));
    QCOMPARE(namesIn(m_folder), namesBefore);
    if (exists)
        QCOMPARE(readBytesExactly(target), QByteArray("old text\n"));
}

void TestDocumentSaving::save_tellsItsProgress()
{
    const QByteArray text(qsizetype{20} << 20, 'x');
    platform::WorkControl control;
    platform::SaveOptions options;
    options.control = &control;

    QCOMPARE(platform::saveFile(path("doc.txt"), {text, "\n"}, QStringLiteral("Saving"), options),
             std::nullopt);

    QCOMPARE(control.total(), text.size() + 1);
    QCOMPARE(control.done(), text.size() + 1);
    QCOMPARE(readBytesExactly(raw("doc.txt")).size(), text.size() + 1);
}

// Short pieces are gathered and long ones written from where they are, all in their order.
void TestDocumentSaving::save_inPiecesOfEverySize_writesThemInOrder()
{
    QList<QByteArray> pieces;
    char letter = 'a';
    for (const qsizetype size : {qsizetype{1}, qsizetype{100}, qsizetype{70} << 10, qsizetype{3},
                                 qsizetype{9} << 20, qsizetype{5}, (qsizetype{64} << 10) - 1,
                                 qsizetype{64} << 10, qsizetype{1} << 20, qsizetype{2}})
        pieces.append(QByteArray(size, letter++));
    for (int small = 0; small < 3000; ++small)
        pieces.append(QByteArray::number(small) + '\n');
    QVERIFY(writeBytesExactly(raw("doc.txt"), "old text\n"));
    platform::WorkControl control;
    platform::SaveOptions options;
    options.control = &control;
    const PiecesContents contents(pieces);

    QCOMPARE(platform::saveFile(path("doc.txt"), contents, QStringLiteral("Saving"), options),
             std::nullopt);

    QCOMPARE(readBytesExactly(raw("doc.txt")), contents.whole());
    QCOMPARE(control.total(), contents.size());
    QCOMPARE(control.done(), contents.size());
}

void TestDocumentSaving::save_cancelledInTheMiddle_leavesTheFileAsItWas_data()
{
    cancelledSave_leavesTheFileAsItWas_data();
}

// Cancel while the pieces are being written, as the progress box's does.
void TestDocumentSaving::save_cancelledInTheMiddle_leavesTheFileAsItWas()
{
    QFETCH(bool, exists);
    QFETCH(bool, hardLinked);
    const QByteArray target = raw("doc.txt");
    if (exists)
        QVERIFY(writeBytesExactly(target, "old text\n"));
    if (hardLinked)
        QVERIFY(::link(target.constData(), raw("other name.txt").constData()) == 0);
    const QList<QByteArray> namesBefore = namesIn(m_folder);
    platform::WorkControl control;
    platform::SaveOptions options;
    options.control = &control;
    const PiecesContents contents(QList<QByteArray>(6, QByteArray(qsizetype{3} << 20, 'n')),
                                  &control, 3);

    const platform::Outcome failure =
        platform::saveFile(path("doc.txt"), contents, QStringLiteral("Saving"), options);

    QVERIFY(failure.has_value());
    QCOMPARE(failure->reason, platform::systemReason(ECANCELED));
    // Nothing was written after the Cancel.
    QVERIFY(control.done() <= qint64{9} << 20);
    QCOMPARE(namesIn(m_folder), namesBefore);
    if (exists)
        QCOMPARE(readBytesExactly(target), QByteArray("old text\n"));
}

// The text as the box keeps it, in two runs with soft line ends among them, is written in
// pieces of a megabyte: characters cut by a piece's end, by the gap, and by a soft line end's
// neighbour come out whole, one byte each.
void TestDocumentSaving::eightBitDocument_isNarrowedPieceByPiece()
{
    const QByteArray letter = "\xc3\xa9"; // é
    QByteArray box = QByteArray(textPiece - 1, 'x') + letter;
    QByteArray expected = QByteArray(textPiece - 1, 'x') + '\xe9';
    box += QByteArray(1000, 'y') + letter + letter;
    expected += QByteArray(1000, 'y') + "\xe9\xe9";
    // The gap between the two bytes of the last letter.
    const qsizetype gap = box.size() - 1;
    const qint64 softBreak = box.size() + 3;
    box += QByteArray("abc") + '\n' + letter + "def";
    expected += "abc\xe9"
                "def";
    box += QByteArray(textPiece, 'z') + letter;
    expected += QByteArray(textPiece, 'z') + '\xe9';
    const editor::BoxText text(QByteArrayView(box).first(gap), QByteArrayView(box).sliced(gap),
                               {softBreak});
    QVERIFY(editor::unstorableCharacters(text).isEmpty());
    editor::DocumentWriting writing;
    writing.eightBit = true;
    writing.ending = "\r\n";

    QCOMPARE(editor::writeDocumentFile(path("doc.txt"), text, writing, {}), std::nullopt);

    QCOMPARE(readBytesExactly(raw("doc.txt")), expected + "\r\n");
}

QTEST_GUILESS_MAIN(TestDocumentSaving)
#include "test_documentsaving.moc"
