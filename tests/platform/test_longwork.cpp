// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/longwork.h"

#include <atomic>
#include <memory>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::function<void(QProgressDialog*)>)

class TestLongWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void job_runsOffTheWindowsThread_andEndsOnIt();
    void quickJob_showsNoProgress();
    void cancel_fromTheProgressBox_stopsTheJob_data();
    void cancel_fromTheProgressBox_stopsTheJob();
    void guardedWidgets_areDisabledWhileTheJobRuns();
    void keyboard_comesBackToTheWidgetThatHadIt_data();
    void keyboard_comesBackToTheWidgetThatHadIt();
    void waitForEnd_keepsTheWindowGoingWithAModalProgressBox_data();
    void waitForEnd_keepsTheWindowGoingWithAModalProgressBox();
    void newJob_replacesTheRunningOne_atOnce();
    void destroyingTheRunner_stopsTheJobs();
    void jobsValues_areLetGoOfOnTheWindowsThread_data();
    void jobsValues_areLetGoOfOnTheWindowsThread();

private:
    // A job that runs until it is cancelled or released, and says how it ended.
    std::function<QString(platform::WorkControl&)> heldJob()
    {
        return [release = m_release](platform::WorkControl& control) {
            control.setProgress(1, 4);
            while (!control.cancelled() && !release->load())
                QThread::msleep(1);
            return control.cancelled() ? QStringLiteral("stopped") : QStringLiteral("done");
        };
    }
    // A job that takes no notice of being told to stop: it runs until it is released.
    std::function<QString(platform::WorkControl&)> stubbornJob()
    {
        return [release = m_release](platform::WorkControl& control) {
            control.setProgress(1, 4);
            while (!release->load())
                QThread::msleep(1);
            return QStringLiteral("done");
        };
    }

    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<std::atomic<bool>> m_release;
};

namespace {

QString endText(const QString& result, platform::JobEnd end)
{
    return result + (end == platform::JobEnd::Completed ? QStringLiteral(", completed")
                                                        : QStringLiteral(", cancelled"));
}

} // namespace

void TestLongWork::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->show();
    m_release = std::make_shared<std::atomic<bool>>(false);
}

void TestLongWork::cleanup()
{
    m_release->store(true);
    m_window.reset();
}

void TestLongWork::job_runsOffTheWindowsThread_andEndsOnIt()
{
    platform::LongWork work(*m_window);
    QThread* jobThread = nullptr;
    QThread* endThread = nullptr;
    QString ending;

    work.start<int>(
        QStringLiteral("Counting"),
        [&jobThread](platform::WorkControl&) {
            jobThread = QThread::currentThread();
            return 42;
        },
        [&](int value, platform::JobEnd end) {
            endThread = QThread::currentThread();
            ending = endText(QString::number(value), end);
        });

    QTRY_COMPARE(ending, QStringLiteral("42, completed"));
    QVERIFY(jobThread != QThread::currentThread());
    QCOMPARE(endThread, QThread::currentThread());
    QVERIFY(!work.running());
}

void TestLongWork::quickJob_showsNoProgress()
{
    platform::LongWork work(*m_window, 10s);
    bool ended = false;

    work.start<int>(
        QStringLiteral("Quick"), [](platform::WorkControl&) { return 1; },
        [&ended](int, platform::JobEnd) { ended = true; });

    QTRY_VERIFY(ended);
    QVERIFY(!m_window->findChild<QProgressDialog*>());
}

// However the user asks the box to go, the job is told to stop, and the box stays, saying so,
// until the job has.
void TestLongWork::cancel_fromTheProgressBox_stopsTheJob_data()
{
    QTest::addColumn<std::function<void(QProgressDialog*)>>("dismiss");

    QTest::newRow("Cancel button")
        << std::function<void(QProgressDialog*)>([](QProgressDialog* box) {
               auto* cancel = box->findChild<QPushButton*>(QStringLiteral("progressCancel"));
               QVERIFY(cancel);
               QTest::mouseClick(cancel, Qt::LeftButton);
           });
    QTest::newRow("Escape") << std::function<void(QProgressDialog*)>(
        [](QProgressDialog* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QTest::newRow("close button") << std::function<void(QProgressDialog*)>(
        [](QProgressDialog* box) { box->close(); });
}

void TestLongWork::cancel_fromTheProgressBox_stopsTheJob()
{
    QFETCH(std::function<void(QProgressDialog*)>, dismiss);
    platform::LongWork work(*m_window, 0ms);
    const auto released = qScopeGuard([this] { m_release->store(true); });
    QSignalSpy shown(&work, &platform::LongWork::progressShown);
    auto toldToStop = std::make_shared<std::atomic<bool>>(false);
    QString ending;

    work.start<QString>(
        QStringLiteral("Copying a.txt"),
        [release = m_release, toldToStop](platform::WorkControl& control) {
            control.setProgress(1, 4);
            while (!control.cancelled())
                QThread::msleep(1);
            toldToStop->store(true);
            // Stopping takes a while: undoing what was made.
            while (!release->load())
                QThread::msleep(1);
            return QStringLiteral("stopped");
        },
        [&ending](QString how, platform::JobEnd end) { ending = endText(how, end); });
    QTRY_COMPARE(shown.count(), 1);

    auto* box = m_window->findChild<QProgressDialog*>(QStringLiteral("progress"));
    QVERIFY(box);
    QCOMPARE(box->labelText(), QStringLiteral("Copying a.txt"));
    QTRY_COMPARE(box->value(), 250);
    dismiss(box);

    QTRY_VERIFY(toldToStop->load());
    QCoreApplication::processEvents();
    QVERIFY(box->isVisible());
    QCOMPARE(box->labelText(), QStringLiteral("Cancelling…"));
    QVERIFY(ending.isEmpty());

    m_release->store(true);
    QTRY_COMPARE(ending, QStringLiteral("stopped, cancelled"));
    QVERIFY(!m_window->findChild<QProgressDialog*>());
}

void TestLongWork::guardedWidgets_areDisabledWhileTheJobRuns()
{
    auto* copy = new QPushButton(m_window.get());
    auto* alreadyOff = new QPushButton(m_window.get());
    alreadyOff->setEnabled(false);
    platform::LongWork work(*m_window);
    work.disableWhileRunning({copy, alreadyOff});
    QString ending;

    work.start<QString>(QStringLiteral("Copying"), heldJob(),
                        [&](QString how, platform::JobEnd end) {
                            // The end is handled with the commands usable again.
                            QVERIFY(copy->isEnabled());
                            ending = endText(how, end);
                        });
    QVERIFY(!copy->isEnabled());
    m_release->store(true);

    QTRY_COMPARE(ending, QStringLiteral("done, completed"));
    QVERIFY(copy->isEnabled());
    QVERIFY(!alreadyOff->isEnabled());
}

// A disabled widget loses the keyboard to the next one; it gets it back once the job has
// ended, unless the user gave it to another widget meanwhile.
void TestLongWork::keyboard_comesBackToTheWidgetThatHadIt_data()
{
    QTest::addColumn<bool>("movedMeanwhile");
    QTest::newRow("left alone") << false;
    QTest::newRow("given to another widget meanwhile") << true;
}

void TestLongWork::keyboard_comesBackToTheWidgetThatHadIt()
{
    QFETCH(bool, movedMeanwhile);
    auto* typing = new QPushButton(m_window.get());
    auto* next = new QPushButton(m_window.get());
    auto* other = new QPushButton(m_window.get());
    for (QPushButton* button : {typing, next, other})
        button->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    typing->setFocus();
    QCOMPARE(QApplication::focusWidget(), typing);
    platform::LongWork work(*m_window);
    work.disableWhileRunning({typing});
    bool ended = false;

    work.start<QString>(QStringLiteral("Saving"), heldJob(),
                        [&ended](QString, platform::JobEnd) { ended = true; });
    QVERIFY(QApplication::focusWidget() != typing);
    QVERIFY(QApplication::focusWidget() == next || QApplication::focusWidget() == other);
    if (movedMeanwhile)
        QApplication::focusWidget() == other ? next->setFocus() : other->setFocus();
    QWidget* chosen = QApplication::focusWidget();
    m_release->store(true);

    QTRY_VERIFY(ended);
    QCOMPARE(QApplication::focusWidget(), movedMeanwhile ? chosen : typing);
}

// What can't go on before the job's end waits for it with the event loop running (timers
// fire), the progress box shown at once and modal over the window, its Cancel stopping the
// job; a job started by the first one's end is waited for too.
void TestLongWork::waitForEnd_keepsTheWindowGoingWithAModalProgressBox_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("the job ends") << false;
    QTest::newRow("Cancel in the box") << true;
}

void TestLongWork::waitForEnd_keepsTheWindowGoingWithAModalProgressBox()
{
    QFETCH(bool, cancel);
    platform::LongWork work(*m_window, 10s);
    QStringList endings;
    work.start<QString>(QStringLiteral("Saving"), heldJob(),
                        [&](QString how, platform::JobEnd end) {
                            endings.append(endText(how, end));
                            if (endings.size() == 1)
                                work.start<QString>(
                                    QStringLiteral("Then"),
                                    [](platform::WorkControl&) { return QStringLiteral("next"); },
                                    [&endings](QString then, platform::JobEnd thenEnd) {
                                        endings.append(endText(then, thenEnd));
                                    });
                        });
    Qt::WindowModality modality = Qt::NonModal;
    QTimer::singleShot(0, m_window.get(), [&] {
        auto* box = m_window->findChild<QProgressDialog*>(QStringLiteral("progress"));
        QVERIFY(box);
        QVERIFY(box->isVisible());
        modality = box->windowModality();
        if (cancel)
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("progressCancel")),
                              Qt::LeftButton);
        else
            m_release->store(true);
    });

    work.waitForEnd();

    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(endings, (QStringList{cancel ? QStringLiteral("stopped, cancelled")
                                          : QStringLiteral("done, completed"),
                                   QStringLiteral("next, completed")}));
    QVERIFY(!work.running());
    QVERIFY(!m_window->findChild<QProgressDialog*>());
}

// The window's thread never waits for the older job: the newer one runs and ends while the
// older one is still on its way to its end, whose result is dropped.
void TestLongWork::newJob_replacesTheRunningOne_atOnce()
{
    auto* copy = new QPushButton(m_window.get());
    platform::LongWork work(*m_window, 0ms);
    work.disableWhileRunning({copy});
    QStringList endings;

    work.start<QString>(QStringLiteral("First"), stubbornJob(),
                        [&endings](QString how, platform::JobEnd end) {
                            endings.append(QStringLiteral("first ") + endText(how, end));
                        });
    work.start<QString>(
        QStringLiteral("Second"), [](platform::WorkControl&) { return QStringLiteral("done"); },
        [&endings](QString how, platform::JobEnd end) {
            endings.append(QStringLiteral("second ") + endText(how, end));
        });

    QTRY_COMPARE(endings, QStringList{QStringLiteral("second done, completed")});
    QVERIFY(!work.running());
    QVERIFY(copy->isEnabled());
    QVERIFY(!m_window->findChild<QProgressDialog*>());

    m_release->store(true);
    work.waitForIdle();
    QCoreApplication::processEvents();
    QCOMPARE(endings, QStringList{QStringLiteral("second done, completed")});
}

void TestLongWork::destroyingTheRunner_stopsTheJobs()
{
    auto work = std::make_unique<platform::LongWork>(*m_window);
    auto stopped = std::make_shared<std::atomic<int>>(0);
    bool finishedCalled = false;
    const auto job = [stopped](platform::WorkControl& control) {
        while (!control.cancelled())
            QThread::msleep(1);
        ++*stopped;
        return 0;
    };

    work->start<int>(QStringLiteral("Replaced"), job,
                     [&finishedCalled](int, platform::JobEnd) { finishedCalled = true; });
    work->start<int>(QStringLiteral("Held"), job,
                     [&finishedCalled](int, platform::JobEnd) { finishedCalled = true; });
    work.reset();

    QCOMPARE(stopped->load(), 2);
    QCoreApplication::processEvents();
    QVERIFY(!finishedCalled);
}

namespace {

// Notes the thread it is destroyed on.
class LetGoWatch
{
public:
    explicit LetGoWatch(std::shared_ptr<std::atomic<QThread*>> thread) : m_thread(std::move(thread))
    {
    }
    ~LetGoWatch() { m_thread->store(QThread::currentThread()); }
    LetGoWatch(const LetGoWatch&) = delete;
    LetGoWatch& operator=(const LetGoWatch&) = delete;

private:
    std::shared_ptr<std::atomic<QThread*>> m_thread;
};

} // namespace

void TestLongWork::jobsValues_areLetGoOfOnTheWindowsThread_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("completed") << "completed";
    QTest::newRow("cancelled") << "cancelled";
    QTest::newRow("replaced by a newer job") << "replaced";
    QTest::newRow("the runner destroyed") << "destroyed";
}

// What a job holds may be shared with the window (an editing component's document, whose
// holders are counted without a lock): however the job ends, it is let go of on the window's
// thread, never on the job's own.
void TestLongWork::jobsValues_areLetGoOfOnTheWindowsThread()
{
    QFETCH(QString, ending);
    auto work = std::make_unique<platform::LongWork>(*m_window, 0ms);
    auto letGoOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    {
        auto watch = std::make_shared<LetGoWatch>(letGoOn);
        work->start<int>(
            QStringLiteral("Holding"),
            [watch, ran, release = m_release](platform::WorkControl& control) {
                ran->store(true);
                while (!control.cancelled() && !release->load())
                    QThread::msleep(1);
                return 0;
            },
            [](int, platform::JobEnd) {});
    }
    QTRY_VERIFY(ran->load());
    if (ending == QLatin1String("completed"))
        m_release->store(true);
    else if (ending == QLatin1String("cancelled"))
        work->cancel();
    else if (ending == QLatin1String("replaced"))
        work->start<int>(
            QStringLiteral("Newer"), [](platform::WorkControl&) { return 1; },
            [](int, platform::JobEnd) {});
    if (ending == QLatin1String("destroyed"))
        work.reset();
    else
        QTRY_VERIFY(!work->running());
    if (work)
        work->waitForIdle();
    // The job's thread may be gone: the pointers are compared, not printed.
    QVERIFY2(letGoOn->load() == QThread::currentThread(), "let go of on another thread");
}

QTEST_MAIN(TestLongWork)
#include "test_longwork.moc"
