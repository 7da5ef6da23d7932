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
// file's bytes in memory. Three words, each typed in capitals: "zebrafinch", whose z is nowhere
// else in the text; "unbroken", each of whose letters is in every line, though not its sieve
// "unbro" (TextSearch::sieve); and "süß", which has no sieve, so that every window of the text
// is decoded and matched.
namespace {

constexpr qint64 documentBytes = qint64{100} << 20;
const QByteArray rareLetters = "zebrafinch";
const QByteArray commonLetters = "unbroken";
const QByteArray noSieve = "s\xc3\xbc\xc3\x9f";

// The word in capitals, letter by letter: ß has no capital of one letter, and stays.
QString capitals(const QByteArray& word)
{
    QString text = QString::fromUtf8(word);
    for (QChar& character : text)
        character = character.toUpper();
    return text;
}

using bench::Clock;
using bench::secondsSince;

QString documentPath()
{
    return bench::documentIn(QStringLiteral("find in me.txt"), [](const QString& path) {
        bench::writeDocument(path, documentBytes);
        QFile file(path);
        if (!file.open(QIODevice::Append) ||
            file.write(" " + rareLetters + " " + commonLetters + " " + noSieve + "\r\n") < 0)
            qFatal("can't write %s", qPrintable(path));
    });
}

double grepSeconds(const QByteArray& word, const QStringList& options)
{
    return bench::fastestOfFive([&word, &options] {
        QProcess grep;
        const Clock::time_point start = Clock::now();
        grep.start(QStringLiteral("grep"),
                   options + QStringList{QString::fromUtf8(word), documentPath()});
        if (!grep.waitForFinished(60000) || grep.readAllStandardOutput().trimmed() != "1")
            qFatal("grep did not count the word once");
        return secondsSince(start);
    });
}

// The iterations' times, reported against grep's once the iterations are done.
struct Times
{
    double best = std::numeric_limits<double>::max();
    double total = 0;

    void add(benchmark::State& state, double seconds)
    {
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }

    void reportAgainstGrep(benchmark::State& state, const QByteArray& word) const
    {
        const double grepCount = grepSeconds(word, {QStringLiteral("-c")});
        bench::reportRatio(state, best, total, grepCount);
        const double grepIgnoringCase = grepSeconds(word, {QStringLiteral("-ci")});
        state.counters["grep_ci_ms"] = grepIgnoringCase * 1e3;
        state.counters["ratio_best_to_grep_ci"] = best / grepIgnoringCase;
    }
};

// Ctrl+F from the document's start, the word typed in capitals; the search runs off the
// window's thread. Before each, a letter typed in the middle of the text leaves the box's gap
// there, as an edit does, for the search to close on the window's thread.
void editorFind(benchmark::State& state, const QByteArray& word)
{
    bench::SilentDialogs dialogs;
    dialogs.m_inputAnswer = capitals(word);
    std::unique_ptr<EditorPanel> panel = bench::panelWithFilePicked(dialogs, documentPath());
    if (!bench::openPicked(*panel, dialogs, documentBytes))
        qFatal("the document was not opened: %s", qPrintable(dialogs.m_lastMessage));
    QApplication::setActiveWindow(panel.get());
    editor::EditingBox* box = bench::editingBox(*panel);
    qint64 end = box->bytes().lastIndexOf(word) + word.size();
    Times times;
    double longestHeld = 0;
    for (auto _ : state) {
        box->setFocus();
        box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(end / 2));
        QTest::keyClick(box, Qt::Key_X);
        ++end;
        box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
        const Clock::time_point start = Clock::now();
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
        longestHeld = std::max(longestHeld, secondsSince(start));
        while (panel->openWork().running())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = secondsSince(start);
        if (box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND) != end) {
            state.SkipWithError("the word was not selected");
            break;
        }
        times.add(state, seconds);
    }
    times.reportAgainstGrep(state, word);
    state.counters["window_thread_held_ms"] = longestHeld * 1e3;
}

void searchAlone(benchmark::State& state, const QByteArray& word)
{
    QFile file(documentPath());
    if (!file.open(QIODevice::ReadOnly))
        qFatal("can't read the document");
    const QByteArray bytes = file.readAll();
    editor::SearchedText text;
    text.pieces.push_back(bytes);
    const editor::TextSearch search(capitals(word));
    Times times;
    for (auto _ : state) {
        platform::WorkControl control;
        const Clock::time_point start = Clock::now();
        const std::optional<editor::TextMatch> match =
            search.find(text, 0, editor::SearchDirection::Forward, control);
        const double seconds = secondsSince(start);
        if (!match || match->end != bytes.lastIndexOf(word) + word.size()) {
            state.SkipWithError("the word was not found");
            break;
        }
        times.add(state, seconds);
    }
    times.reportAgainstGrep(state, word);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, [] {
        documentPath();
        for (const QByteArray& word : {rareLetters, commonLetters, noSieve}) {
            const std::string name = "100MB_word_at_the_end/" + word.toStdString();
            bench::registerTimedByHand("EditorPanel_find/" + name, editorFind, word)->Iterations(5);
            bench::registerTimedByHand("TextSearch/" + name, searchAlone, word)->Iterations(5);
        }
    });
}
