// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchdocuments.h"
#include "benchsupport.h"
#include "editor/editingbox.h"
#include "editor/editorpanel.h"
#include "editor/recovery.h"
#include "lists/lists.h"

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

// Saving a large document from the editor panel with "Save Changes", from the click to the file
// on the disk, against writing the box's bytes through QSaveFile (how the editor saved before it
// kept the file's identity), measured in the same run and on the same disk; Save Changes of an
// 8-bit document, with the memory its save takes. Also the snapshot of the text that a
// recovery copy is written from, taken on the window's thread.
namespace {

constexpr qint64 documentBytes = qint64{100} << 20;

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
    auto panel = std::make_unique<EditorPanel>(dialogs, bench::silentBeeper());
    panel->useRecoveryFolder(shared.folder.filePath(QStringLiteral("state")),
                             {std::chrono::hours(1), std::chrono::hours(1)});
    panel->show();
    panel->findChild<lists::DirList*>(QStringLiteral("Dir1"))
        ->setPath(QFileInfo(shared.path).absolutePath());
    QApplication::processEvents();
    auto* files = panel->findChild<lists::FileList*>(QStringLiteral("File1"));
    const QModelIndex index = files->model()->index(0, 0);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(index).center());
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

        const Clock::time_point start = Clock::now();
        QTest::mouseClick(saveChanges, Qt::LeftButton);
        const double seconds = secondsSince(start);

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

// Save Changes of an 8-bit document of a Western code page, whose characters are written
// back one byte each: the time from the click to the file on the disk, and the peak resident
// size the save added (peak_added_MB), per document byte too.
void editorSaveChangesEightBit(benchmark::State& state)
{
    const QString path =
        bench::documentIn(QStringLiteral("latin-1 document.txt"), [](const QString& where) {
            bench::writeDocumentOf(where, documentBytes, bench::eightBitWords);
        });
    SavingDialogs dialogs;
    std::unique_ptr<EditorPanel> panel = bench::panelWithFilePicked(dialogs, path);
    panel->useRecoveryFolder(fixture().folder.filePath(QStringLiteral("state")),
                             {std::chrono::hours(1), std::chrono::hours(1)});
    if (!bench::openPicked(*panel, dialogs, documentBytes))
        qFatal("the document was not opened: %s", qPrintable(dialogs.m_lastMessage));
    auto* box = panel->findChild<editor::EditingBox*>(QStringLiteral("Text1"));
    auto* saveChanges = panel->findChild<QPushButton*>(QStringLiteral("Command9"));
    double best = std::numeric_limits<double>::max();
    qint64 addedKilobytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typeAChangeToSave(*box, *saveChanges);
        ::sync();
        bench::resetPeakMemory();
        const qint64 before = bench::statusKilobytes("VmRSS");
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        QTest::mouseClick(saveChanges, Qt::LeftButton);
        const double seconds = secondsSince(start);

        state.PauseTiming();
        addedKilobytes = std::max(addedKilobytes, bench::statusKilobytes("VmHWM") - before);
        if (box->isModified() || !dialogs.m_lastMessage.isEmpty()) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the document was not saved: ") + dialogs.m_lastMessage));
            break;
        }
        state.ResumeTiming();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    state.counters["best_ms"] = best * 1e3;
    state.counters["peak_added_MB"] = double(addedKilobytes) / 1024.0;
    state.counters["peak_added_per_size"] = double(addedKilobytes) * 1024.0 / double(documentBytes);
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
        bench::registerTimedByHand("EditorPanel_save_changes/100MB_latin1",
                                   editorSaveChangesEightBit)
            ->Iterations(5);
        bench::registerTimedByHand("recovery_snapshot/100MB", recoverySnapshot)->Iterations(5);
    });
}
