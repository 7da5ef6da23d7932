// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/readingworker.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <QCoreApplication>
#include <system_error>
#include <thread>
#include <utility>

namespace lists {
namespace {

// Reads still running when the program ends were told to stop when their lists went; this
// long is given to them to end, so that none outlives what it uses.
constexpr std::chrono::milliseconds endingGrace{1000};

// How many reads are running, for the end of the program. Never destroyed, so that leaving the
// program never waits for a read held up for good by a drive that doesn't answer.
struct RunningReads
{
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

RunningReads& runningReads()
{
    static RunningReads* const reads = [] {
        auto* made = new RunningReads;
        qAddPostRoutine([] {
            RunningReads& all = runningReads();
            std::unique_lock lock(all.mutex);
            all.ended.wait_for(lock, endingGrace, [&all] { return all.count == 0; });
        });
        return made;
    }();
    return *reads;
}

} // namespace

// Where a read posts its names: the worker while it lives. The lock keeps the worker from
// going while a read posts to it; once posted, Qt drops the names if the worker goes first.
struct ReadingWorker::Mailbox
{
    std::mutex mutex;
    ReadingWorker* worker = nullptr;
};

ReadingWorker::ReadingWorker(QObject* parent)
    : QObject(parent), m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->worker = this;
}

ReadingWorker::~ReadingWorker()
{
    stop();
    const std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->worker = nullptr;
}

// Each read has a thread of its own, made for it: a read held up by a drive that doesn't answer
// keeps only its own, and no thread is left idle to be missed by a process forked from this one.
void ReadingWorker::start(Read read)
{
    stop();
    m_control = std::make_shared<platform::WorkControl>();
    const quint64 generation = ++m_generation;
    RunningReads& reads = runningReads();
    {
        const std::lock_guard lock(reads.mutex);
        ++reads.count;
    }
    const auto run = [read = std::move(read), control = m_control, mailbox = m_mailbox, generation,
                      &reads] {
        QStringList names = control->cancelled() ? QStringList() : read(*control);
        // A read told to stop is dropped here, where its names cost the window nothing.
        if (!control->cancelled()) {
            const std::lock_guard lock(mailbox->mutex);
            if (ReadingWorker* worker = mailbox->worker) {
                QMetaObject::invokeMethod(
                    worker,
                    [worker, generation, names = std::move(names)]() mutable {
                        worker->deliver(generation, std::move(names));
                    },
                    Qt::QueuedConnection);
            }
        }
        const std::lock_guard lock(reads.mutex);
        --reads.count;
        reads.ended.notify_all();
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the folder shows as empty rather than as read for ever.
        {
            const std::lock_guard lock(reads.mutex);
            --reads.count;
        }
        QMetaObject::invokeMethod(
            this, [this, generation] { deliver(generation, {}); }, Qt::QueuedConnection);
    }
}

void ReadingWorker::stop()
{
    if (!m_control)
        return;
    m_control->cancel();
    m_control.reset();
}

void ReadingWorker::deliver(quint64 generation, QStringList names)
{
    // A read stopped after it posted its names.
    if (generation != m_generation || !m_control)
        return;
    m_control.reset();
    emit finished(std::move(names));
}

} // namespace lists
