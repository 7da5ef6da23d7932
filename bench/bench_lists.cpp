// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchsupport.h"
#include "lists/lists.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <unistd.h>
#include <vector>

// Listing large folders in the file and folder lists, against a sorted std::filesystem listing
// of the same folder measured in the same run.
namespace {

constexpr int fileCount = 100'000;
constexpr int folderCount = 20'000;

using bench::Clock;
using bench::secondsSince;

struct Tree
{
    QTemporaryDir root;
    QString files;   // fileCount empty files
    QString folders; // folderCount empty folders
    QString small;   // one file, to move away from the large folders between runs
};

// Names of mixed case and length, as a real folder holds.
std::string entryName(int i, const char* extension)
{
    static const char* const stems[] = {"Report", "photo", "IMG_", "notes", "Zeta", "data-"};
    return std::string(stems[i % 6]) + std::to_string(i * 7919 % 1'000'003) + extension;
}

void makeTree(Tree& tree)
{
    const QDir root(tree.root.path());
    root.mkdir(QStringLiteral("files"));
    root.mkdir(QStringLiteral("folders"));
    root.mkdir(QStringLiteral("small"));
    tree.files = root.filePath(QStringLiteral("files"));
    tree.folders = root.filePath(QStringLiteral("folders"));
    tree.small = root.filePath(QStringLiteral("small"));
    const std::string files = tree.files.toStdString() + '/';
    for (int i = 0; i < fileCount; ++i) {
        const int descriptor =
            ::open((files + entryName(i, ".txt")).c_str(), O_CREAT | O_WRONLY, 0644);
        if (descriptor >= 0)
            ::close(descriptor);
    }
    const std::string folders = tree.folders.toStdString() + '/';
    for (int i = 0; i < folderCount; ++i)
        std::filesystem::create_directory(folders + entryName(i, ""));
    const int descriptor =
        ::open((tree.small.toStdString() + "/one.txt").c_str(), O_CREAT | O_WRONLY, 0644);
    if (descriptor >= 0)
        ::close(descriptor);
}

// Removed with its files when the benchmark ends.
Tree& tree()
{
    static Tree made;
    static const bool filled = (makeTree(made), true);
    static_cast<void>(filled);
    return made;
}

double sortedFilesystemListing(const QString& folder)
{
    const Clock::time_point start = Clock::now();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.toStdString()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    benchmark::DoNotOptimize(names.data());
    return secondsSince(start);
}

double baselineSeconds(const QString& folder)
{
    return bench::fastestOfFive([&folder] { return sortedFilesystemListing(folder); });
}

void paintNow(QAbstractItemView& view)
{
    QApplication::processEvents();
    view.viewport()->repaint();
}

void filesystemBaseline(benchmark::State& state, const QString& folder)
{
    for (auto _ : state)
        state.SetIterationTime(sortedFilesystemListing(folder));
}

// Listing the large folder, through a pattern that every name is matched against unless it is
// empty.
void fileListSetPath(benchmark::State& state, const QString& pattern)
{
    const double baseline = baselineSeconds(tree().files);
    lists::FileList files;
    files.resize(300, 400);
    files.setPattern(pattern);
    files.show();
    paintNow(files);
    double best = std::numeric_limits<double>::max();
    double total = 0;
    for (auto _ : state) {
        files.setPath(tree().small);
        paintNow(files);
        const Clock::time_point start = Clock::now();
        files.setPath(tree().files);
        paintNow(files);
        const double seconds = secondsSince(start);
        const int rows = files.model()->rowCount();
        if (pattern.isEmpty() ? rows != fileCount : rows == 0)
            state.SkipWithError("the file list doesn't hold the files it should");
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }
    bench::reportRatio(state, best, total, baseline);
}

void fileListRefresh(benchmark::State& state)
{
    const double baseline = baselineSeconds(tree().files);
    lists::FileList files;
    files.resize(300, 400);
    files.show();
    files.setPath(tree().files);
    paintNow(files);
    double best = std::numeric_limits<double>::max();
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        files.refresh();
        paintNow(files);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }
    bench::reportRatio(state, best, total, baseline);
}

void dirListSetPath(benchmark::State& state)
{
    const double baseline = baselineSeconds(tree().folders);
    lists::DirList folders;
    folders.resize(300, 400);
    folders.show();
    paintNow(folders);
    double best = std::numeric_limits<double>::max();
    double total = 0;
    for (auto _ : state) {
        folders.setPath(tree().small);
        paintNow(folders);
        const Clock::time_point start = Clock::now();
        folders.setPath(tree().folders);
        paintNow(folders);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }
    bench::reportRatio(state, best, total, baseline);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, [] {
        tree();
        bench::registerTimedByHand("filesystem_baseline/100000_files", filesystemBaseline,
                                   tree().files);
        bench::registerTimedByHand("FileList_setPath/100000_files", fileListSetPath, QString());
        bench::registerTimedByHand("FileList_refresh/100000_files", fileListRefresh);
        bench::registerTimedByHand("FileList_wildcards/100000_files", fileListSetPath,
                                   QStringLiteral("photo*1?.TXT;*rt*9*;img_??5*"));
        bench::registerTimedByHand("FileList_endings/100000_files", fileListSetPath,
                                   QStringLiteral("*.bmp;*.ico;*.TXT"));
        bench::registerTimedByHand("filesystem_baseline/20000_folders", filesystemBaseline,
                                   tree().folders);
        bench::registerTimedByHand("DirList_setPath/20000_folders", dirListSetPath);
    });
}
