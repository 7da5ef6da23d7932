// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/workcontrol.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QStringList>

namespace lists {

// Runs the reads of one list off the window's thread. Each read has its own control and
// generation number: starting a read tells the one before it to
// stop, and only the newest read's names ever reach `finished`, on the window's thread. Nothing
// here ever waits for a read: one held up by a drive that doesn't answer is left to end on its
// own, its names dropped.
class ReadingWorker : public QObject
{
    Q_OBJECT

public:
    // Runs off the window's thread; checks the control's cancelled() between pieces of work.
    using Read = std::function<QStringList(const platform::WorkControl&)>;

    explicit ReadingWorker(QObject* parent = nullptr);
    ~ReadingWorker() override;
    ReadingWorker(const ReadingWorker&) = delete;
    ReadingWorker& operator=(const ReadingWorker&) = delete;

    void start(Read read);
    // The running read, if any, is told to stop and its names will be dropped.
    void stop();
    bool running() const { return m_control != nullptr; }

signals:
    void finished(QStringList names);

private:
    struct Mailbox;

    void deliver(quint64 generation, QStringList names);

    std::shared_ptr<Mailbox> m_mailbox;
    std::shared_ptr<platform::WorkControl> m_control;
    quint64 m_generation = 0;
};

} // namespace lists
