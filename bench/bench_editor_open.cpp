// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchdocuments.h"
#include "benchsupport.h"
#include "editor/documentfile.h"
#include "platform/workcontrol.h"

#include <QTemporaryDir>

// Opening a large document in the editor panel, from the click on "Open File" to the box
// painted and ready for typing, against reading the same file and decoding it to a QString,
// measured in the same run: a UTF-8 document, an 8-bit one of a Western code page (a few
// letters beyond ASCII) and an 8-bit one whose letters are all beyond ASCII. Memory: peak_MB is
// the process's peak resident size during the first open, in a process that has opened nothing
// before (later opens start from what the allocator kept of the earlier ones; so for the peak,
// run one document at a time with --benchmark_filter); growth_per_size is the most that any
// open added to the resident size, per byte of the document. Last, a file that grows while it
// is opened, past the most the box takes.
namespace {

constexpr qint64 documentBytes = qint64{100} << 20;

using bench::Clock;
using bench::secondsSince;

enum class Characters
{
    Utf8,
    Latin1,
    EveryLetterHigh
};

QString documentPath(Characters characters)
{
    switch (characters) {
    case Characters::Utf8:
        return bench::documentIn(QStringLiteral("big document.txt"), [](const QString& path) {
            bench::writeDocument(path, documentBytes);
        });
    case Characters::Latin1:
        return bench::documentIn(
            QStringLiteral("big latin-1 document.txt"), [](const QString& path) {
                bench::writeDocumentOf(path, documentBytes, bench::eightBitWords);
            });
    case Characters::EveryLetterHigh:
        return bench::documentIn(QStringLiteral("big 8-bit document.txt"), [](const QString& path) {
            bench::writeDocumentOf(path, documentBytes, bench::highEightBitWords);
        });
    }
    return {};
}

double readAndDecode(const QString& path, Characters characters)
{
    const Clock::time_point start = Clock::now();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const QString text =
        characters == Characters::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    benchmark::DoNotOptimize(text.constData());
    return secondsSince(start);
}

void readAndDecodeBaseline(benchmark::State& state, Characters characters)
{
    for (auto _ : state)
        state.SetIterationTime(readAndDecode(documentPath(characters), characters));
}

void editorOpen(benchmark::State& state, Characters characters)
{
    const QString path = documentPath(characters);
    const double baseline = bench::fastestOfFive([&] { return readAndDecode(path, characters); });
    double best = std::numeric_limits<double>::max();
    double total = 0;
    qint64 peakKilobytes = 0;
    qint64 growthKilobytes = 0;
    qint64 residentKilobytes = 0;
    qint64 beforeKilobytes = 0;
    bench::SilentDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<EditorPanel> panel = bench::panelWithFilePicked(dialogs, path);
        editor::EditingBox* box = bench::editingBox(*panel);
        QApplication::processEvents();
        bench::resetPeakMemory();
        const qint64 before = bench::statusKilobytes("VmRSS");
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        const bool opened = bench::openPicked(*panel, dialogs, documentBytes);
        box->viewport()->repaint();
        const double seconds = secondsSince(start);

        state.PauseTiming();
        const qint64 peak = bench::statusKilobytes("VmHWM");
        if (residentKilobytes == 0) {
            residentKilobytes = bench::statusKilobytes("VmRSS");
            beforeKilobytes = before;
        }
        if (peakKilobytes == 0)
            peakKilobytes = peak;
        growthKilobytes = std::max(growthKilobytes, peak - before);
        if (!opened)
            state.SkipWithError(qPrintable(QStringLiteral("the document was not opened whole: ") +
                                           dialogs.m_lastMessage));
        panel.reset();
        state.ResumeTiming();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }
    const double megabytes = double(documentBytes) / double(1 << 20);
    bench::reportRatio(state, best, total, baseline);
    state.counters["peak_MB"] = double(peakKilobytes) / 1024.0;
    state.counters["peak_per_size"] = double(peakKilobytes) / 1024.0 / megabytes;
    state.counters["before_MB"] = double(beforeKilobytes) / 1024.0;
    state.counters["after_MB"] = double(residentKilobytes) / 1024.0;
    state.counters["growth_per_size"] = double(growthKilobytes) / 1024.0 / megabytes;
}

// A file that grows while it is opened, by 16 MB of log lines for each MB read, from 64 MB to
// just past the most the box takes (editor::maximumDocumentBytes): the open stops at that
// limit. Counters:
// the most the open added to the process's resident size, in MB and over the limit (goal: at
// most 1.2).
void editorOpenGrowing(benchmark::State& state)
{
    constexpr qint64 limit = editor::maximumDocumentBytes;
    const QString path = bench::documentIn(QStringLiteral("growing.log"), [](const QString&) {});
    // Lines as a program's log has them, of about 80 bytes.
    const QByteArray line =
        "2026-12-26 06:40:00 fiveinone[1234]: a line of the log, written as it goes\n";
    const QByteArray growth = line.repeated((16 << 20) / line.size());
    bench::SilentDialogs dialogs;
    qint64 addedKilobytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::writeDocument(path, qint64{64} << 20);
        std::unique_ptr<EditorPanel> panel = bench::panelWithFilePicked(dialogs, path);
        panel->setOpenPacer([&path, &growth](const platform::WorkControl&) {
            QFile file(path);
            if (file.size() <= limit + (qint64{8} << 20) && file.open(QIODevice::Append))
                file.write(growth);
        });
        QApplication::processEvents();
        bench::resetPeakMemory();
        const qint64 before = bench::statusKilobytes("VmRSS");
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        const bool opened = bench::openPicked(*panel, dialogs, 0);
        const double seconds = secondsSince(start);

        state.PauseTiming();
        addedKilobytes = std::max(addedKilobytes, bench::statusKilobytes("VmHWM") - before);
        if (opened || dialogs.m_lastMessage.isEmpty())
            state.SkipWithError("the growing file was not refused at the limit");
        panel.reset();
        QFile::remove(path);
        state.ResumeTiming();
        state.SetIterationTime(seconds);
    }
    state.counters["peak_added_MB"] = double(addedKilobytes) / 1024.0;
    state.counters["peak_over_limit"] = double(addedKilobytes) * 1024.0 / double(limit);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, [] {
        const std::pair<const char*, Characters> documents[] = {
            {"utf8", Characters::Utf8},
            {"latin1", Characters::Latin1},
            {"8bit_every_letter_high", Characters::EveryLetterHigh}};
        // Each panel's open runs before its baseline, so that its peak memory is not that of
        // the baseline.
        for (const auto& [name, characters] : documents) {
            bench::registerTimedByHand(std::string("EditorPanel_open/100MB_") + name, editorOpen,
                                       characters)
                ->Iterations(5);
            bench::registerTimedByHand(std::string("read_and_decode_to_QString/100MB_") + name,
                                       readAndDecodeBaseline, characters);
        }
        bench::registerTimedByHand("EditorPanel_open/growing_past_the_limit", editorOpenGrowing)
            ->Iterations(1);
    });
}
