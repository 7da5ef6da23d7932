// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesaving.h"

#include "platform/filenames.h"
#include "platform/regularfile.h"
#include "platform/workcontrol.h"

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#else
#include "platform/filewriting.h"
#include "platform/posixfiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef Q_OS_WIN

std::optional<FileState> fileStateOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return FileState{0, 0, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000,
                     info.metadataChangeTime().toMSecsSinceEpoch() * 1000000};
}

std::optional<FileState> fileStateOfDescriptor(int)
{
    return std::nullopt;
}

// QSaveFile::commit() does not see a write its buffer could not hand on (a full disk): the
// buffer is flushed and checked first.
Outcome saveFile(const QString& path, const QList<QByteArrayView>& parts, const QString& action,
                 const SaveOptions& options)
{
    if (auto refused = refuseNonRegularTarget(path, action))
        return refused;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{action, {path}, file.errorString()};
    for (const QByteArrayView part : parts) {
        if (file.write(part.data(), part.size()) != part.size()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return Failure{action, {path}, reason};
        }
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Failure{action, {path}, reason};
    }
    if (!file.commit())
        return Failure{action, {path}, file.errorString()};
    if (options.saved != nullptr)
        *options.saved = fileStateOf(path).value_or(FileState{});
    return std::nullopt;
}

#else

namespace {

// Each piece is this long at most, so that the progress moves and a Cancel is seen soon.
constexpr qsizetype savePiece = qsizetype{8} << 20;

// Bytes held in memory, written one part after another.
class PartsContents final : public FileContents
{
public:
    PartsContents(const QList<QByteArrayView>& parts, WorkControl* control)
        : m_parts(parts), m_control(control)
    {
    }

    int writeInto(int descriptor, bool, qint64& length) override
    {
        qint64 total = 0;
        for (const QByteArrayView part : m_parts)
            total += part.size();
        length = 0;
        for (const QByteArrayView part : m_parts) {
            for (qsizetype at = 0; at < part.size(); at += savePiece) {
                if (m_control != nullptr) {
                    if (m_control->cancelled())
                        return ECANCELED;
                    m_control->setProgress(length, total);
                }
                const QByteArrayView piece = part.sliced(at, std::min(savePiece, part.size() - at));
                if (const int error = writeAll(descriptor, piece, length))
                    return error;
            }
        }
        if (m_control != nullptr)
            m_control->setProgress(length, total);
        return 0;
    }

private:
    const QList<QByteArrayView>& m_parts;
    WorkControl* m_control;
};

} // namespace

std::optional<FileState> fileStateOf(const QString& path)
{
    struct stat status = {};
    if (::stat(encodeFileName(path).constData(), &status) != 0)
        return std::nullopt;
    return fileStateFrom(status);
}

std::optional<FileState> fileStateOfDescriptor(int descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return fileStateFrom(status);
}

Outcome saveFile(const QString& path, const QList<QByteArrayView>& parts, const QString& action,
                 const SaveOptions& options)
{
    if (auto refused = refuseNonRegularTarget(path, action))
        return refused;
    const auto fail = [&](int error) { return Failure{action, {path}, systemReason(error)}; };
    FileWriting writing;
    writing.target = encodeFileName(path);
    if (const int error = followLinks(writing.target))
        return fail(error);
    struct stat old = {};
    if (::stat(writing.target.constData(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            return refuseNonRegularTarget(path, action);
        // Replacing the file would get round its own permission: a read-only file stays
        // unwritten.
        if (::faccessat(AT_FDCWD, writing.target.constData(), W_OK, AT_EACCESS) != 0)
            return fail(errno);
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    writing.spareFolder = options.spareFolder;
    writing.newFileMode = options.privateNewFile ? 0600 : 0666;
    PartsContents contents(parts, options.control);
    const WrittenFile written = writeWholeFile(writing, contents);
    if (written.error != 0)
        return writingFailure(written, action, {path});
    if (options.saved != nullptr)
        *options.saved = written.state;
    return std::nullopt;
}

#endif

} // namespace platform
