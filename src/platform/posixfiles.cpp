// SPDX-License-Identifier: GPL-3.0-or-later
#include "posixfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <QRandomGenerator>
#include <QStringBuilder>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// The kernel copies at most this much per call, so that progress and a Cancel are seen often.
constexpr qint64 pieceSize = qint64{64} << 20;
// The buffer of the loop for file systems that the kernel can't copy between.
constexpr qint64 bufferSize = qint64{1} << 20;
// Hidden names are made from at most this much of the stem, so that with the dot, the random
// part and the ending they stay within the system's 255 bytes for one name.
constexpr qsizetype stemLimit = 200;

// Errors by which the kernel says it can't copy between these two files.
bool kernelCantCopy(int error)
{
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL ||
           error == EBADF || error == ETXTBSY;
}

// An unnamed file can only be given a name through /proc; without it there are none.
bool unnamedFilesCanBeNamed()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

} // namespace

void FileDescriptor::reset(int descriptor)
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = descriptor;
}

int FileDescriptor::close()
{
    const int result = ::close(std::exchange(m_descriptor, -1));
    return result == 0 ? 0 : errno;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray lastNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray joinedPath(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? QByteArray(folder + name) : QByteArray(folder + '/' + name);
}

int followLinks(QByteArray& name)
{
    for (int step = 0; step < 40; ++step) {
        struct stat status = {};
        if (::lstat(name.constData(), &status) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode))
            return 0;
        QByteArray target(static_cast<qsizetype>(status.st_size > 0 ? status.st_size : 4096) + 1,
                          Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return errno;
        target.truncate(length);
        name = target.startsWith('/') ? target : joinedPath(folderOf(name), target);
    }
    return ELOOP;
}

int renameWithoutReplacing(const QByteArray& oldPath, const QByteArray& newPath)
{
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, oldPath.constData(), AT_FDCWD, newPath.constData(),
                    RENAME_NOREPLACE) == 0)
        return 0;
    // Only a file system (or kernel) without the flag goes on to the other ways.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
#endif
    // A second name refuses a taken one as surely, for anything but a folder.
    if (::link(oldPath.constData(), newPath.constData()) == 0) {
        if (::unlink(oldPath.constData()) == 0)
            return 0;
        // Left under both names, the file would not have been renamed: the new name goes again.
        const int failure = errno;
        ::unlink(newPath.constData());
        return failure;
    }
    if (errno == EEXIST)
        return EEXIST;
    // Folders, and file systems without hard links: a look first, then the rename.
    struct stat existing = {};
    if (::lstat(newPath.constData(), &existing) == 0)
        return EEXIST;
    return ::rename(oldPath.constData(), newPath.constData()) == 0 ? 0 : errno;
}

int writeAll(int descriptor, QByteArrayView bytes, qint64& offset)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(descriptor, data, size_t(left), off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        data += written;
        left -= written;
        offset += written;
    }
    return 0;
}

RangeCopier::RangeCopier(int input, int output, CopyReached reached)
    : m_input(input), m_output(output), m_reached(std::move(reached))
{
}

int RangeCopier::copy(qint64 from, qint64 to, qint64& reached)
{
    reached = from;
    while (reached < to) {
        const qint64 wanted = std::min(pieceSize, to - reached);
        const qint64 copied =
            m_kernelCopies ? kernelCopy(reached, wanted) : loopCopy(reached, wanted);
        if (copied < 0) {
            if (m_kernelCopies && kernelCantCopy(errno)) {
                m_kernelCopies = false;
                continue;
            }
            return errno;
        }
        if (copied == 0)
            return ENODATA;
        reached += copied;
        if (m_reached && !m_reached(reached))
            return ECANCELED;
    }
    return 0;
}

qint64 RangeCopier::kernelCopy(qint64 at, qint64 length)
{
    loff_t inputAt = at;
    loff_t outputAt = at;
    for (;;) {
        const ssize_t copied =
            ::copy_file_range(m_input, &inputAt, m_output, &outputAt, size_t(length), 0);
        if (copied >= 0 || errno != EINTR)
            return copied;
    }
}

qint64 RangeCopier::loopCopy(qint64 at, qint64 length)
{
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(size_t(bufferSize));
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_input, m_buffer.get(),
                                    size_t(std::min(bufferSize, length - done)), off_t(at + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        qint64 offset = at + done;
        if (const int error = writeAll(m_output, QByteArrayView(m_buffer.get(), got), offset)) {
            errno = error;
            return -1;
        }
        done += got;
    }
    return done;
}

int copyWholeFile(int input, int output)
{
    RangeCopier copier(input, output);
    qint64 reached = 0;
    const int error = copier.copy(0, std::numeric_limits<qint64>::max(), reached);
    if (error != 0 && error != ENODATA)
        return error;
    return ::ftruncate(output, off_t(reached)) == 0 ? 0 : errno;
}

NewFile::~NewFile()
{
    discard();
}

int NewFile::create(const QByteArray& folder, const QByteArrayView stem, mode_t mode, bool named)
{
    discard();
    m_folder = folder;
    m_stem = stem.first(std::min(stem.size(), stemLimit)).toByteArray();
    if (!named && unnamedFilesCanBeNamed()) {
        const int descriptor = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            m_descriptor.reset(descriptor);
            return 0;
        }
        // Anything but a file system without unnamed files is the folder's own refusal.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = hiddenName();
        const int descriptor =
            ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (descriptor >= 0) {
            m_descriptor.reset(descriptor);
            m_name = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// A dot in front hides the name from the folder's lists; the random part makes it free.
QByteArray NewFile::hiddenName() const
{
    return joinedPath(
        m_folder, '.' + m_stem + '.' +
                      QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp");
}

int NewFile::linkUnder(const QByteArray& name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_descriptor.get());
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

int NewFile::commit(const QByteArray& target, Taken taken)
{
    if (m_name.isEmpty()) {
        // An unnamed file that refuses a taken name gets the target's at once, and is never
        // seen under another.
        if (taken == Taken::Refuse) {
            if (const int error = linkUnder(target)) {
                discard();
                return error;
            }
            if (const int error = m_descriptor.close()) {
                ::unlink(target.constData());
                return error;
            }
            return 0;
        }
        // No link replaces a file: the file gets a hidden name for a moment, then the target's.
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            const QByteArray name = hiddenName();
            error = linkUnder(name);
            if (error == 0)
                m_name = name;
        }
        if (error != 0) {
            discard();
            return error;
        }
    }
    if (const int error = m_descriptor.close()) {
        discard();
        return error;
    }
    const int error = taken == Taken::Replace
                          ? (::rename(m_name.constData(), target.constData()) == 0 ? 0 : errno)
                          : renameWithoutReplacing(m_name, target);
    if (error != 0) {
        discard();
        return error;
    }
    m_name.clear();
    return 0;
}

int NewFile::keep()
{
    m_name.clear();
    return m_descriptor.isOpen() ? m_descriptor.close() : 0;
}

void NewFile::discard()
{
    m_descriptor.reset();
    if (!m_name.isEmpty())
        ::unlink(m_name.constData());
    m_name.clear();
}

} // namespace platform
