// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchsupport.h"
#include "filemanager/fileoperations.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Copy File against the system's `cp` on the same disk, measured in the same run, by turns:
// a 2 GB file of data, a 64 MB one, and a sparse 4 GiB file with three pieces of data. The
// folder is the system's temporary folder, or FIVEINONE_BENCH_DIR when it is set (to measure
// another disk). Between runs everything written is flushed, so that no run pays for the
// write-back of the one before.
namespace {

using bench::Clock;
using bench::median;
using bench::secondsSince;

constexpr qint64 megabyte = 1024 * 1024;

// Removed with everything in it when the benchmark ends.
QTemporaryDir& folder()
{
    static QTemporaryDir dir(qEnvironmentVariableIsEmpty("FIVEINONE_BENCH_DIR")
                                 ? QDir::tempPath() + QStringLiteral("/bench-copy-XXXXXX")
                                 : qEnvironmentVariable("FIVEINONE_BENCH_DIR") +
                                       QStringLiteral("/bench-copy-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    return dir;
}

std::string pathOf(const char* name)
{
    return folder().filePath(QString::fromLatin1(name)).toStdString();
}

// A file of `size` bytes that no file system can compress or skip.
std::string dataFile(const char* name, qint64 size)
{
    const std::string path = pathOf(name);
    struct stat existing = {};
    if (::stat(path.c_str(), &existing) == 0 && existing.st_size == size)
        return path;
    const int descriptor = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    std::vector<unsigned long long> block(8 * megabyte / sizeof(unsigned long long));
    unsigned long long state = 88172645463325252ULL;
    for (qint64 written = 0; written < size;) {
        for (unsigned long long& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        const auto piece =
            std::min<qint64>(qint64(block.size() * sizeof(block[0])), size - written);
        if (::write(descriptor, block.data(), size_t(piece)) != piece)
            std::abort();
        written += piece;
    }
    ::close(descriptor);
    return path;
}

// 4 GiB with 1 MiB of data at the start, in the middle and at the end.
std::string sparseFile()
{
    const std::string path = pathOf("sparse.bin");
    const qint64 size = 4096 * megabyte;
    const int descriptor = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (descriptor < 0 || ::ftruncate(descriptor, size) != 0)
        std::abort();
    const std::vector<char> piece(megabyte, 'x');
    for (const qint64 at : {qint64(0), size / 2, size - megabyte}) {
        if (::pwrite(descriptor, piece.data(), piece.size(), at) != qint64(piece.size()))
            std::abort();
    }
    ::close(descriptor);
    return path;
}

void forget(const std::string& path)
{
    ::unlink(path.c_str());
    ::sync();
}

double timeCp(const std::string& source, const std::string& destination)
{
    forget(destination);
    std::vector<std::string> words{"cp", source, destination};
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (::posix_spawnp(&child, "cp", nullptr, nullptr, arguments.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    const double seconds = secondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double timeCopyFile(const std::string& source, const std::string& destination)
{
    forget(destination);
    const Clock::time_point start = Clock::now();
    const platform::Outcome result =
        filemanager::copyFile(QString::fromStdString(source), QString::fromStdString(destination));
    const double seconds = secondsSince(start);
    return result ? -1 : seconds;
}

qint64 allocatedBytes(const std::string& path)
{
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 ? qint64(status.st_blocks) * 512 : -1;
}

// Each iteration times `cp` and Copy File on the same source, taking turns at going first; the
// counters give the fastest of each and their ratio, the ratios of their means and of their
// medians, and how much of the copies the disk holds.
void copyAgainstCp(benchmark::State& state, const std::string& source)
{
    const std::string byCp = pathOf("by-cp");
    const std::string byCopyFile = pathOf("by-copyfile");
    double bestCp = std::numeric_limits<double>::max();
    double best = std::numeric_limits<double>::max();
    double total = 0;
    double totalCp = 0;
    std::vector<double> times;
    std::vector<double> cpTimes;
    bool cpFirst = true;
    // The first copies after the source was written pay for settling it on the disk; neither
    // is measured.
    if (timeCp(source, byCp) < 0 || timeCopyFile(source, byCopyFile) < 0)
        state.SkipWithError("a copy failed");
    for (auto _ : state) {
        double cpSeconds = 0;
        double seconds = 0;
        if (cpFirst) {
            cpSeconds = timeCp(source, byCp);
            seconds = timeCopyFile(source, byCopyFile);
        } else {
            seconds = timeCopyFile(source, byCopyFile);
            cpSeconds = timeCp(source, byCp);
        }
        cpFirst = !cpFirst;
        if (cpSeconds < 0 || seconds < 0) {
            state.SkipWithError("a copy failed");
            break;
        }
        state.SetIterationTime(seconds);
        bestCp = std::min(bestCp, cpSeconds);
        best = std::min(best, seconds);
        total += seconds;
        totalCp += cpSeconds;
        times.push_back(seconds);
        cpTimes.push_back(cpSeconds);
    }
    bench::reportRatio(state, best, total, bestCp);
    state.counters["cp_mean_ms"] = totalCp / double(state.iterations()) * 1e3;
    state.counters["ratio_of_means"] = total / totalCp;
    // The median is what a run on a machine busy with other work still shows fairly.
    state.counters["ratio_of_medians"] = median(times) / median(cpTimes);
    state.counters["allocated_MiB"] = double(allocatedBytes(byCopyFile)) / megabyte;
    state.counters["allocated_cp_MiB"] = double(allocatedBytes(byCp)) / megabyte;
    forget(byCp);
    forget(byCopyFile);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv, [] {
        const std::string large = dataFile("large.bin", 2000 * megabyte);
        const std::string medium = dataFile("medium.bin", 64 * megabyte);
        const std::string sparse = sparseFile();
        ::sync();
        bench::registerTimedByHand("copyFile_vs_cp/2GB", copyAgainstCp, large)->Iterations(6);
        bench::registerTimedByHand("copyFile_vs_cp/64MB", copyAgainstCp, medium)->Iterations(10);
        bench::registerTimedByHand("copyFile_vs_cp/sparse_4GiB", copyAgainstCp, sparse)
            ->Iterations(3);
    });
}
