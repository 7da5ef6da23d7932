// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchdocuments.h"
#include "benchsupport.h"
#include "editor/editingbox.h"
#include "editor/editorpanel.h"
#include "editor/textsearch.h"
#include "platform/longwork.h"
#include "platform/workcontrol.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

// Finding a word at the very end of a 100 MB document, against `grep -c` (and `grep -ci`, which
// matches letters of either case, as the editor does) on the same file, measured in the same
// run on a warm cache: the whole Ctrl+F in the editor panel, from the key to the match
// selected, with how long the key held the window's thread; and the search alone, over the
// file's bytes in memory.
namespace {

constexpr qint64 documentBytes = qint64{100} << 20;
const QByteArray word = "zebrafinch";

using bench::Clock;
using bench::secondsSince;

QString documentPath()
{
    return bench::documentIn(QStringLiteral("find in me.txt"), [](const QString& path) {
        bench::writeDocument(path, documentBytes);
        QFile file(path);
        if (!file.open(QIODevice::Append) || file.write(" " + word + "\r\n") < 0)
            qFatal("can't write %s", qPrintable(path));
    });
}

double grepSeconds(const QStringList& options)
{
    return bench::fastestOfFive([&options] {
        QProcess grep;
        const Clock::time_point start = Clock::now();
        grep.start(QStringLiteral("grep"),
                   options + QStringList{QString::fromLatin1(word), documentPath()});
        if (!grep.waitForFinished(60000) || grep.readAllStandardOutput().trimmed() != "1")
            qFatal("grep did not count the word once");
        return secondsSince(start);
    });
}

void reportAgainstGrep(benchmark::State& state, double best, double total)
{
    const double grepCount = grepSeconds({QStringLiteral("-c")});
    bench::reportRatio(state, best, total, grepCount);
    const double grepIgnoringCase = grepSeconds({QStringLiteral("-ci")});
    state.counters["grep_ci_ms"] = grepIgnoringCase * 1e3;
    state.counters["ratio_best_to_grep_ci"] = best / grepIgnoringCase;
}

class FindingDialogs final : public bench::SilentDialogs
{
public:
    FindingDialogs() { m_inputAnswer = QString::fromLatin1(word).toUpper(); }
};

// Ctrl+F from the document's start; the search runs off the window's thread.
void editorFind(benchmark::State& state)
{
    FindingDialogs dialogs;
    std::unique_ptr<EditorPanel> panel = bench::panelWithFilePicked(dialogs, documentPath());
    if (!bench::openPicked(*panel, dialogs, documentBytes))
        qFatal("the document was not opened: %s", qPrintable(dialogs.m_lastMessage));
    QApplication::setActiveWindow(panel.get());
    editor::EditingBox* box = bench::editingBox(*panel);
    const qint64 length = box->bytes().size();
    double best = std::numeric_limits<double>::max();
    double total = 0;
    double longestHeld = 0;
    for (auto _ : state) {
        box->setFocus();
        box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
        const Clock::time_point start = Clock::now();
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
        longestHeld = std::max(longestHeld, secondsSince(start));
        while (panel->openWork().running())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = secondsSince(start);
        if (box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND) != length - 2) {
            state.SkipWithError("the word was not selected");
            break;
        }
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }
    reportAgainstGrep(state, best, total);
    state.counters["window_thread_held_ms"] = longestHeld * 1e3;
}

void searchAlone(benchmark::State& state)
{
    QFile file(documentPath());
    if (!file.open(QIODevice::ReadOnly))
        qFatal("can't read the document");
    const QByteArray bytes = file.readAll();
    editor::SearchedText text;
    text.pieces.push_back(bytes);
    const editor::TextSearch search(QString::fromLatin1(word).toUpper());
    double best = std::numeric_limits<double>::max();
    double total = 0;
    for (auto _ : state) {
        platform::WorkControl control;
        const Clock::time_point start = Clock::now();
        const std::optional<editor::TextMatch> match =
            search.find(text, 0, editor::SearchDirection::Forward, control);
        const double seconds = secondsSince(start);
        if (!match || match->end != bytes.size() - 2) {
            state.SkipWithError("the word was not found");
            break;
        }
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }
    reportAgainstGrep(state, best, total);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, [] {
        documentPath();
        bench::registerTimedByHand("EditorPanel_find/100MB_word_at_the_end", editorFind)
            ->Iterations(5);
        bench::registerTimedByHand("TextSearch/100MB_word_at_the_end", searchAlone)
            ->Iterations(5);
    });
}
