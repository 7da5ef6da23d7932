// SPDX-License-Identifier: GPL-3.0-or-later
#include "heldreads.h"

#include "platform/workcontrol.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <QSemaphore>

struct HeldReads::State
{
    QString folder;
    QSemaphore held;
    std::mutex mutex;
    std::condition_variable releasedChanged;
    bool released = false;
    std::atomic<int> stopped{0};
};

HeldReads::HeldReads(const QString& folder) : m_state(std::make_shared<State>())
{
    m_state->folder = folder;
}

HeldReads::~HeldReads()
{
    release();
}

lists::EntryList::FolderReader HeldReads::reader() const
{
    return [state = m_state](const QString& folder, lists::EntryKind kind,
                             const platform::WorkControl& control) {
        if (folder == state->folder) {
            std::unique_lock lock(state->mutex);
            if (!state->released) {
                state->held.release();
                state->releasedChanged.wait(lock, [&state] { return state->released; });
                if (control.cancelled())
                    ++state->stopped;
            }
        }
        return lists::readFolder(folder, kind, &control);
    };
}

bool HeldReads::waitUntilHeld(int count)
{
    constexpr int patienceMilliseconds = 10'000;
    return m_state->held.tryAcquire(count, patienceMilliseconds);
}

void HeldReads::release()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->released = true;
    }
    m_state->releasedChanged.notify_all();
}

int HeldReads::stoppedWhileHeld() const
{
    return m_state->stopped.load();
}
