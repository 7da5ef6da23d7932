// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Measuring helpers shared by the benchmarks: times against a reference measured in the same
// run, the process's own memory, and the main() that most of them share.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a run on a machine busy with other work still shows fairly; 0 for no values.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The fastest of five runs of `measure` (which returns seconds), so that ratios compare like
// with like on a warm cache.
template <typename Measure> double fastestOfFive(Measure measure)
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < 5; ++run)
        best = std::min(best, measure());
    return best;
}

// The counters of a benchmark timed against a reference: `best` and `total` are the fastest
// and the sum of its iterations, `baseline` the reference's time, all in seconds.
inline void reportRatio(benchmark::State& state, double best, double total, double baseline)
{
    state.counters["baseline_ms"] = baseline * 1e3;
    state.counters["best_ms"] = best * 1e3;
    state.counters["ratio_best"] = best / baseline;
    state.counters["ratio_mean"] = total / double(state.iterations()) / baseline;
}

// Kilobytes of a field of /proc/self/status ("VmRSS", "VmHWM"), or -1 if it has none.
inline long long statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size()));
    }
    return -1;
}

// Ticks every few milliseconds and keeps the longest gap between two ticks: how long the
// window's thread was held, as a clock label on it would show.
class StillnessWatch : public QObject
{
public:
    StillnessWatch()
    {
        m_timer.setInterval(tick);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    double longestSeconds()
    {
        m_timer.stop();
        return double(std::max(m_longest, m_sinceTick.elapsed())) / 1e3;
    }

private:
    static constexpr int tick = 5;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// Keeps each benchmark's time per iteration so that ratios can be printed after the runs.
class TimesReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of the benchmark registered as `name`, or 0 if it didn't run.
    double time(const std::string& name) const
    {
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};

// A benchmark timed by the times it gives SetIterationTime, reported in milliseconds.
template <typename... Arguments>
benchmark::internal::Benchmark* registerTimedByHand(const std::string& name,
                                                    Arguments&&... arguments)
{
    return benchmark::RegisterBenchmark(name.c_str(), std::forward<Arguments>(arguments)...)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Widgets are measured without a display unless QT_QPA_PLATFORM names a platform.
inline void useOffscreenPlatformUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The whole main() of a benchmark program: an `Application` (QCoreApplication, QApplication)
// on the offscreen platform unless another is set (a QCoreApplication reads none), Google
// Benchmark's options taken from the
// command line, then `setUp`, which makes the shared fixtures and registers the benchmarks (after
// the options, so that --help writes no fixtures), and the runs.
template <typename Application, typename SetUp>
int runBenchmarks(int argc, char** argv, SetUp setUp)
{
    useOffscreenPlatformUnlessSet();
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
