// SPDX-License-Identifier: GPL-3.0-or-later
#include "filewriting.h"

#include "platform/fileidentity.h"
#include "platform/filenames.h"
#include "platform/posixfiles.h"
#include "platform/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <QCoreApplication>
#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The state of the file that now has the target's name. Giving the name changes the file's
// change time, so it is read afterwards; should another file have taken the name meanwhile,
// the state as written is kept, which that other file does not match.
FileState stateOnceNamed(const QByteArray& target, const struct stat& written)
{
    struct stat named = {};
    if (::stat(target.constData(), &named) == 0 && named.st_dev == written.st_dev &&
        named.st_ino == written.st_ino)
        return fileStateFrom(named);
    return fileStateFrom(written);
}

class Writer
{
public:
    Writer(const FileWriting& writing, FileContents& contents)
        : m_writing(writing), m_contents(contents), m_target(writing.target)
    {
    }

    WrittenFile run();

private:
    WrittenFile writeNew();
    WrittenFile replace(const struct stat& old, bool& fallBack);
    WrittenFile writeInPlace(const struct stat& old);
    int createSafetyCopy(NewFile& copy) const;

    const FileWriting& m_writing;
    FileContents& m_contents;
    const QByteArray& m_target;
};

WrittenFile Writer::run()
{
    struct stat old = {};
    if (::stat(m_target.constData(), &old) != 0)
        return errno == ENOENT ? writeNew() : WrittenFile{errno, {}, {}};
    if (!S_ISREG(old.st_mode))
        return WrittenFile{EINVAL, {}, {}};
    if (old.st_nlink <= 1) {
        bool fallBack = false;
        WrittenFile replaced = replace(old, fallBack);
        if (!fallBack)
            return replaced;
    }
    return writeInPlace(old);
}

WrittenFile Writer::writeNew()
{
    NewFile file;
    if (const int error =
            file.create(folderOf(m_target), lastNameOf(m_target), m_writing.newFileMode))
        return WrittenFile{error, {}, {}};
    qint64 length = 0;
    if (const int error = m_contents.writeInto(file.descriptor(), false, length))
        return WrittenFile{error, {}, {}};
    struct stat written = {};
    if ((m_writing.syncFirst && ::fdatasync(file.descriptor()) != 0) ||
        ::fstat(file.descriptor(), &written) != 0)
        return WrittenFile{errno, {}, {}};
    if (const int error = file.commit(m_target, Taken::Refuse))
        return WrittenFile{error, {}, {}};
    return WrittenFile{0, {}, stateOnceNamed(m_target, written)};
}

// Through a new file in the same folder. Sets `fallBack` where only writing in place can keep
// the old file's identity or reach its name; the new file is gone then.
WrittenFile Writer::replace(const struct stat& old, bool& fallBack)
{
    NewFile file;
    if (const int error = file.create(folderOf(m_target), lastNameOf(m_target), 0600)) {
        // A writable file in a folder that takes no new files is still written, in place.
        fallBack = true;
        return WrittenFile{error, {}, {}};
    }
    const FileIdentity identity(m_target, old);
    if (const int error = identity.giveFlags(file.descriptor())) {
        fallBack = true;
        return WrittenFile{error, {}, {}};
    }
    qint64 length = 0;
    if (const int error = m_contents.writeInto(file.descriptor(), false, length))
        return WrittenFile{error, {}, {}};
    if (const int error = identity.giveRest(file.descriptor())) {
        fallBack = true;
        return WrittenFile{error, {}, {}};
    }
    struct stat written = {};
    if ((m_writing.syncFirst && ::fdatasync(file.descriptor()) != 0) ||
        ::fstat(file.descriptor(), &written) != 0)
        return WrittenFile{errno, {}, {}};
    if (const int error = file.commit(m_target, Taken::Replace)) {
        // A mount point (a file bound over another, as containers have) can't be renamed
        // over, nor a name on another mount; writing in place reaches both.
        fallBack = error == EBUSY || error == EXDEV;
        return WrittenFile{error, {}, {}};
    }
    return WrittenFile{0, {}, stateOnceNamed(m_target, written)};
}

int Writer::createSafetyCopy(NewFile& copy) const
{
    const QByteArray name = lastNameOf(m_target);
    const int besideError = copy.create(folderOf(m_target), name, 0600, true);
    if (besideError == 0 || m_writing.spareFolder.isEmpty())
        return besideError;
    QDir().mkpath(m_writing.spareFolder);
    return copy.create(encodeFileName(m_writing.spareFolder), name, 0600, true);
}

WrittenFile Writer::writeInPlace(const struct stat& old)
{
    FileDescriptor target(::open(m_target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!target.isOpen())
        return WrittenFile{errno, {}, {}};
    struct stat status = {};
    if (::fstat(target.get(), &status) != 0)
        return WrittenFile{errno, {}, {}};
    if (!S_ISREG(status.st_mode) || status.st_ino != old.st_ino || status.st_dev != old.st_dev)
        return WrittenFile{ESTALE, {}, {}};
    const FileState before = fileStateFrom(status);

    // A named copy, so that a crash while the file is written over leaves the old contents.
    NewFile copy;
    if (const int error = createSafetyCopy(copy))
        return WrittenFile{error, {}, {}};
    if (const int error = copyWholeFile(target.get(), copy.descriptor()))
        return WrittenFile{error, {}, {}};
    if (::fdatasync(copy.descriptor()) != 0)
        return WrittenFile{errno, {}, {}};

    qint64 length = 0;
    int error = m_contents.writeInto(target.get(), true, length);
    if (error == 0 && (::ftruncate(target.get(), off_t(length)) != 0 ||
                       ::fsync(target.get()) != 0 || ::fstat(target.get(), &status) != 0))
        error = errno;
    if (error == 0)
        return WrittenFile{0, {}, fileStateFrom(status)};
    // Stopped before its first byte (a Cancel), the file is untouched, and stays so: put back,
    // it would look changed by another program. Its state tells, not the length alone: a copy
    // empties the file before its first byte, and empty contents cut it to nothing.
    if ((length == 0 && fileStateOfDescriptor(target.get()) == before) ||
        (copyWholeFile(copy.descriptor(), target.get()) == 0 && ::fsync(target.get()) == 0))
        return WrittenFile{error, {}, {}};
    const QByteArray kept = copy.name();
    copy.keep();
    return WrittenFile{error, kept, {}};
}

} // namespace

FileState fileStateFrom(const struct stat& status)
{
    const auto nanoseconds = [](const timespec& time) {
        return qint64{time.tv_sec} * 1000000000 + time.tv_nsec;
    };
    return FileState{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                     nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

WrittenFile writeWholeFile(const FileWriting& writing, FileContents& contents)
{
    return Writer(writing, contents).run();
}

Failure writingFailure(const WrittenFile& written, const QString& action, const QStringList& paths,
                       const QString& reason)
{
    Failure failure{action, paths, reason.isEmpty() ? systemReason(written.error) : reason};
    if (!written.keptCopy.isEmpty()) {
        //: %1 is why the saving failed, a sentence; %2 the path of the copy of the old contents.
        failure.reason =
            QCoreApplication::translate("platform", "%1 The file's former contents are kept in %2.")
                .arg(asSentence(failure.reason), shownFileName(decodeFileName(written.keptCopy)));
    }
    return failure;
}

} // namespace platform
