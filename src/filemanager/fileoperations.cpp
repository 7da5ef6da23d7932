// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileoperations.h"

#include "platform/filenames.h"
#include "platform/regularfile.h"

#include <filesystem>
#include <QCoreApplication>
#include <system_error>

#ifdef Q_OS_WIN
#include <QFileInfo>
#include <windows.h>
#else
#include "platform/posixfiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace filemanager {
namespace {

QString errorCodeReason(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

std::filesystem::path fileSystemPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(platform::encodeFileName(path).toStdString());
#endif
}

#ifdef Q_OS_WIN

std::wstring wide(const QString& path)
{
    return path.toStdWString();
}

QString lastErrorReason()
{
    return QString::fromLocal8Bit(std::system_category().message(int(::GetLastError())));
}

// Each returns the reason of a failure, or an empty text on success.
QString systemRemoveFolder(const QString& path)
{
    return ::RemoveDirectoryW(wide(path).c_str()) ? QString() : lastErrorReason();
}

QString systemDeleteFile(const QString& path)
{
    return ::DeleteFileW(wide(path).c_str()) ? QString() : lastErrorReason();
}

// Without MOVEFILE_REPLACE_EXISTING an existing target is kept, and without
// MOVEFILE_COPY_ALLOWED nothing is copied to another volume.
QString systemRename(const QString& oldPath, const QString& newPath)
{
    return ::MoveFileExW(wide(oldPath).c_str(), wide(newPath).c_str(), 0) ? QString()
                                                                          : lastErrorReason();
}

#else

QString systemRemoveFolder(const QString& path)
{
    return ::rmdir(platform::encodeFileName(path).constData()) == 0 ? QString()
                                                                    : platform::systemReason(errno);
}

QString systemDeleteFile(const QString& path)
{
    return ::unlink(platform::encodeFileName(path).constData()) == 0
               ? QString()
               : platform::systemReason(errno);
}

QString systemRename(const QString& oldPath, const QString& newPath)
{
    const int error = platform::renameWithoutReplacing(platform::encodeFileName(oldPath),
                                                       platform::encodeFileName(newPath));
    if (error == 0)
        return {};
    if (error == EXDEV)
        //: %1 is the system's reason, a fragment without a full stop.
        return QCoreApplication::translate(
                   "filemanager", "%1 (the new path lies on another drive, where the item can't "
                                  "be moved; it stays where it was)")
            .arg(platform::systemReason(error));
    return platform::systemReason(error);
}

#endif

} // namespace

platform::Outcome makeFolder(const QString& path)
{
    std::error_code error;
    const bool made = std::filesystem::create_directory(fileSystemPath(path), error);
    if (made)
        return std::nullopt;
    // An existing folder is no error to the standard library, but the name is taken.
    if (!error)
        error = std::make_error_code(std::errc::file_exists);
    return platform::Failure{
        QCoreApplication::translate("filemanager", "The folder could not be created."),
        {path},
        errorCodeReason(error)};
}

platform::Outcome removeEmptyFolder(const QString& path)
{
#ifdef Q_OS_WIN
    // RemoveDirectory refuses files by itself; links to folders are left alone.
    if (QFileInfo(path).isSymLink())
        return platform::Failure{
            QCoreApplication::translate("filemanager", "The folder could not be deleted."),
            {path},
            errorCodeReason(std::make_error_code(std::errc::not_a_directory))};
#endif
    const QString reason = systemRemoveFolder(path);
    if (reason.isEmpty())
        return std::nullopt;
    return platform::Failure{
        QCoreApplication::translate("filemanager", "The folder could not be deleted."),
        {path},
        reason};
}

platform::Outcome deleteFile(const QString& path)
{
    const QString reason = systemDeleteFile(path);
    if (reason.isEmpty())
        return std::nullopt;
    return platform::Failure{
        QCoreApplication::translate("filemanager", "The file could not be deleted."),
        {path},
        reason};
}

platform::Outcome renameItem(const QString& oldPath, const QString& newPath)
{
    const QString reason = systemRename(oldPath, newPath);
    if (reason.isEmpty())
        return std::nullopt;
    return platform::Failure{
        QCoreApplication::translate("filemanager", "The item could not be renamed or moved."),
        {oldPath, newPath},
        reason};
}

FileDateResult fileDate(const QString& path)
{
    const QString action =
        QCoreApplication::translate("filemanager", "The file's date could not be read.");
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.exists())
        return FileDateResult{info.lastModified(), std::nullopt};
    return FileDateResult{QDateTime(),
                          platform::Failure{action, {path}, platform::systemReason(ENOENT)}};
#else
    struct stat status = {};
    if (path.isEmpty() || ::stat(platform::encodeFileName(path).constData(), &status) != 0)
        return FileDateResult{
            QDateTime(),
            platform::Failure{
                action, {path}, platform::systemReason(path.isEmpty() ? ENOENT : errno)}};
    const qint64 milliseconds =
        qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000;
    return FileDateResult{QDateTime::fromMSecsSinceEpoch(milliseconds), std::nullopt};
#endif
}

} // namespace filemanager
