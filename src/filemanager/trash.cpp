// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/fileoperations.h"
#include "platform/filenames.h"
#include "platform/regularfile.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <QFile>
#include <QFileInfo>
#else
#include "platform/posixfiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <QDateTime>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace filemanager {
namespace {

QString trashAction()
{
    return QCoreApplication::translate("filemanager", "The file could not be moved to the trash.");
}

#ifndef Q_OS_WIN

// The freedesktop.org trash: a folder holding files/ (the trashed items) and info/ (for each,
// where it was and when it was trashed). Everything here works on exact bytes, so a name that
// is not UTF-8 is trashed, and can be restored, under its own name.

// A folder of the trash's own, made when missing; true when it is there, a real folder and no
// link, owned by this user.
bool ownFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status = {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid();
}

// Makes the folder and its missing parents.
bool makeFolders(const QByteArray& path)
{
    struct stat status = {};
    if (::stat(path.constData(), &status) == 0)
        return S_ISDIR(status.st_mode);
    const QByteArray parent = platform::folderOf(path);
    if (parent != path && !makeFolders(parent))
        return false;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// The user's home trash, $XDG_DATA_HOME/Trash (by default ~/.local/share/Trash).
QByteArray homeTrash()
{
    QByteArray data = qgetenv("XDG_DATA_HOME");
    // A relative setting is to be ignored.
    if (!data.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/'))
            return {};
        data = home + "/.local/share";
    }
    return data + "/Trash";
}

// The top folder of the volume that holds the folder: its mount point.
QByteArray volumeTop(const QByteArray& folder, dev_t device)
{
    QByteArray top = folder;
    while (top != "/") {
        const QByteArray parent = platform::folderOf(top);
        struct stat status = {};
        if (::stat(parent.constData(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// A trash on the volume's top folder: $top/.Trash/$uid where an administrator made $top/.Trash
// (a real, sticky folder), else $top/.Trash-$uid. Empty when neither can be had.
QByteArray volumeTrash(const QByteArray& top)
{
    const QByteArray user = QByteArray::number(::getuid());
    const QByteArray shared = platform::joinedPath(top, ".Trash");
    struct stat status = {};
    if (::lstat(shared.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        (status.st_mode & S_ISVTX)) {
        const QByteArray mine = shared + '/' + user;
        if (ownFolder(mine))
            return mine;
    }
    const QByteArray mine = platform::joinedPath(top, ".Trash-" + user);
    return ownFolder(mine) ? mine : QByteArray();
}

// Where a trashed file came from, as the info file says it: URL-escaped bytes.
QByteArray infoText(const QByteArray& originalPath)
{
    return "[Trash Info]\nPath=" + originalPath.toPercentEncoding("/") +
           "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + '\n';
}

// Writes the info file under a name that neither files/ nor info/ holds yet; returns the
// name, or empty with errno set. The info file takes its name only once whole, so that a crash
// leaves no half of one.
QByteArray claimName(const QByteArray& trash, const QByteArray& name, const QByteArray& info)
{
    const qsizetype dot = name.lastIndexOf('.');
    const bool hasExtension = dot > 0;
    const QByteArray infoFolder = trash + "/info";
    for (int number = 1; number < 10'000; ++number) {
        QByteArray candidate = name;
        if (number > 1) {
            const QByteArray suffix = '.' + QByteArray::number(number);
            candidate = hasExtension ? QByteArray(name.left(dot) + suffix + name.mid(dot))
                                     : QByteArray(name + suffix);
        }
        struct stat status = {};
        if (::lstat(QByteArray(trash + "/files/" + candidate).constData(), &status) == 0)
            continue;
        platform::NewFile file;
        qint64 offset = 0;
        int error = file.create(infoFolder, "trashinfo", 0600);
        if (error == 0)
            error = platform::writeAll(file.descriptor(), info, offset);
        if (error == 0)
            error =
                file.commit(infoFolder + '/' + candidate + ".trashinfo", platform::Taken::Refuse);
        if (error == 0)
            return candidate;
        if (error != EEXIST) {
            errno = error;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

#endif

} // namespace

#ifndef Q_OS_WIN

TrashResult moveFileToTrash(const QString& path)
{
    const auto fail = [&path](int error) {
        return TrashResult{platform::Failure{trashAction(), {path}, platform::systemReason(error)},
                           false};
    };
    const TrashResult none{std::nullopt, true};
    const QByteArray bytes = platform::encodeFileName(path);
    struct stat file = {};
    if (bytes.isEmpty())
        return fail(ENOENT);
    if (::lstat(bytes.constData(), &file) != 0)
        return fail(errno);
    if (S_ISDIR(file.st_mode))
        return fail(EISDIR);

    // The file's folder as the system has it, links resolved, so that its volume is known.
    char resolved[PATH_MAX];
    if (::realpath(platform::folderOf(bytes).constData(), resolved) == nullptr)
        return fail(errno);
    const QByteArray folder = resolved;
    const QByteArray name = platform::lastNameOf(bytes);
    const QByteArray original = platform::joinedPath(folder, name);

    QByteArray trash = homeTrash();
    QByteArray originalInInfo = original;
    struct stat home = {};
    const bool homeOnVolume = !trash.isEmpty() && makeFolders(trash) &&
                              ::stat(trash.constData(), &home) == 0 && home.st_dev == file.st_dev;
    if (!homeOnVolume) {
        const QByteArray top = volumeTop(folder, file.st_dev);
        trash = volumeTrash(top);
        if (trash.isEmpty())
            return none;
        // A volume's trash names its files from the volume's top, so that they are found
        // wherever it is mounted.
        originalInInfo = top == "/" ? original.mid(1) : original.mid(top.size() + 1);
    }
    if (!ownFolder(trash + "/files") || !ownFolder(trash + "/info"))
        return none;

    const QByteArray trashedName = claimName(trash, name, infoText(originalInInfo));
    if (trashedName.isEmpty()) {
        TrashResult refused = fail(errno);
        refused.refusedByTrash = true;
        return refused;
    }
    const int error = platform::renameWithoutReplacing(bytes, trash + "/files/" + trashedName);
    if (error == 0)
        return TrashResult{};
    ::unlink(QByteArray(trash + "/info/" + trashedName + ".trashinfo").constData());
    // The trash found lies on another mount of the volume: it is none for this file.
    if (error == EXDEV)
        return none;
    return fail(error);
}

#else

TrashResult moveFileToTrash(const QString& path)
{
    if (QFileInfo(path).isDir())
        return TrashResult{platform::Failure{trashAction(), {path}, platform::systemReason(EISDIR)},
                           false};
    QFile file(path);
    if (file.moveToTrash())
        return TrashResult{};
    if (!file.exists())
        return TrashResult{platform::Failure{trashAction(), {path}, platform::systemReason(ENOENT)},
                           false};
    // The system's recycle bin is refused on volumes that have none.
    return TrashResult{std::nullopt, true};
}

#endif

} // namespace filemanager
