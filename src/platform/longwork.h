// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/workcontrol.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <vector>

class QEventLoop;
class QThread;
class QWidget;

namespace platform {

class ProgressBox;

// How a job ended: it ran to its end, or it was told to stop (Cancel, or the window closing)
// before it returned. A job told to stop may still have finished its work; its result says.
enum class JobEnd
{
    Completed,
    Cancelled
};

// Runs one job at a time on a thread of its own, so that the window keeps painting and its
// clock keeps ticking while a file is copied, a document read or a picture drawn. A job that
// takes longer than a moment gets a progress box with Cancel over the window. The widgets
// given to disableWhileRunning() are disabled for the job's run, so that no command that would
// clash with it can start. When the job is over, its result is handed to `finished` on the
// window's thread with how it ended. The job, and all it holds, is let go of on the window's
// thread too once its thread has ended, so that what it shares with the window (an editing
// component's document, say) needs no lock to be let go of. The window's thread never waits for
// a job, except when the runner is destroyed (the window closing), which tells the jobs to stop
// and waits for them.
class LongWork : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultDelay{500};

    // `owner` is the widget whose window the progress box belongs to.
    explicit LongWork(QWidget& owner, std::chrono::milliseconds delay = defaultDelay);
    ~LongWork() override;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    void disableWhileRunning(const QList<QWidget*>& widgets);

    // Whether the newest job is still running.
    bool running() const { return m_thread != nullptr; }

    // Starts `job` with the progress box's text `label`. A newer job replaces a running one at
    // once: the older job is told to stop and left to end on its own thread, and its result is
    // dropped, so its `finished` is never called.
    template <typename Result>
    void start(const QString& label, std::function<Result(WorkControl&)> job,
               std::function<void(Result, JobEnd)> finished)
    {
        auto result = std::make_shared<std::optional<Result>>();
        startJob(
            label, [job = std::move(job), result](WorkControl& control) { *result = job(control); },
            [finished = std::move(finished), result](JobEnd end) {
                if (*result)
                    finished(std::move(**result), end);
            });
    }

    // Asks the running job to stop; its `finished` comes when it has. Until then the progress
    // box stays, saying that the job is stopping.
    void cancel();

    // Waits until no job runs, the replaced ones included, handling the newest job's end as
    // usual. For tests.
    void waitForIdle();

    // Waits until no job runs, each one's end handled as usual (a `finished` that starts another
    // is waited for too), the window painting meanwhile: the progress box is shown at once and
    // is modal over the window, so that nothing else can be started, and its Cancel still stops
    // the job. For what can't go on before the job's end, as the window closing during a save.
    void waitForEnd();

signals:
    // The progress box was shown: the job took longer than the delay.
    void progressShown();

private:
    void startJob(const QString& label, std::function<void(WorkControl&)> job,
                  std::function<void(JobEnd)> finished);
    void retireRunningJob();
    void retiredJobEnded(quint64 run);
    void showProgress(Qt::WindowModality modality);
    void updateProgress();
    void jobEnded();

    QPointer<QWidget> m_owner;
    std::chrono::milliseconds m_delay;
    QList<QPointer<QWidget>> m_guarded;
    QList<QPointer<QWidget>> m_disabled;
    QString m_label;
    std::shared_ptr<WorkControl> m_control;
    QThread* m_thread = nullptr;
    quint64 m_run = 0;
    std::function<void(JobEnd)> m_finished;
    using Job = std::shared_ptr<std::function<void(WorkControl&)>>;
    // The newest job, held here as well as on its thread, so that it is let go of here.
    Job m_job;
    // Replaced jobs still on their way to their end, each told to stop (its thread holds its
    // control).
    struct RetiredJob
    {
        quint64 run = 0;
        QThread* thread = nullptr;
        Job job;
    };
    std::vector<RetiredJob> m_retired;
    QTimer m_delayTimer;
    QTimer m_progressTimer;
    std::unique_ptr<ProgressBox> m_progress;
    // The widget that had the keyboard when it was disabled, to have it back afterwards, and
    // the one the keyboard went to then.
    QPointer<QWidget> m_focused;
    QPointer<QWidget> m_focusMovedTo;
    // The loops of waitForEnd(), innermost last.
    std::vector<QEventLoop*> m_waiting;
};

} // namespace platform
