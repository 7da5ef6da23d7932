// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies: the file of one copy, and the folder of the copies.
#include "recovery.h"

#include "editor/documentfile.h"
#include "editor/editingbox.h"
#include "platform/filenames.h"
#include "platform/filesaving.h"

#include <cstring>
#include <limits>
#include <new>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <utility>

namespace editor {
namespace {

constexpr char copySuffix[] = ".recovery";
constexpr char lockSuffix[] = ".lock";
constexpr qsizetype headerLimit = 16 << 10;

QByteArray header(const RecoveryCopy& copy)
{
    const DocumentRecord& record = copy.record;
    QByteArray text = "fiveinone recovery copy 1\n";
    text += "file " +
            (record.filePath.isEmpty() ? QByteArray("-")
                                       : platform::encodeFileName(record.filePath).toHex()) +
            '\n';
    text += QByteArray("characters ") + (record.utf8 ? "utf-8" : "8-bit") + '\n';
    text += "box utf-8\n";
    text += QByteArray("line-end ") + (record.lineEnd == LineEnd::CrLf ? "crlf" : "lf") + '\n';
    text += QByteArray("ending ") + (record.endsWithLineEnd ? "yes" : "no") + '\n';
    if (const std::optional<platform::FileState>& state = record.fileState) {
        text += "state " + QByteArray::number(state->device) + ' ' +
                QByteArray::number(state->inode) + ' ' + QByteArray::number(state->size) + ' ' +
                QByteArray::number(state->modified) + ' ' + QByteArray::number(state->changed) +
                '\n';
    } else {
        text += "state -\n";
    }
    text += "bytes " + QByteArray::number(copy.text.size()) + "\n\n";
    return text;
}

// The value after the key on the line, or none when the line has another key.
std::optional<QByteArray> valueOf(const QByteArray& line, const char* key)
{
    const QByteArray start = QByteArray(key) + ' ';
    if (!line.startsWith(start))
        return std::nullopt;
    return line.mid(start.size());
}

std::optional<bool> choiceOf(const QByteArray& line, const char* key, const char* yes,
                             const char* no)
{
    const std::optional<QByteArray> value = valueOf(line, key);
    if (value == yes)
        return true;
    if (value == no)
        return false;
    return std::nullopt;
}

bool parseHeader(const QList<QByteArray>& lines, RecoveryCopy& copy, bool& boxUtf8, qint64& bytes)
{
    if (lines.size() != 8 || lines[0] != "fiveinone recovery copy 1")
        return false;
    DocumentRecord& record = copy.record;
    const std::optional<QByteArray> file = valueOf(lines[1], "file");
    const std::optional<bool> utf8 = choiceOf(lines[2], "characters", "utf-8", "8-bit");
    const std::optional<bool> box = choiceOf(lines[3], "box", "utf-8", "8-bit");
    const std::optional<bool> crlf = choiceOf(lines[4], "line-end", "crlf", "lf");
    const std::optional<bool> ending = choiceOf(lines[5], "ending", "yes", "no");
    const std::optional<QByteArray> state = valueOf(lines[6], "state");
    const std::optional<QByteArray> size = valueOf(lines[7], "bytes");
    if (!file || !utf8 || !box || !crlf || !ending || !state || !size)
        return false;
    record.filePath =
        *file == "-" ? QString() : platform::decodeFileName(QByteArray::fromHex(*file));
    record.utf8 = *utf8;
    boxUtf8 = *box;
    record.lineEnd = *crlf ? LineEnd::CrLf : LineEnd::Lf;
    record.endsWithLineEnd = *ending;
    record.fileState.reset();
    if (*state != "-") {
        // A copy written before change times were kept has four numbers; its file then counts
        // as changed, so that saving over it asks first.
        const QList<QByteArray> numbers = state->split(' ');
        if (numbers.size() != 4 && numbers.size() != 5)
            return false;
        bool read[5] = {true, true, true, true, true};
        record.fileState =
            platform::FileState{numbers[0].toULongLong(&read[0]), numbers[1].toULongLong(&read[1]),
                                numbers[2].toLongLong(&read[2]), numbers[3].toLongLong(&read[3]),
                                numbers.size() == 5 ? numbers[4].toLongLong(&read[4]) : 0};
        if (!(read[0] && read[1] && read[2] && read[3] && read[4]))
            return false;
    }
    bool sizeRead = false;
    bytes = size->toLongLong(&sizeRead);
    return sizeRead && bytes >= 0 && bytes <= maximumDocumentBytes;
}

} // namespace

QString standardRecoveryFolder()
{
    const QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (!stateHome.isEmpty() && QDir::isAbsolutePath(stateHome))
        return stateHome + QStringLiteral("/fiveinone/recovery");
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
#else
    // Where the desktop keeps programs' state when XDG_STATE_HOME names no folder; Qt 6.4 has
    // no standard location for it.
    return QDir::homePath() + QStringLiteral("/.local/state/fiveinone/recovery");
#endif
}

// The document's bytes are copied from where the box keeps them, as saving takes them, without
// moving them (a save may be reading them). Room for a little growth is kept, so that typing
// on does not need new memory at the next snapshot.
bool takeSnapshot(EditingBox& box, QByteArray& snapshot)
{
    const BoxText text = box.textInPlace();
    const qint64 size = text.size();
    try {
        if (!snapshot.isDetached() || snapshot.capacity() < size) {
            snapshot = QByteArray();
            snapshot.reserve(size + size / 16 + 4096);
        }
        snapshot.resize(size);
    } catch (const std::bad_alloc&) {
        snapshot = QByteArray();
        return false;
    }
    char* out = snapshot.data();
    text.read(std::numeric_limits<qsizetype>::max(), [&out](QByteArrayView piece) {
        std::memcpy(out, piece.data(), static_cast<size_t>(piece.size()));
        out += piece.size();
        return true;
    });
    return true;
}

platform::Outcome writeRecoveryCopy(const QString& path, const RecoveryCopy& copy)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray head = header(copy);
    // The text may be another user's business: the copy is the user's own to read.
    platform::SaveOptions options;
    options.privateNewFile = true;
    return platform::saveFile(
        path, {head, copy.text},
        QCoreApplication::translate("editor", "The recovery copy could not be written."), options);
}

platform::Outcome readRecoveryCopy(const QString& path, RecoveryCopy& copy)
{
    const auto failure = [&path](const QString& reason) {
        return platform::Failure{
            QCoreApplication::translate("editor", "The recovery copy could not be read."),
            {path},
            reason};
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(file.errorString());
    QList<QByteArray> lines;
    qsizetype headerBytes = 0;
    for (;;) {
        QByteArray line = file.readLine(headerLimit);
        headerBytes += line.size();
        if (!line.endsWith('\n') || headerBytes > headerLimit)
            return failure(
                QCoreApplication::translate("editor", "It is not a whole recovery copy."));
        line.chop(1);
        if (line.isEmpty())
            break;
        lines.append(line);
    }
    qint64 bytes = 0;
    bool boxUtf8 = true;
    // The bytes of an 8-bit text were only ever kept up to the copies' limit.
    if (!parseHeader(lines, copy, boxUtf8, bytes) || file.size() - file.pos() != bytes ||
        (!boxUtf8 && bytes > recoveryCopyLimit))
        return failure(QCoreApplication::translate("editor", "It is not a whole recovery copy."));
    copy.text = file.read(bytes);
    if (copy.text.size() != bytes)
        return failure(file.errorString());
    if (!boxUtf8)
        copy.text = eightBitToUtf8(copy.text);
    return std::nullopt;
}

RecoveryStore::RecoveryStore(QString folder, Written written)
    : m_folder(std::move(folder)),
      m_ownCopy(m_folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                QLatin1String(copySuffix)),
      m_written(std::move(written))
{
    m_writer.setMaxThreadCount(1);
}

RecoveryStore::~RecoveryStore()
{
    m_writer.waitForDone();
}

// Runs on the writer's thread, as everything that touches the lock. While the lock is there,
// no other program takes the copy for one left behind.
bool RecoveryStore::lockOwnCopy()
{
    if (m_ownLock)
        return true;
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto lock = std::make_unique<QLockFile>(m_ownCopy + QLatin1String(lockSuffix));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_ownLock = std::move(lock);
    return true;
}

void RecoveryStore::keep(RecoveryCopy copy)
{
    m_kept = true;
    m_writer.clear();
    m_writer.start([this, copy = std::move(copy)] {
        lockOwnCopy();
        const platform::Outcome outcome = writeRecoveryCopy(m_ownCopy, copy);
        if (m_written)
            m_written(outcome);
    });
}

// The lock goes with the copy, so that no lock outlives its copy, however the program ends.
// Without a copy asked for since the last discard, the removal is under way or done.
void RecoveryStore::discard()
{
    if (!std::exchange(m_kept, false))
        return;
    m_writer.clear();
    m_writer.start([this] {
        QFile::remove(m_ownCopy);
        m_ownLock.reset();
    });
}

void RecoveryStore::flush()
{
    m_writer.waitForDone();
}

QStringList RecoveryStore::claimLeftCopies()
{
    removeLeftLocks();
    QStringList claimed;
    const QFileInfoList copies = QDir(m_folder).entryInfoList(
        {QStringLiteral("*") + QLatin1String(copySuffix)}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& copy : copies) {
        const QString path = copy.absoluteFilePath();
        if (path == QFileInfo(m_ownCopy).absoluteFilePath())
            continue;
        auto lock = std::make_unique<QLockFile>(path + QLatin1String(lockSuffix));
        lock->setStaleLockTime(0);
        // A live program holds its lock; one that ended left a lock naming a process that is
        // gone, which the lock file sees as stale.
        if (!lock->tryLock(0))
            continue;
        claimed.append(path);
        m_claimed.emplace_back(path, std::move(lock));
    }
    return claimed;
}

// A lock whose copy is gone, of a program that ended without removing it (killed after the
// text was saved, say), would lie there for good. One that a live program holds stays.
void RecoveryStore::removeLeftLocks()
{
    const QString ownLock = QFileInfo(m_ownCopy + QLatin1String(lockSuffix)).absoluteFilePath();
    const QFileInfoList locks = QDir(m_folder).entryInfoList(
        {QStringLiteral("*") + QLatin1String(copySuffix) + QLatin1String(lockSuffix)},
        QDir::Files | QDir::Hidden);
    for (const QFileInfo& lockFile : locks) {
        const QString path = lockFile.absoluteFilePath();
        const QString copy = path.chopped(qsizetype(sizeof(lockSuffix) - 1));
        if (path == ownLock || QFileInfo::exists(copy))
            continue;
        QLockFile lock(path);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock();
    }
}

void RecoveryStore::removeLeftCopy(const QString& path)
{
    QFile::remove(path);
    for (auto claim = m_claimed.begin(); claim != m_claimed.end(); ++claim) {
        if (claim->first == path) {
            m_claimed.erase(claim);
            return;
        }
    }
}

} // namespace editor
