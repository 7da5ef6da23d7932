// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/folderreader.h"

#include "platform/filenames.h"
#include "platform/paths.h"
#include "platform/workcontrol.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <filesystem>
#include <system_error>
#else
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lists {
namespace {

// Entries read between two looks at whether the read should stop.
constexpr int entriesBetweenChecks = 1024;

bool stopAsked(const platform::WorkControl* control, qsizetype seen)
{
    return control != nullptr && seen % entriesBetweenChecks == 0 && control->cancelled();
}

} // namespace

QString cleanFolderPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString cleaned = QDir::cleanPath(QDir(workingFolder()).absoluteFilePath(path));
    // Above the root is the root, as the file system has it.
    const QString aboveRoot = QStringLiteral("/..");
    while (cleaned.startsWith(aboveRoot) &&
           (cleaned.size() == aboveRoot.size() || cleaned.at(aboveRoot.size()) == QLatin1Char('/')))
        cleaned = cleaned.mid(aboveRoot.size());
    if (cleaned.isEmpty())
        cleaned = QStringLiteral("/");
    return QDir::toNativeSeparators(cleaned);
}

QString parentFolder(const QString& path)
{
    const QChar separator = QDir::separator();
    // A root is the only cleaned folder path that ends in its separator.
    if (path.isEmpty() || path.endsWith(separator))
        return path;
    const qsizetype last = path.lastIndexOf(separator);
    if (last < 0)
        return path;
    const QString head = path.left(last);
    // The root keeps its separator: "/", and "C:\" on Windows.
    if (head.isEmpty() || (head.size() == 2 && head.at(1) == QLatin1Char(':')))
        return path.left(last + 1);
    return head;
}

#ifdef Q_OS_WIN

QString workingFolder()
{
    return QDir::currentPath();
}

bool canListFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(path.toStdWString(), error);
    return !error;
}

std::optional<QStringList> readFolder(const QString& path, EntryKind kind,
                                      const platform::WorkControl* control)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(path.toStdWString(), error);
    if (error)
        return std::nullopt;
    QStringList names;
    qsizetype seen = 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        if (stopAsked(control, ++seen))
            return std::nullopt;
        const QString name = QString::fromStdWString(entry.path().filename().wstring());
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const bool wanted =
            kind == EntryKind::Files ? entry.is_regular_file(error) : entry.is_directory(error);
        if (wanted && !error)
            names.append(name);
    }
    return names;
}

bool holdsEntry(const QString& folder, const QString& name, EntryKind kind)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char('/')))
        return false;
    std::error_code error;
    const std::filesystem::path entry(platform::joinPath(folder, name).toStdWString());
    const bool wanted = kind == EntryKind::Files ? std::filesystem::is_regular_file(entry, error)
                                                 : std::filesystem::is_directory(entry, error);
    return wanted && !error;
}

#else

QString workingFolder()
{
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        return QDir::currentPath();
    return platform::decodeFileName(buffer);
}

bool canListFolder(const QString& path)
{
    DIR* folder = opendir(platform::encodeFileName(path).constData());
    if (folder == nullptr)
        return false;
    closedir(folder);
    return true;
}

namespace {

// The type of an entry as readFolder takes it. Only links and file systems that don't give the
// type need a look at the entry; following a link that leads nowhere (or round in a loop)
// fails and gives DT_UNKNOWN, which leaves it out.
unsigned char entryType(int folderDescriptor, const char* name, unsigned char listedType)
{
    if (listedType != DT_LNK && listedType != DT_UNKNOWN)
        return listedType;
    struct stat status;
    if (fstatat(folderDescriptor, name, &status, 0) != 0)
        return DT_UNKNOWN;
    return S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_UNKNOWN;
}

} // namespace

std::optional<QStringList> readFolder(const QString& path, EntryKind kind,
                                      const platform::WorkControl* control)
{
    DIR* folder = opendir(platform::encodeFileName(path).constData());
    if (folder == nullptr)
        return std::nullopt;
    const int folderDescriptor = dirfd(folder);
    const unsigned char wantedType = kind == EntryKind::Files ? DT_REG : DT_DIR;
    QStringList names;
    qsizetype seen = 0;
    while (const dirent* entry = readdir(folder)) {
        if (stopAsked(control, ++seen)) {
            closedir(folder);
            return std::nullopt;
        }
        const char* name = entry->d_name;
        // Covers "." and ".." as well as hidden entries.
        if (name[0] == '.')
            continue;
        if (entryType(folderDescriptor, name, entry->d_type) == wantedType)
            names.append(platform::decodeFileName(name));
    }
    closedir(folder);
    return names;
}

bool holdsEntry(const QString& folder, const QString& name, EntryKind kind)
{
    const QByteArray bytes = platform::encodeFileName(name);
    if (bytes.isEmpty() || bytes.startsWith('.') || bytes.contains('/'))
        return false;
    struct stat status;
    if (::stat(platform::encodeFileName(platform::joinPath(folder, name)).constData(), &status) !=
        0)
        return false;
    return kind == EntryKind::Files ? S_ISREG(status.st_mode) : S_ISDIR(status.st_mode);
}

#endif

} // namespace lists
