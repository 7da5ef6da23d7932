// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/document.h"

#include <chrono>
#include <memory>
#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QThreadPool>

namespace editor {

class EditingBox;

// The folder of the recovery copies, in the user's state folder: $XDG_STATE_HOME/fiveinone
// when that is an absolute path, otherwise ~/.local/state/fiveinone (on Windows the
// application's local data folder); "recovery" in it.
QString standardRecoveryFolder();

// The largest text that gets recovery copies. Each copy takes the text's size again in memory
// and is written whole, every few seconds while typing goes on; beyond this the memory and the
// disk's time would cost more than a copy is worth.
inline constexpr qint64 recoveryCopyLimit = qint64{256} << 20;

// When the copy of unsaved text is written: once typing has paused this long, and at the
// latest this long after the first change that no copy holds, so that typing without a pause
// is kept too.
struct RecoveryTiming
{
    std::chrono::milliseconds pause{1500};
    std::chrono::milliseconds longest{5000};
};

// What a recovery copy holds: the box's text as the box held it, and what the document knew.
struct RecoveryCopy
{
    DocumentRecord record;
    // The box's bytes are UTF-8; otherwise one byte a character.
    bool boxUtf8 = true;
    QByteArray text;
};

// Copies the box's text into `snapshot`, as saving would take it. The snapshot's memory is used
// again when nothing else holds it any more (the last copy is written): a large text then costs
// a copy, not new pages. Returns false, with the snapshot empty, when there is no memory for it.
bool takeSnapshot(EditingBox& box, QByteArray& snapshot);

// One copy in a file of its own, put in place only once it was written whole without error
// (platform::saveFile): a failed write (a full disk) or a crash while it is written leaves the
// last whole copy, and the failure is returned. A file that is not a whole copy is refused when
// read; its text is at most maximumDocumentBytes.
platform::Outcome writeRecoveryCopy(const QString& path, const RecoveryCopy& copy);
platform::Outcome readRecoveryCopy(const QString& path, RecoveryCopy& copy);

// This program's own recovery copy, and the copies that programs which ended without removing
// theirs (a crash, a kill, a power cut) left in the folder. Each running program writes a copy
// of its own, beside a lock file that tells the others it is alive.
class RecoveryStore
{
public:
    explicit RecoveryStore(QString folder);
    // Waits for the copy being written. A copy that is still kept stays for the next start.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const QString& folder() const { return m_folder; }

    // Writes the copy off the window's thread, as this program's own. Copies are written in
    // order, and a copy still waiting when a newer one comes is dropped for it.
    void keep(RecoveryCopy copy);
    // Removes this program's copy, after any write already under way.
    void discard();
    // Waits until what was asked for is done on the disk.
    void flush();

    // The copies left behind, newest first. Each is claimed for this program while it holds it,
    // so that a second program starting at the same moment does not offer it too.
    QStringList claimLeftCopies();
    // Removes a claimed copy and lets go of it.
    void removeLeftCopy(const QString& path);

private:
    bool lockOwnCopy();

    QString m_folder;
    QString m_ownCopy;
    std::unique_ptr<QLockFile> m_ownLock;
    std::vector<std::pair<QString, std::unique_ptr<QLockFile>>> m_claimed;
    QThreadPool m_writer;
};

} // namespace editor
