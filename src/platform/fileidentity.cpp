// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileidentity.h"

#include "platform/posixfiles.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <QList>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {
namespace {

// The flags a user sets on a file of their own and expects to stay. Immutable and append-only
// files are never replaced (the system refuses), and the others are the file system's own.
constexpr int keptFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                          FS_NOATIME_FL | FS_NOCOMP_FL | FS_NOCOW_FL | FS_JOURNAL_DATA_FL;

// The file's flags; none where its file system has no flags.
std::optional<int> flagsOf(int descriptor)
{
    int flags = 0;
    if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0)
        return std::nullopt;
    return flags;
}

// The extended attributes' names, each ended by a NUL: those of the open file when there is a
// descriptor, otherwise the path's.
std::optional<QByteArray> attributeNames(const QByteArray& name, int descriptor, int& error)
{
    for (;;) {
        const ssize_t size = descriptor >= 0 ? ::flistxattr(descriptor, nullptr, 0)
                                             : ::listxattr(name.constData(), nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP)
                return QByteArray();
            error = errno;
            return std::nullopt;
        }
        QByteArray names(size, Qt::Uninitialized);
        const ssize_t got = descriptor >= 0
                                ? ::flistxattr(descriptor, names.data(), size_t(names.size()))
                                : ::listxattr(name.constData(), names.data(), size_t(names.size()));
        if (got >= 0) {
            names.truncate(got);
            return names;
        }
        if (errno != ERANGE) {
            error = errno;
            return std::nullopt;
        }
    }
}

std::optional<QByteArray> attributeValue(const QByteArray& name, int descriptor,
                                         const char* attribute, int& error)
{
    for (;;) {
        const ssize_t size = descriptor >= 0 ? ::fgetxattr(descriptor, attribute, nullptr, 0)
                                             : ::getxattr(name.constData(), attribute, nullptr, 0);
        if (size < 0) {
            error = errno;
            return std::nullopt;
        }
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got =
            descriptor >= 0
                ? ::fgetxattr(descriptor, attribute, value.data(), size_t(value.size()))
                : ::getxattr(name.constData(), attribute, value.data(), size_t(value.size()));
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE) {
            error = errno;
            return std::nullopt;
        }
    }
}

QList<QByteArray> splitNames(const QByteArray& names)
{
    QList<QByteArray> list = names.split('\0');
    list.removeAll(QByteArray());
    return list;
}

} // namespace

FileIdentity::FileIdentity(const QByteArray& name, const struct stat& status)
    : m_name(name), m_status(status)
{
}

int FileIdentity::giveFlags(int descriptor) const
{
    // A file that may be written but not read is still opened for its flags.
    FileDescriptor old(::open(m_name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!old.isOpen())
        old.reset(::open(m_name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!old.isOpen())
        return errno;
    const int wanted = flagsOf(old.get()).value_or(0) & keptFlags;
    const std::optional<int> now = flagsOf(descriptor);
    if (!now)
        return wanted == 0 ? 0 : EOPNOTSUPP;
    int flags = (*now & ~keptFlags) | wanted;
    if (flags == *now)
        return 0;
    return ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0 ? 0 : errno;
}

// Owner and group first, as changing them clears the set-id bits and file capabilities; then
// the attributes; then the mode, checked afterwards.
int FileIdentity::giveRest(int descriptor) const
{
    struct stat now = {};
    if (::fstat(descriptor, &now) != 0)
        return errno;
    if ((now.st_uid != m_status.st_uid || now.st_gid != m_status.st_gid) &&
        ::fchown(descriptor, m_status.st_uid, m_status.st_gid) != 0)
        return errno;
    if (const int error = copyAttributes(descriptor))
        return error;
    const mode_t mode = m_status.st_mode & 07777;
    if (::fchmod(descriptor, mode) != 0 || ::fstat(descriptor, &now) != 0)
        return errno;
    return (now.st_mode & 07777) == mode ? 0 : EPERM;
}

// Exactly the old file's attributes: those the new one lacks are set, and those it got from
// its folder (a default ACL, a label) that the old one lacks are taken away.
int FileIdentity::copyAttributes(int descriptor) const
{
    int error = 0;
    const std::optional<QByteArray> oldNames = attributeNames(m_name, -1, error);
    const std::optional<QByteArray> newNames = attributeNames({}, descriptor, error);
    if (!oldNames || !newNames)
        return error;
    const QList<QByteArray> keep = splitNames(*oldNames);
    for (const QByteArray& attribute : splitNames(*newNames)) {
        if (!keep.contains(attribute) && ::fremovexattr(descriptor, attribute.constData()) != 0)
            return errno;
    }
    for (const QByteArray& attribute : keep) {
        const std::optional<QByteArray> value =
            attributeValue(m_name, -1, attribute.constData(), error);
        if (!value)
            return error;
        int ignored = 0;
        if (attributeValue({}, descriptor, attribute.constData(), ignored) == value)
            continue;
        if (::fsetxattr(descriptor, attribute.constData(), value->constData(),
                        size_t(value->size()), 0) != 0)
            return errno;
    }
    return 0;
}

} // namespace platform
