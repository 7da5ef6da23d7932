// SPDX-License-Identifier: GPL-3.0-or-later
// Documents of one long line in the editor panel: 1, 16 and 64 MB of words on a single line
// against the same bytes broken into lines of about 80 (each line end takes a blank's place),
// measured in the same run. Each run opens the document through "Open File" and paints the
// box, goes to the end with Ctrl+End, types a key and goes back to the start with Ctrl+Home,
// painting after each. Counters: the times of the two shapes and their ratio (goal: at most
// 3), and the process's peak resident size.

#include "benchdocuments.h"
#include "benchsupport.h"

namespace {

using bench::Clock;
using bench::secondsSince;

QString documentPath(qint64 size, bool oneLine)
{
    return bench::documentIn(
        QStringLiteral("%1 %2.txt")
            .arg(size)
            .arg(oneLine ? QStringLiteral("one") : QStringLiteral("short")),
        [size, oneLine](const QString& path) { bench::writeWords(path, size, oneLine ? 0 : 80); });
}

void key(editor::EditingBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(&box, key, modifiers);
    box.viewport()->repaint();
}

// Seconds to open the document and paint it, go to its end, type there and go back.
double openAndMove(qint64 size, bool oneLine)
{
    bench::SilentDialogs dialogs;
    const QString& path = documentPath(size, oneLine);
    std::unique_ptr<EditorPanel> panel = bench::panelWithFilePicked(dialogs, path);
    editor::EditingBox& box = *bench::editingBox(*panel);
    QApplication::processEvents();
    const Clock::time_point start = Clock::now();
    if (!bench::openPicked(*panel, dialogs, size))
        qFatal("the document was not opened: %s", qPrintable(dialogs.m_lastMessage));
    box.viewport()->repaint();
    box.setFocus();
    key(box, Qt::Key_End, Qt::ControlModifier);
    key(box, Qt::Key_X);
    key(box, Qt::Key_Home, Qt::ControlModifier);
    return secondsSince(start);
}

void longLine(benchmark::State& state, qint64 size)
{
    bench::resetPeakMemory();
    const double shortLines = bench::fastestOfFive([size] { return openAndMove(size, false); });
    double best = std::numeric_limits<double>::max();
    double total = 0;
    for (auto _ : state) {
        const double seconds = openAndMove(size, true);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        total += seconds;
    }
    bench::reportRatio(state, best, total, shortLines);
    state.counters["peak_MB"] = double(bench::statusKilobytes("VmHWM")) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, [] {
        for (const int megabytes : {1, 16, 64}) {
            const std::string label =
                "one_line_against_short_lines/" + std::to_string(megabytes) + "MB";
            bench::registerTimedByHand(label, longLine, qint64{megabytes} << 20)->Iterations(3);
        }
    });
}
