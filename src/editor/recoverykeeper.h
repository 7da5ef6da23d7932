// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeping a recovery copy of the editing box's unsaved text while it is typed.

#include "editor/document.h"
#include "editor/recovery.h"

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

namespace editor {

class EditingBox;

// While the box holds text that is in no file, a copy of it is kept in the recovery folder,
// written when typing pauses and removed once the text is saved or given up (RecoveryStore
// writes it off the window's thread). The snapshot of the text for each copy is taken on the
// window's thread, into memory kept from one copy to the next. A copy that can't be written
// leaves the last whole one, and is told of once, not at every pause in the typing, until a
// copy is written again.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    // The record of the box's document when its text holds changes that are in no file, or
    // none when it holds none.
    using UnsavedRecord = std::function<std::optional<DocumentRecord>()>;

    RecoveryKeeper(EditingBox& box, UnsavedRecord unsavedRecord, QObject* parent = nullptr);

    // The folder of the copies and when they are written. A copy kept in the former folder is
    // removed: it would be offered at the next start as one left behind.
    void useFolder(const QString& folder, const RecoveryTiming& timing = {});
    RecoveryStore& store() { return *m_store; }

    // The box's text changed: a copy is due once typing pauses, or at the latest a while
    // after the first change that no copy holds; none is when nothing is unsaved any more.
    void textChanged();
    // Writes the copy that is due at once and waits until it is on the disk.
    void keepNow();
    // While held, as the text is being saved, no copy is taken (it would hold the text twice
    // in memory); one that comes due meanwhile is taken after the hold, if the text is still
    // unsaved then.
    void hold(bool held);
    // The text is saved or given up: its copy goes.
    void drop();

signals:
    // Copies can't be kept; the failure names the folder and gives the system's reason.
    void failed(const platform::Failure& failure);

private:
    void write();
    void written(const platform::Outcome& outcome);

    EditingBox& m_box;
    UnsavedRecord m_unsavedRecord;
    std::unique_ptr<RecoveryStore> m_store;
    // The text as the last copy took it; kept for the next one while unsaved.
    QByteArray m_snapshot;
    QTimer m_pause;
    QTimer m_longest;
    bool m_failureTold = false;
    bool m_held = false;
};

} // namespace editor
