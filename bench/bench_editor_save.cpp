// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchdocuments.h"
#include "benchsupport.h"
#include "editor/documentfile.h"
#include "editor/editingbox.h"
#include "editor/editorpanel.h"
#include "editor/recovery.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Saving large documents from the editor panel with "Save Changes", from the click until the
// file is on the disk and the panel has taken the save's end:
// - a 100 MB document against writing the box's bytes through QSaveFile (how the editor saved
//   before it kept the file's identity), measured in the same run and on the same disk;
// - UTF-8 documents and 8-bit ones of a Western code page (written back one byte a character)
//   of 100 MB and of about 1 GiB, as much as the box takes, and 64 MB on one line (which the
//   box cuts by soft line ends, left out of the file): the time (best_ms), the peak
//   resident size while saving against the resident size just before (peak_ratio, to stay
//   within 1.1; peak_added_MB), and the longest time the window's thread was held meanwhile
//   (longest_still_ms: a clock label on it would stand still that long; the real-window open
//   test allows 1.35 s). For exact peaks run one document at a time, with --benchmark_filter.
// Also the snapshot of the text that a recovery copy is written from, taken on the window's
// thread.
namespace {

constexpr qint64 documentBytes = qint64{100} << 20;
// About a gibibyte, with room left in the box for the characters typed and the line end.
constexpr qint64 largeUtf8Bytes = editor::maximumDocumentBytes - (qint64{1} << 20);
// An 8-bit file takes more in the box than on the disk: a few letters of each line take two
// bytes there.
constexpr qint64 largeEightBitBytes = qint64{940} << 20;

using bench::Clock;
using bench::secondsSince;

QByteArray documentText()
{
    QByteArray line = "The quick brown fox jumps \xc3\xbc"
                      "ber den faulen Hund, \xe2\x82\xac"
                      "5 caf\xc3\xa9\r\n";
    return line.repeated(documentBytes / line.size());
}

struct Fixture
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("big document.txt"));
    QByteArray text = documentText();
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

double writeThroughSaveFile(const QString& path, const QByteArray& text)
{
    const Clock::time_point start = Clock::now();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() ||
        file.write("\r\n", 2) != 2 || !file.commit())
        qFatal("can't write %s", qPrintable(path));
    return secondsSince(start);
}

// The benchmarks' dialogs, keeping the text of the questions too.
class SavingDialogs final : public bench::SilentDialogs
{
public:
    // Yes: the file written the old way in between is the document's own text.
    platform::QuestionAnswer question(const QString& text, platform::QuestionAnswer) override
    {
        m_lastMessage = text;
        return platform::QuestionAnswer::Yes;
    }
    platform::SaveAnswer saveQuestion(const QString& text) override
    {
        m_lastMessage = text;
        return platform::SaveAnswer::Cancel;
    }
};

// The panel with the document opened and "Save Changes" shown.
std::unique_ptr<EditorPanel> panelWithDocumentOpen(SavingDialogs& dialogs)
{
    Fixture& shared = fixture();
    writeThroughSaveFile(shared.path, shared.text);
    std::unique_ptr<EditorPanel> panel = bench::panelWithFilePicked(dialogs, shared.path);
    panel->useRecoveryFolder(shared.folder.filePath(QStringLiteral("state")),
                             {std::chrono::hours(1), std::chrono::hours(1)});
    // The open runs off the window's thread: the panel is ready once the box holds the file.
    if (!bench::openPicked(*panel, dialogs, shared.text.size() + 2))
        qFatal("the document was not opened: %s", qPrintable(dialogs.m_lastMessage));
    return panel;
}

// A character typed at the end, with "Save Changes" shown for it.
void typeAChangeToSave(editor::EditingBox& box, QPushButton& saveChanges)
{
    box.setFocus();
    box.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClick(&box, Qt::Key_X);
    saveChanges.show();
    QApplication::processEvents();
}

struct WatchedSave
{
    double seconds = 0;
    double longestStillSeconds = 0;
};

// Clicks "Save Changes" and runs the window's event loop until the save has ended (a large
// one runs off the window's thread), watching how long the thread is held at a time.
WatchedSave saveChangesWatched(EditorPanel& panel, QPushButton& saveChanges)
{
    bench::StillnessWatch watch;
    watch.start();
    const Clock::time_point start = Clock::now();
    QTest::mouseClick(&saveChanges, Qt::LeftButton);
    while (panel.openWork().running())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = secondsSince(start);
    return {seconds, watch.longestSeconds()};
}

// Each iteration types a character at the end and saves it twice: with "Save Changes", and the
// way the editor saved before, the box's bytes through QSaveFile, one after the other in turns,
// on the same panel, each after the disk has written out what was waiting, so that neither pays
// for the other's writing.
void editorSaveChanges(benchmark::State& state)
{
    Fixture& shared = fixture();
    SavingDialogs dialogs;
    const std::unique_ptr<EditorPanel> panel = panelWithDocumentOpen(dialogs);
    auto* box = panel->findChild<editor::EditingBox*>(QStringLiteral("Text1"));
    auto* saveChanges = panel->findChild<QPushButton*>(QStringLiteral("Command9"));
    const auto saveTheOldWay = [box, &shared] {
        ::sync();
        const Clock::time_point start = Clock::now();
        const QByteArrayView text = box->bytes();
        QSaveFile file(shared.path);
        const bool written = file.open(QIODevice::WriteOnly) &&
                             file.write(text.data(), text.size()) == text.size() &&
                             file.write("\r\n", 2) == 2 && file.commit();
        return written ? secondsSince(start) : -1.0;
    };
    double best = std::numeric_limits<double>::max();
    double total = 0;
    double baselineBest = std::numeric_limits<double>::max();
    double baselineTotal = 0;
    bool baselineFirst = false;
    for (auto _ : state) {
        state.PauseTiming();
        typeAChangeToSave(*box, *saveChanges);
        const double baselineSeconds = baselineFirst ? saveTheOldWay() : 0;
        ::sync();
        state.ResumeTiming();

        const double seconds = saveChangesWatched(*panel, *saveChanges).seconds;

        state.PauseTiming();
        const bool saved =
            !box->isModified() && QFileInfo(shared.path).size() == box->bytes().size() + 2;
        const double baseline = baselineFirst ? baselineSeconds : saveTheOldWay();
        if (!saved || baseline < 0) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the document was not saved: ") + dialogs.m_lastMessage));
            break;
        }
        baselineFirst = !baselineFirst;
        baselineBest = std::min(baselineBest, baseline);
        baselineTotal += baseline;
        state.ResumeTiming();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }
    bench::reportRatio(state, best, total, baselineBest);
    // The disk's pace wanders from one save to the next; the means are compared as well.
    state.counters["baseline_mean_ms"] = baselineTotal / double(state.iterations()) * 1e3;
    state.counters["ratio_of_means"] = total / baselineTotal;
}

enum class Characters
{
    Utf8,
    Latin1,
    // UTF-8 words on a single line, which the box shows cut by soft line ends.
    OneLine
};

QString watchedDocument(Characters characters, qint64 bytes)
{
    const QString name = QStringLiteral("%1 %2.txt").arg(int(characters)).arg(bytes);
    return bench::documentIn(name, [characters, bytes](const QString& path) {
        switch (characters) {
        case Characters::Utf8:
            bench::writeDocument(path, bytes);
            break;
        case Characters::Latin1:
            bench::writeDocumentOf(path, bytes, bench::eightBitWords);
            break;
        case Characters::OneLine:
            bench::writeWords(path, bytes, 0);
            break;
        }
    });
}

// Save Changes of a document of `bytes` bytes on the disk: the time from the click until the
// save has ended, the peak resident size the save reached against the size before it, and the
// longest the window's thread was held.
void editorSaveChangesWatched(benchmark::State& state, Characters characters, qint64 bytes)
{
    const QString path = watchedDocument(characters, bytes);
    SavingDialogs dialogs;
    std::unique_ptr<EditorPanel> panel = bench::panelWithFilePicked(dialogs, path);
    panel->useRecoveryFolder(fixture().folder.filePath(QStringLiteral("state")),
                             {std::chrono::hours(1), std::chrono::hours(1)});
    if (!bench::openPicked(*panel, dialogs, bytes)) {
        state.SkipWithError(
            qPrintable(QStringLiteral("the document was not opened: ") + dialogs.m_lastMessage));
        return;
    }
    auto* box = panel->findChild<editor::EditingBox*>(QStringLiteral("Text1"));
    auto* saveChanges = panel->findChild<QPushButton*>(QStringLiteral("Command9"));
    const qint64 held = box->length();
    double best = std::numeric_limits<double>::max();
    double longestStill = 0;
    double peakRatio = 0;
    qint64 addedKilobytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typeAChangeToSave(*box, *saveChanges);
        ::sync();
        bench::resetPeakMemory();
        const qint64 before = bench::statusKilobytes("VmRSS");
        state.ResumeTiming();

        const WatchedSave save = saveChangesWatched(*panel, *saveChanges);

        state.PauseTiming();
        const qint64 peak = bench::statusKilobytes("VmHWM");
        if (box->isModified() || !dialogs.m_lastMessage.isEmpty()) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the document was not saved: ") + dialogs.m_lastMessage));
            break;
        }
        addedKilobytes = std::max(addedKilobytes, peak - before);
        peakRatio = std::max(peakRatio, double(peak) / double(before));
        longestStill = std::max(longestStill, save.longestStillSeconds);
        state.ResumeTiming();
        state.SetIterationTime(save.seconds);
        best = std::min(best, save.seconds);
    }
    state.counters["held_MB"] = double(held) / double(1 << 20);
    state.counters["best_ms"] = best * 1e3;
    state.counters["peak_ratio"] = peakRatio;
    state.counters["peak_added_MB"] = double(addedKilobytes) / 1024.0;
    state.counters["longest_still_ms"] = longestStill * 1e3;
}

void recoverySnapshot(benchmark::State& state)
{
    SavingDialogs dialogs;
    const std::unique_ptr<EditorPanel> panel = panelWithDocumentOpen(dialogs);
    auto* box = panel->findChild<editor::EditingBox*>(QStringLiteral("Text1"));
    // As the panel takes them: the first one into new memory, the next ones into the same.
    QByteArray snapshot;
    double first = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        editor::takeSnapshot(*box, snapshot);
        benchmark::DoNotOptimize(snapshot.constData());
        const double seconds = secondsSince(start);
        if (first == 0)
            first = seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["first_ms"] = first * 1e3;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, [] {
        fixture();
        bench::registerTimedByHand("EditorPanel_save_changes/100MB", editorSaveChanges)
            ->Iterations(10);
        const struct
        {
            const char* name;
            Characters characters;
            qint64 bytes;
            int iterations;
        } watched[] = {
            {"100MB", Characters::Utf8, documentBytes, 5},
            {"100MB_latin1", Characters::Latin1, documentBytes, 5},
            {"1GiB", Characters::Utf8, largeUtf8Bytes, 3},
            {"1GiB_latin1", Characters::Latin1, largeEightBitBytes, 3},
            {"64MB_one_line", Characters::OneLine, qint64{64} << 20, 3},
        };
        for (const auto& save : watched) {
            bench::registerTimedByHand(std::string("EditorPanel_save_changes_watched/") + save.name,
                                       editorSaveChangesWatched, save.characters, save.bytes)
                ->Iterations(save.iterations);
        }
        bench::registerTimedByHand("recovery_snapshot/100MB", recoverySnapshot)->Iterations(5);
    });
}
