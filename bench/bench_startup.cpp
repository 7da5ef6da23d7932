// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the main window: constructing Form1 and showing it maximized until its first
// paint, against a plain window of the same kind (seven menu entries, 120 simple widgets)
// measured in the same run. Counters: the two times, their ratio (goal: at most 1.2) and the
// process's peak resident memory (goal: under 45 MB). Then start-up in a working folder of
// 100,000 files against one of 10, the starts alternating, as medians and their ratio (goal: at
// most 1.3): the editor's lists show the working folder.

#include "benchsupport.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/appearance.h"
#include "shell/form1.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using bench::median;

namespace {

// Notes the first paint of a window or of anything inside it.
class FirstPaintWatcher : public QObject
{
public:
    explicit FirstPaintWatcher(QWidget& window) : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaintWatcher() override { qApp->removeEventFilter(this); }

    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &m_window)
            m_painted = true;
        return false;
    }

private:
    QWidget& m_window;
    bool m_painted = false;
};

std::unique_ptr<QMainWindow> makeReferenceWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->menuBar()->setNativeMenuBar(false);
    for (int entry = 0; entry < 7; ++entry)
        window->menuBar()->addAction(QStringLiteral("Entry %1").arg(entry));
    auto* client = new QWidget(window.get());
    window->setCentralWidget(client);
    for (int index = 0; index < 120; ++index) {
        const QRect place(10 + index % 10 * 120, 10 + index / 10 * 40, 110, 30);
        QWidget* widget = nullptr;
        switch (index % 3) {
        case 0:
            widget = new QLabel(QStringLiteral("Label %1").arg(index), client);
            break;
        case 1:
            widget = new QPushButton(QStringLiteral("Button %1").arg(index), client);
            break;
        default:
            widget = new QLineEdit(QStringLiteral("Text %1").arg(index), client);
            break;
        }
        widget->setGeometry(place);
    }
    return window;
}

std::unique_ptr<QMainWindow> makeMainWindow()
{
    static platform::QtDialogs dialogs;
    static platform::SystemClock clock;
    static platform::SystemBeeper beeper;
    return std::make_unique<Form1>(dialogs, clock, beeper);
}

// Seconds from the start of construction to the first paint of the maximized window.
double secondsToFirstPaint(const std::function<std::unique_ptr<QMainWindow>()>& make)
{
    const bench::Clock::time_point start = bench::Clock::now();
    std::unique_ptr<QMainWindow> window = make();
    FirstPaintWatcher watcher(*window);
    window->showMaximized();
    while (!watcher.painted())
        QCoreApplication::processEvents();
    const double elapsed = bench::secondsSince(start);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return elapsed;
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

void BM_MainWindowStartUp(benchmark::State& state)
{
    // Fonts, styles and plugins load once per process; neither side should pay for them.
    secondsToFirstPaint(makeReferenceWindow);
    secondsToFirstPaint(makeMainWindow);

    double referenceSeconds = 0;
    double mainWindowSeconds = 0;
    for (auto _ : state) {
        const double reference = secondsToFirstPaint(makeReferenceWindow);
        const double mainWindow = secondsToFirstPaint(makeMainWindow);
        referenceSeconds += reference;
        mainWindowSeconds += mainWindow;
        state.SetIterationTime(mainWindow);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["main_ms"] = mainWindowSeconds / iterations * 1000.0;
    state.counters["reference_ms"] = referenceSeconds / iterations * 1000.0;
    state.counters["ratio"] = mainWindowSeconds / referenceSeconds;
    state.counters["peak_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_MainWindowStartUp)->UseManualTime()->Unit(benchmark::kMillisecond);

// A folder of `count` empty files, made once.
QString folderOfFiles(int count)
{
    static QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("files%1").arg(count));
    if (QDir().mkpath(folder) && QDir(folder).isEmpty()) {
        const std::string prefix = folder.toStdString() + "/document ";
        for (int index = 0; index < count; ++index) {
            const int descriptor = ::open((prefix + std::to_string(index) + ".txt").c_str(),
                                          O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (descriptor >= 0)
                ::close(descriptor);
        }
    }
    return folder;
}

// Each iteration starts the window once in the small folder and once in the big one, so that
// what else the machine does weighs on both alike.
void BM_StartUpInABigFolder(benchmark::State& state)
{
    const QString small = folderOfFiles(10);
    const QString big = folderOfFiles(int(state.range(0)));
    const QString before = QDir::currentPath();
    const auto startIn = [](const QString& folder) {
        QDir::setCurrent(folder);
        const double seconds = secondsToFirstPaint(makeMainWindow);
        // What the window left running (its lists' reading) ends before the next start.
        const bench::Clock::time_point pause = bench::Clock::now();
        while (bench::secondsSince(pause) < 0.5) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return seconds;
    };
    startIn(small);
    startIn(big);
    std::vector<double> smallSeconds;
    std::vector<double> bigSeconds;
    for (auto _ : state) {
        smallSeconds.push_back(startIn(small));
        bigSeconds.push_back(startIn(big));
        state.SetIterationTime(bigSeconds.back());
    }
    QDir::setCurrent(before);
    state.counters["small_median_ms"] = median(smallSeconds) * 1000.0;
    state.counters["big_median_ms"] = median(bigSeconds) * 1000.0;
    state.counters["ratio"] = median(bigSeconds) / median(smallSeconds);
}
BENCHMARK(BM_StartUpInABigFolder)
    ->Arg(100'000)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    installDesignFonts();
    // The editor lists the folder it starts in; a folder of its own keeps runs comparable.
    QTemporaryDir folder;
    for (int index = 0; index < 40; ++index) {
        QFile file(folder.filePath(QStringLiteral("document %1.txt").arg(index)));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }
    QDir::setCurrent(folder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
