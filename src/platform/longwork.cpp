// SPDX-License-Identifier: GPL-3.0-or-later
// Running a long job off the window's thread, with its progress box.
#include "longwork.h"

#include "platform/application.h"

#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QWidget>

namespace platform {

// The progress box, which is not closed by Cancel, by Escape or by the window's close button:
// each of them asks the job to stop, and the box stays, saying so, until the job has stopped.
class ProgressBox : public QProgressDialog
{
public:
    explicit ProgressBox(QWidget* parent) : QProgressDialog(parent)
    {
        // The dialog's own hiding on `canceled` is connected in a way that a disconnect naming
        // its slot does not reach; all of the signal's receivers are dropped instead.
        disconnect(this, &QProgressDialog::canceled, nullptr, nullptr);
    }

    void reject() override { emit canceled(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        emit canceled();
    }
};

namespace {

constexpr int progressSteps = 1000;
constexpr std::chrono::milliseconds progressInterval{100};

} // namespace

LongWork::LongWork(QWidget& owner, std::chrono::milliseconds delay)
    : QObject(&owner), m_owner(&owner), m_delay(delay)
{
    m_delayTimer.setSingleShot(true);
    connect(&m_delayTimer, &QTimer::timeout, this, [this] { showProgress(Qt::NonModal); });
    m_progressTimer.setInterval(progressInterval);
    connect(&m_progressTimer, &QTimer::timeout, this, &LongWork::updateProgress);
}

LongWork::~LongWork()
{
    // The window is going: the jobs are told to stop and waited for, but their results have no
    // one left to take them.
    retireRunningJob();
    for (const RetiredJob& job : m_retired) {
        job.thread->wait();
        delete job.thread;
    }
}

void LongWork::disableWhileRunning(const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets)
        m_guarded.append(widget);
}

void LongWork::startJob(const QString& label, std::function<void(WorkControl&)> job,
                        std::function<void(JobEnd)> finished)
{
    retireRunningJob();
    m_label = label;
    m_control = std::make_shared<WorkControl>();
    m_finished = std::move(finished);
    QWidget* focused = QApplication::focusWidget();
    for (const QPointer<QWidget>& widget : std::as_const(m_guarded)) {
        if (widget && widget->isEnabled()) {
            if (widget == focused)
                m_focused = focused;
            widget->setEnabled(false);
            m_disabled.append(widget);
        }
    }
    // Where the keyboard went when its widget was disabled.
    m_focusMovedTo = m_focused ? QApplication::focusWidget() : nullptr;
    m_job = std::make_shared<std::function<void(WorkControl&)>>(std::move(job));
    m_thread = QThread::create([job = m_job, control = m_control] { (*job)(*control); });
    // Each run has its number, so that the end of a replaced run, or of one already handled by
    // waitForIdle(), is never taken for the end of the newest one.
    connect(m_thread, &QThread::finished, this, [this, run = ++m_run] {
        if (m_thread && run == m_run)
            jobEnded();
        else
            retiredJobEnded(run);
    });
    m_thread->start();
    m_delayTimer.start(m_delay);
}

// The running job is told to stop and left to end on its own thread; its result is dropped.
void LongWork::retireRunningJob()
{
    if (!m_thread)
        return;
    m_control->cancel();
    m_retired.push_back({m_run, m_thread, std::move(m_job)});
    m_thread = nullptr;
    m_control.reset();
    m_finished = nullptr;
    m_delayTimer.stop();
    m_progressTimer.stop();
    m_progress.reset();
}

void LongWork::retiredJobEnded(quint64 run)
{
    const auto retired = std::find_if(m_retired.begin(), m_retired.end(),
                                      [run](const RetiredJob& job) { return job.run == run; });
    if (retired == m_retired.end())
        return;
    QThread* thread = retired->thread;
    // Let go of when the thread is over, at the end of this function.
    const Job job = std::move(retired->job);
    m_retired.erase(retired);
    // The finished signal comes just before the thread's very end.
    thread->wait();
    delete thread;
}

void LongWork::cancel()
{
    if (m_control)
        m_control->cancel();
    if (m_progress)
        m_progress->setLabelText(tr("Cancelling…"));
}

void LongWork::waitForIdle()
{
    while (!m_retired.empty())
        retiredJobEnded(m_retired.front().run);
    if (!m_thread)
        return;
    m_thread->wait();
    jobEnded();
}

void LongWork::waitForEnd()
{
    while (m_thread) {
        m_delayTimer.stop();
        showProgress(Qt::WindowModal);
        QEventLoop loop;
        m_waiting.push_back(&loop);
        loop.exec();
        m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), &loop));
    }
}

// A box already shown with another modality is shown again with this one.
void LongWork::showProgress(Qt::WindowModality modality)
{
    if (!m_thread || !m_owner || (m_progress && m_progress->windowModality() == modality))
        return;
    m_progress = std::make_unique<ProgressBox>(m_owner->window());
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setWindowTitle(applicationTitle());
    m_progress->setLabelText(m_control->cancelled() ? tr("Cancelling…") : m_label);
    m_progress->setWindowModality(modality);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(0);
    m_progress->setRange(0, progressSteps);
    connect(m_progress.get(), &QProgressDialog::canceled, this, &LongWork::cancel);
    if (auto* button = m_progress->findChild<QPushButton*>())
        button->setObjectName(QStringLiteral("progressCancel"));
    updateProgress();
    m_progress->show();
    m_progressTimer.start();
    emit progressShown();
}

void LongWork::updateProgress()
{
    if (!m_progress || !m_control)
        return;
    const qint64 total = m_control->total();
    if (total <= 0) {
        m_progress->setRange(0, 0); // busy, with no measure of how far
        return;
    }
    m_progress->setRange(0, progressSteps);
    const qint64 done = std::clamp<qint64>(m_control->done(), 0, total);
    m_progress->setValue(int(done * progressSteps / total));
}

// Runs on the window's thread once the newest job has returned.
void LongWork::jobEnded()
{
    if (!m_thread)
        return;
    // The finished signal comes just before the thread's very end.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_job.reset();
    const JobEnd end = m_control->cancelled() ? JobEnd::Cancelled : JobEnd::Completed;
    m_control.reset();
    m_delayTimer.stop();
    m_progressTimer.stop();
    m_progress.reset();
    for (const QPointer<QWidget>& widget : std::as_const(m_disabled)) {
        if (widget)
            widget->setEnabled(true);
    }
    m_disabled.clear();
    // Unless the user gave the keyboard to another widget meanwhile.
    if (m_focused && m_focused->isEnabled() && m_focused->isVisible() &&
        QApplication::focusWidget() == m_focusMovedTo)
        m_focused->setFocus(Qt::OtherFocusReason);
    m_focused = nullptr;
    m_focusMovedTo = nullptr;
    std::function<void(JobEnd)> finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished(end);
    for (QEventLoop* loop : m_waiting)
        loop->quit();
}

} // namespace platform
