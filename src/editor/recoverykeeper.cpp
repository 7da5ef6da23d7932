// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a recovery copy of the editing box's unsaved text while it is typed.
#include "recoverykeeper.h"

#include "editor/editingbox.h"

#include <utility>

namespace editor {

RecoveryKeeper::RecoveryKeeper(EditingBox& box, UnsavedRecord unsavedRecord, QObject* parent)
    : QObject(parent), m_box(box), m_unsavedRecord(std::move(unsavedRecord))
{
    m_pause.setSingleShot(true);
    m_longest.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &RecoveryKeeper::write);
    connect(&m_longest, &QTimer::timeout, this, &RecoveryKeeper::write);
    useFolder(standardRecoveryFolder());
}

void RecoveryKeeper::useFolder(const QString& folder, const RecoveryTiming& timing)
{
    if (m_store)
        m_store->discard();
    // Each write's end comes back to the window's thread; once the keeper is gone, no more.
    m_store = std::make_unique<RecoveryStore>(folder, [this](const platform::Outcome& outcome) {
        QMetaObject::invokeMethod(
            this, [this, outcome] { written(outcome); }, Qt::QueuedConnection);
    });
    m_failureTold = false;
    m_pause.setInterval(timing.pause);
    m_longest.setInterval(timing.longest);
}

void RecoveryKeeper::textChanged()
{
    if (!m_unsavedRecord()) {
        drop();
        return;
    }
    if (m_held)
        return;
    m_pause.start();
    if (!m_longest.isActive())
        m_longest.start();
}

// A text beyond the limit keeps the last copy it had while it was smaller.
void RecoveryKeeper::write()
{
    m_pause.stop();
    m_longest.stop();
    const std::optional<DocumentRecord> record = m_unsavedRecord();
    if (!record || m_box.length() > recoveryCopyLimit)
        return;
    if (takeSnapshot(m_box, m_snapshot))
        m_store->keep({*record, m_snapshot});
}

void RecoveryKeeper::written(const platform::Outcome& outcome)
{
    if (!outcome) {
        m_failureTold = false;
        return;
    }
    if (std::exchange(m_failureTold, true))
        return;
    emit failed({tr("Recovery copies of the unsaved text can't be kept: the last one written "
                    "whole stays as it was. Save the text to keep it safe."),
                 {m_store->folder()},
                 outcome->reason});
}

void RecoveryKeeper::keepNow()
{
    write();
    m_store->flush();
}

void RecoveryKeeper::hold(bool held)
{
    m_held = held;
    if (held) {
        m_pause.stop();
        m_longest.stop();
    } else {
        textChanged();
    }
}

void RecoveryKeeper::drop()
{
    m_pause.stop();
    m_longest.stop();
    m_store->discard();
    m_snapshot = QByteArray();
}

} // namespace editor
