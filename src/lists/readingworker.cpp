// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/readingworker.h"

#include <mutex>
#include <QCoreApplication>
#include <QThreadPool>
#include <utility>

namespace lists {
namespace {

// Reads still running when the program ends were told to stop when their lists went; this
// long is given to them to end, so that none outlives what it uses.
constexpr int endingGraceMilliseconds = 1000;
// A read held up by a drive that doesn't answer keeps its thread; the others go on.
constexpr int readingThreads = 16;

// Never destroyed, so that leaving the program never waits for a read held up for good.
QThreadPool& readingPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(readingThreads);
        qAddPostRoutine([] { readingPool().waitForDone(endingGraceMilliseconds); });
        return made;
    }();
    return *pool;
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

void ReadingWorker::start(Read read)
{
    stop();
    m_control = std::make_shared<platform::WorkControl>();
    readingPool().start([read = std::move(read), control = m_control, mailbox = m_mailbox,
                         generation = ++m_generation] {
        if (control->cancelled())
            return;
        QStringList names = read(*control);
        // A read told to stop is dropped here, where its names cost the window nothing.
        if (control->cancelled())
            return;
        const std::lock_guard lock(mailbox->mutex);
        if (ReadingWorker* worker = mailbox->worker) {
            QMetaObject::invokeMethod(
                worker,
                [worker, generation, names = std::move(names)]() mutable {
                    worker->deliver(generation, std::move(names));
                },
                Qt::QueuedConnection);
        }
    });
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
