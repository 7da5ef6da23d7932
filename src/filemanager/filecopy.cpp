// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/fileoperations.h"
#include "platform/filenames.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QFile>

#ifdef Q_OS_WIN
#include <QFileInfo>
#include <QSaveFile>
#else
#include "platform/filewriting.h"
#include "platform/posixfiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace filemanager {
namespace {

QString copyAction()
{
    return QCoreApplication::translate("filemanager", "The file could not be copied.");
}

QString sameFileReason()
{
    return QCoreApplication::translate("filemanager",
                                       "The source and the destination are the same file.");
}

#ifndef Q_OS_WIN

// What copying from the source to the destination needs, found before anything is written.
struct Plan
{
    QFile input;
    struct stat source = {};
    QByteArray target;   // the file to be written: the destination, or the file its link names
    bool exists = false; // whether the target exists (and is then a regular file)
};

// Opens the source and looks at the destination; the failure the copy would end in, if any.
platform::Outcome prepare(const QString& source, const QString& destination, Plan& plan)
{
    const QStringList paths{source, destination};
    const auto fail = [&paths](const QString& reason) {
        return platform::Failure{copyAction(), paths, reason};
    };
    if (source.isEmpty() || destination.isEmpty())
        return fail(platform::systemReason(ENOENT));
    // Only a regular file is read, and opening never waits on a named pipe.
    if (platform::Outcome refused = platform::openRegularFile(source, plan.input, copyAction())) {
        refused->paths = paths;
        return refused;
    }
    if (::fstat(plan.input.handle(), &plan.source) != 0)
        return fail(platform::systemReason(errno));

    plan.target = platform::encodeFileName(destination);
    struct stat target = {};
    if (::stat(plan.target.constData(), &target) != 0) {
        const int error = errno;
        struct stat link = {};
        if (error == ENOENT && ::lstat(plan.target.constData(), &link) == 0)
            return fail(QCoreApplication::translate(
                "filemanager", "The destination is a link to a file that does not "
                               "exist."));
        if (error != ENOENT)
            return fail(platform::systemReason(error));
        plan.exists = false;
        return std::nullopt;
    }
    plan.exists = true;
    // Writing the destination would empty the source when both are one file.
    if (target.st_dev == plan.source.st_dev && target.st_ino == plan.source.st_ino)
        return fail(sameFileReason());
    if (platform::Outcome refused = platform::refuseNonRegularTarget(destination, copyAction())) {
        refused->paths = paths;
        return refused;
    }
    // A file that may not be written is kept, as it would be by writing it in place.
    if (::faccessat(AT_FDCWD, plan.target.constData(), W_OK, AT_EACCESS) != 0)
        return fail(platform::systemReason(errno));
    // The copy goes to the file a link names, so that the link stays.
    if (const int error = platform::followLinks(plan.target))
        return fail(platform::systemReason(error));
    return std::nullopt;
}

// The source's bytes, its holes kept as holes: a reflink where the file system shares blocks,
// else the kernel's copy, else a loop of large pieces.
class SourceContents final : public platform::FileContents
{
public:
    SourceContents(int input, qint64 size, const CopyProgress& progress)
        : m_input(input), m_size(size), m_progress(progress)
    {
    }

    int writeInto(int output, bool inPlace, qint64& length) override
    {
        // A file written in place is emptied first, so that the source's holes read as zeros,
        // not as the old bytes; its safety copy holds those.
        if (inPlace && ::ftruncate(output, 0) != 0)
            return errno;
        if (!tell(0))
            return ECANCELED;
        length = m_size;
        // A reflink shares the source's blocks: nothing is read or written.
        if (m_size > 0 && ::ioctl(output, FICLONE, m_input) == 0)
            return tell(m_size) ? 0 : ECANCELED;
        // The source is read once, front to back: the system may read ahead further.
        ::posix_fadvise(m_input, 0, 0, POSIX_FADV_SEQUENTIAL);
        platform::RangeCopier copier(m_input, output,
                                     [this](qint64 reached) { return tell(reached); });
        qint64 at = 0;
        while (at < length) {
            qint64 dataStart = ::lseek(m_input, at, SEEK_DATA);
            qint64 dataEnd = length;
            if (dataStart < 0) {
                if (errno == ENXIO) // only a hole is left
                    break;
                dataStart = at; // no holes known to this file system: all is data
            } else {
                dataEnd = std::min(length, qint64(::lseek(m_input, dataStart, SEEK_HOLE)));
                if (dataEnd <= dataStart)
                    dataEnd = length;
            }
            qint64 reached = dataStart;
            const int error = copier.copy(dataStart, dataEnd, reached);
            if (error == ENODATA) { // the source became shorter while it was copied
                length = reached;
                break;
            }
            if (error != 0)
                return error;
            at = dataEnd;
        }
        // The length, with any hole at the end.
        if (::ftruncate(output, length) != 0)
            return errno;
        return tell(m_size) ? 0 : ECANCELED;
    }

private:
    bool tell(qint64 done) const { return !m_progress || m_progress(done, m_size); }

    int m_input;
    qint64 m_size;
    const CopyProgress& m_progress;
};

#endif

} // namespace

QString cancelledReason()
{
    return QCoreApplication::translate("filemanager",
                                       "The copy was cancelled; nothing was written.");
}

#ifndef Q_OS_WIN

CopyCheck checkCopy(const QString& source, const QString& destination)
{
    Plan plan;
    if (platform::Outcome refused = prepare(source, destination, plan))
        return CopyCheck{std::move(refused), false};
    return CopyCheck{std::nullopt, plan.exists};
}

platform::Outcome copyFile(const QString& source, const QString& destination,
                           ExistingDestination existing, const CopyProgress& progress)
{
    const QStringList paths{source, destination};
    Plan plan;
    if (platform::Outcome refused = prepare(source, destination, plan))
        return refused;
    if (plan.exists && existing == ExistingDestination::Keep)
        return platform::Failure{copyAction(), paths, platform::systemReason(EEXIST)};

    platform::FileWriting writing;
    writing.target = plan.target;
    // A new file gets the source's permissions, less the umask, as cp gives them; an existing
    // one keeps its own.
    writing.newFileMode = plan.source.st_mode & 0777;
    writing.syncFirst = false;
    SourceContents contents(plan.input.handle(), qint64(plan.source.st_size), progress);
    const platform::WrittenFile written = platform::writeWholeFile(writing, contents);
    if (written.error == 0)
        return std::nullopt;
    return platform::writingFailure(written, copyAction(), paths,
                                    written.error == ECANCELED ? cancelledReason() : QString());
}

#else

CopyCheck checkCopy(const QString& source, const QString& destination)
{
    const QStringList paths{source, destination};
    QFile input;
    platform::Outcome refused = platform::openRegularFile(source, input, copyAction());
    if (!refused)
        refused = platform::refuseNonRegularTarget(destination, copyAction());
    if (refused) {
        refused->paths = paths;
        return CopyCheck{std::move(refused), false};
    }
    const QFileInfo info(destination);
    return CopyCheck{std::nullopt, info.exists() && info.isFile()};
}

platform::Outcome copyFile(const QString& source, const QString& destination,
                           ExistingDestination existing, const CopyProgress& progress)
{
    const QStringList paths{source, destination};
    const auto fail = [&paths](const QString& reason) {
        return platform::Failure{copyAction(), paths, reason};
    };
    QFile input;
    if (platform::Outcome refused = platform::openRegularFile(source, input, copyAction())) {
        refused->paths = paths;
        return refused;
    }
    if (platform::Outcome refused = platform::refuseNonRegularTarget(destination, copyAction())) {
        refused->paths = paths;
        return refused;
    }
    const QFileInfo target(destination);
    if (target.exists() && existing == ExistingDestination::Keep)
        return fail(platform::systemReason(EEXIST));
    if (target.exists() && QFileInfo(source).canonicalFilePath() == target.canonicalFilePath())
        return fail(sameFileReason());
    QSaveFile output(destination);
    if (!output.open(QIODevice::WriteOnly))
        return fail(output.errorString());
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    const qint64 total = input.size();
    for (qint64 done = 0;;) {
        const qint64 read = input.read(buffer.data(), buffer.size());
        if (read < 0) {
            output.cancelWriting();
            return fail(input.errorString());
        }
        if (read == 0)
            break;
        if (output.write(buffer.constData(), read) != read) {
            const QString reason = output.errorString();
            output.cancelWriting();
            return fail(reason);
        }
        done += read;
        if (progress && !progress(done, total)) {
            output.cancelWriting();
            return fail(cancelledReason());
        }
    }
    // QSaveFile::commit() does not see a write its buffer could not hand on (a full disk).
    if (!output.flush() || output.error() != QFileDevice::NoError) {
        const QString reason = output.errorString();
        output.cancelWriting();
        return fail(reason);
    }
    output.setPermissions(input.permissions());
    if (!output.commit())
        return fail(output.errorString());
    return std::nullopt;
}

#endif

} // namespace filemanager
