// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesaving.h"

#include "platform/filenames.h"
#include "platform/regularfile.h"
#include "platform/workcontrol.h"

#include <cerrno>

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#else
#include "platform/filewriting.h"
#include "platform/posixfiles.h"

#include <algorithm>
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
Outcome saveFile(const QString& path, const SaveContents& contents, const QString& action,
                 const SaveOptions& options)
{
    if (auto refused = refuseNonRegularTarget(path, action))
        return refused;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{action, {path}, file.errorString()};
    const qint64 total = contents.size();
    qint64 done = 0;
    const int error = contents.give([&](QByteArrayView piece) {
        if (options.control != nullptr) {
            if (options.control->cancelled())
                return ECANCELED;
            options.control->setProgress(done, total);
        }
        if (file.write(piece.data(), piece.size()) != piece.size())
            return EIO;
        done += piece.size();
        return 0;
    });
    const bool cancelled = options.control != nullptr && options.control->cancelled();
    if (error != 0 || cancelled || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason =
            error == ECANCELED || cancelled ? systemReason(ECANCELED) : file.errorString();
        file.cancelWriting();
        return Failure{action, {path}, reason};
    }
    if (!file.commit())
        return Failure{action, {path}, file.errorString()};
    if (options.control != nullptr)
        options.control->setProgress(done, total);
    if (options.saved != nullptr)
        *options.saved = fileStateOf(path).value_or(FileState{});
    return std::nullopt;
}

#else

namespace {

// Each write is this long at most, so that the progress moves and a Cancel is seen soon.
constexpr qsizetype longestWrite = qsizetype{8} << 20;
// Pieces shorter than this are gathered into writes of at most `gatheredBytes`.
constexpr qsizetype gatherBelow = qsizetype{64} << 10;
constexpr qsizetype gatheredBytes = qsizetype{1} << 20;

// Writes the contents as they are handed over: long pieces straight from where they are, in
// writes of at most `longestWrite`, short ones gathered first. Before each write the progress
// is told and a Cancel is looked for.
class PieceWriting final : public FileContents
{
public:
    PieceWriting(const SaveContents& contents, WorkControl* control)
        : m_contents(contents), m_control(control)
    {
    }

    int writeInto(int descriptor, bool, qint64& length) override
    {
        length = 0;
        m_total = m_contents.size();
        m_gathered.resize(0);
        int error =
            m_contents.give([&](QByteArrayView piece) { return take(descriptor, piece, length); });
        if (error == 0)
            error = writeGathered(descriptor, length);
        if (error == 0 && m_control != nullptr) {
            if (m_control->cancelled())
                return ECANCELED;
            m_control->setProgress(length, m_total);
        }
        return error;
    }

private:
    int take(int descriptor, QByteArrayView piece, qint64& length)
    {
        if (piece.size() < gatherBelow) {
            if (m_gathered.size() + piece.size() > gatheredBytes) {
                if (const int error = writeGathered(descriptor, length))
                    return error;
            }
            if (m_gathered.capacity() < gatheredBytes)
                m_gathered.reserve(gatheredBytes);
            m_gathered.append(piece);
            return 0;
        }
        if (const int error = writeGathered(descriptor, length))
            return error;
        for (qsizetype at = 0; at < piece.size(); at += longestWrite) {
            const QByteArrayView part = piece.sliced(at, std::min(longestWrite, piece.size() - at));
            if (const int error = write(descriptor, part, length))
                return error;
        }
        return 0;
    }

    int writeGathered(int descriptor, qint64& length)
    {
        if (m_gathered.isEmpty())
            return 0;
        const int error = write(descriptor, m_gathered, length);
        m_gathered.resize(0);
        return error;
    }

    int write(int descriptor, QByteArrayView bytes, qint64& length)
    {
        if (m_control != nullptr) {
            if (m_control->cancelled())
                return ECANCELED;
            m_control->setProgress(length, m_total);
        }
        return writeAll(descriptor, bytes, length);
    }

    const SaveContents& m_contents;
    WorkControl* m_control;
    qint64 m_total = 0;
    QByteArray m_gathered;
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

Outcome saveFile(const QString& path, const SaveContents& contents, const QString& action,
                 const SaveOptions& options)
{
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
    PieceWriting writer(contents, options.control);
    const WrittenFile written = writeWholeFile(writing, writer);
    if (written.error != 0)
        return writingFailure(written, action, {path});
    if (options.saved != nullptr)
        *options.saved = written.state;
    return std::nullopt;
}

#endif

namespace {

// Bytes in memory, one part after another.
class PartsContents final : public SaveContents
{
public:
    explicit PartsContents(const QList<QByteArrayView>& parts) : m_parts(parts) {}

    qint64 size() const override
    {
        qint64 total = 0;
        for (const QByteArrayView part : m_parts)
            total += part.size();
        return total;
    }

    int give(const PieceWriter& write) const override
    {
        for (const QByteArrayView part : m_parts) {
            if (const int error = write(part))
                return error;
        }
        return 0;
    }

private:
    const QList<QByteArrayView>& m_parts;
};

} // namespace

Outcome saveFile(const QString& path, const QList<QByteArrayView>& parts, const QString& action,
                 const SaveOptions& options)
{
    return saveFile(path, PartsContents(parts), action, options);
}

} // namespace platform
