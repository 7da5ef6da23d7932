// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchsupport.h"
#include "lists/lists.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <map>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <unistd.h>
#include <vector>

// Listing large folders in the file and folder lists, against a sorted std::filesystem listing
// of the same folder measured in the same run. Choosing a folder is timed to the first of its
// entries shown and to the whole list, and the longest time the window's thread was held
// meanwhile is measured by a timer ticking every few milliseconds, as the clock label would.
namespace {

constexpr int folderCount = 20'000;

using bench::Clock;
using bench::secondsSince;

// Names of mixed case and length, as a real folder holds.
std::string entryName(long long i, const char* extension)
{
    static const char* const stems[] = {"Report", "photo", "IMG_", "notes", "Zeta", "data-"};
    return std::string(stems[i % 6]) + std::to_string(i * 7919 % 1'000'003) + extension;
}

void makeFiles(const QString& folder, long long count)
{
    const std::string prefix = folder.toStdString() + '/';
    for (long long i = 0; i < count; ++i) {
        const int descriptor =
            ::open((prefix + entryName(i, ".txt")).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

// Made on first use, removed with their entries when the benchmark ends.
struct Tree
{
    QTemporaryDir root;
    QString path(const QString& name) const { return QDir(root.path()).filePath(name); }
};

Tree& tree()
{
    static Tree made;
    return made;
}

// A folder of `count` empty files and one subfolder, so that a folder list shows one entry.
const QString& filesFolder(long long count)
{
    static std::map<long long, QString> made;
    QString& folder = made[count];
    if (folder.isEmpty()) {
        folder = tree().path(QStringLiteral("files%1").arg(count));
        QDir().mkpath(folder);
        QDir(folder).mkdir(QStringLiteral("sub"));
        makeFiles(folder, count);
    }
    return folder;
}

const QString& foldersFolder()
{
    static const QString folder = [] {
        const QString made = tree().path(QStringLiteral("folders"));
        QDir().mkpath(made);
        const std::string prefix = made.toStdString() + '/';
        for (int i = 0; i < folderCount; ++i)
            std::filesystem::create_directory(prefix + entryName(i, ""));
        return made;
    }();
    return folder;
}

// One file, to move away from the large folders between runs.
const QString& smallFolder()
{
    static const QString folder = [] {
        const QString made = tree().path(QStringLiteral("small"));
        QDir().mkpath(made);
        makeFiles(made, 1);
        return made;
    }();
    return folder;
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

void filesystemBaseline(benchmark::State& state, long long count)
{
    const QString& folder = filesFolder(count);
    for (auto _ : state)
        state.SetIterationTime(sortedFilesystemListing(folder));
}

// The first row names a file (not a notice that the folder is being read).
bool showsEntries(const QAbstractItemView& view)
{
    const QAbstractItemModel& model = *view.model();
    return model.rowCount() > 0 && !model.index(0, 0).data(lists::nameRole).toString().isEmpty();
}

struct Choice
{
    double firstSeconds = 0;
    double wholeSeconds = 0;
    double longestStillSeconds = 0;
};

// Times `choose` on the window's thread, then the event loop until `files` shows its first
// entries and until `whole` says every list is filled, each painted.
template <typename Choose, typename Whole>
Choice timeChoice(QAbstractItemView& files, Choose choose, Whole whole)
{
    bench::StillnessWatch watch;
    Choice choice;
    watch.start();
    const Clock::time_point start = Clock::now();
    choose();
    bool firstSeen = false;
    for (;;) {
        if (!firstSeen && showsEntries(files)) {
            files.viewport()->repaint();
            choice.firstSeconds = secondsSince(start);
            firstSeen = true;
        }
        if (firstSeen && whole()) {
            files.viewport()->repaint();
            choice.wholeSeconds = secondsSince(start);
            break;
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    choice.longestStillSeconds = watch.longestSeconds();
    return choice;
}

void settle(QWidget& shown)
{
    for (int round = 0; round < 50; ++round)
        QApplication::processEvents();
    shown.repaint();
}

struct ChoiceTotals
{
    double firstBest = std::numeric_limits<double>::max();
    double wholeBest = std::numeric_limits<double>::max();
    double wholeTotal = 0;
    double longestStill = 0;

    void add(const Choice& choice)
    {
        firstBest = std::min(firstBest, choice.firstSeconds);
        wholeBest = std::min(wholeBest, choice.wholeSeconds);
        wholeTotal += choice.wholeSeconds;
        longestStill = std::max(longestStill, choice.longestStillSeconds);
    }
    void report(benchmark::State& state, double baseline) const
    {
        bench::reportRatio(state, wholeBest, wholeTotal, baseline);
        state.counters["first_ms"] = firstBest * 1e3;
        state.counters["whole_ms"] = wholeBest * 1e3;
        state.counters["longest_still_ms"] = longestStill * 1e3;
    }
};

// A file list alone pointed at a folder of `count` files, through a pattern that every name is
// matched against unless it is empty.
void fileListChoose(benchmark::State& state, long long count, const QString& pattern)
{
    const QString& folder = filesFolder(count);
    const double baseline = baselineSeconds(folder);
    lists::FileList files;
    files.resize(300, 400);
    files.setPattern(pattern);
    files.show();
    ChoiceTotals totals;
    for (auto _ : state) {
        files.setPath(smallFolder());
        settle(files);
        const Choice choice = timeChoice(
            files, [&] { files.setPath(folder); },
            [&] {
                return pattern.isEmpty() ? files.model()->rowCount() == count : !files.reading();
            });
        state.SetIterationTime(choice.wholeSeconds);
        totals.add(choice);
    }
    totals.report(state, baseline);
}

// A panel's folder and file lists, coupled as the panels couple them.
struct CoupledLists
{
    QWidget panel;
    lists::DirList folders{&panel};
    lists::FileList files{&panel};

    CoupledLists()
    {
        panel.resize(600, 400);
        folders.setGeometry(0, 0, 300, 400);
        files.setGeometry(300, 0, 300, 400);
        QObject::connect(&folders, &lists::DirList::pathChanged, &files,
                         [this](const QString& path) { files.setPath(path); });
        panel.show();
    }

    // Both lists show a folder of `count` files.
    bool filled(long long count) const
    {
        return files.model()->rowCount() == count && !files.reading() && !folders.reading();
    }
};

// How the panel comes to show the large folder.
enum class PanelOpening
{
    // Its folder list opens the folder.
    Choose,
    // It is hidden while its folder list opens the folder, then shown, as a panel switch
    // shows it: its lists read the folder once shown.
    Show,
};

// The panel's lists come to show a folder of `count` files: both read it.
void panelOpen(benchmark::State& state, long long count, PanelOpening opening)
{
    const QString& folder = filesFolder(count);
    const double baseline = baselineSeconds(folder);
    CoupledLists lists;
    ChoiceTotals totals;
    for (auto _ : state) {
        lists.folders.setPath(smallFolder());
        settle(lists.panel);
        if (opening == PanelOpening::Show) {
            lists.panel.hide();
            lists.folders.setPath(folder);
        }
        const Choice choice = timeChoice(
            lists.files,
            [&] {
                if (opening == PanelOpening::Show)
                    lists.panel.show();
                else
                    lists.folders.setPath(folder);
            },
            [&] { return lists.filled(count); });
        state.SetIterationTime(choice.wholeSeconds);
        totals.add(choice);
    }
    totals.report(state, baseline);
}

// Waits until the list shows what it read, and paints it.
void paintFilled(lists::EntryList& list)
{
    QApplication::processEvents();
    while (list.reading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    list.viewport()->repaint();
}

void fileListRefresh(benchmark::State& state)
{
    const QString& folder = filesFolder(100'000);
    const double baseline = baselineSeconds(folder);
    lists::FileList files;
    files.resize(300, 400);
    files.show();
    files.setPath(folder);
    paintFilled(files);
    double best = std::numeric_limits<double>::max();
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        files.refresh();
        paintFilled(files);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }
    bench::reportRatio(state, best, total, baseline);
}

void dirListSetPath(benchmark::State& state)
{
    const double baseline = baselineSeconds(foldersFolder());
    lists::DirList folders;
    folders.resize(300, 400);
    folders.show();
    paintFilled(folders);
    double best = std::numeric_limits<double>::max();
    double total = 0;
    for (auto _ : state) {
        folders.setPath(smallFolder());
        paintFilled(folders);
        const Clock::time_point start = Clock::now();
        folders.setPath(foldersFolder());
        paintFilled(folders);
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
        for (const long long count : {100'000LL, 1'000'000LL}) {
            const std::string files = std::to_string(count) + "_files";
            bench::registerTimedByHand("filesystem_baseline/" + files, filesystemBaseline, count);
            bench::registerTimedByHand("FileList_choose/" + files, fileListChoose, count,
                                       QString());
            bench::registerTimedByHand("Panel_choose/" + files, panelOpen, count,
                                       PanelOpening::Choose);
            bench::registerTimedByHand("Panel_show/" + files, panelOpen, count, PanelOpening::Show);
        }
        bench::registerTimedByHand("FileList_wildcards/100000_files", fileListChoose, 100'000LL,
                                   QStringLiteral("photo*1?.TXT;*rt*9*;img_??5*"));
        bench::registerTimedByHand("FileList_endings/100000_files", fileListChoose, 100'000LL,
                                   QStringLiteral("*.bmp;*.ico;*.TXT"));
        bench::registerTimedByHand("FileList_refresh/100000_files", fileListRefresh);
        bench::registerTimedByHand("DirList_setPath/20000_folders", dirListSetPath);
    });
}
