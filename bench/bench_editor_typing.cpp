// SPDX-License-Identifier: GPL-3.0-or-later
// Typing at the end of a document in the editor panel: a 1 KB, a 10 MB and a 100 MB document
// opened through "Open File", the caret sent to the end with Ctrl+End, then one key at a time,
// each followed by the box's repaint. Each size runs with no screen reader and with one: a
// listener in place of the platform's screen reader bridge that, as a screen reader does,
// asks for the caret and the line around it at each event of the box. Counters: the median per-key
// time, the first key after the open, Ctrl+End, and the ratio of the median to that of the 1 KB
// document measured the same way in the same run (goal: at most 10 ms at 100 MB, and at most 2
// times 1 KB).

#include "benchdocuments.h"
#include "benchsupport.h"
#include "editor/editingboxaccessible.h"

#include <QAccessible>
#include <vector>

namespace {

using bench::Clock;
using bench::secondsSince;

constexpr int keysPerRun = 60;

QString documentPath(qint64 size)
{
    return bench::documentIn(QStringLiteral("document %1.txt").arg(size),
                             [size](const QString& path) { bench::writeDocument(path, size); });
}

// What a screen reader asks on each event of the box: the caret and the line around it.
void readLikeAScreenReader(QAccessibleEvent* event)
{
    QAccessibleInterface* node = event->accessibleInterface();
    if (node == nullptr)
        return;
    if (QAccessibleTextInterface* text = node->textInterface()) {
        const int caret = text->cursorPosition();
        int start = 0;
        int end = 0;
        benchmark::DoNotOptimize(
            text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end));
        benchmark::DoNotOptimize(text->characterCount());
    }
}

struct Typing
{
    double ctrlEnd = 0;
    double firstKey = 0;
    std::vector<double> keys;

    double median() const { return bench::median(keys); }
};

double timeKey(editor::EditingBox& box, int key, Qt::KeyboardModifiers modifiers = {})
{
    const Clock::time_point start = Clock::now();
    QTest::keyClick(&box, static_cast<Qt::Key>(key), modifiers);
    box.viewport()->repaint();
    return secondsSince(start);
}

// Opens the document, goes to its end and types `keys` letters there.
Typing typeAtTheEnd(qint64 size, int keys)
{
    bench::SilentDialogs dialogs;
    std::unique_ptr<EditorPanel> panel = bench::panelWithFilePicked(dialogs, documentPath(size));
    if (!bench::openPicked(*panel, dialogs, size))
        qFatal("the document was not opened: %s", qPrintable(dialogs.m_lastMessage));
    editor::EditingBox& box = *bench::editingBox(*panel);
    box.setFocus();
    QApplication::processEvents();
    box.viewport()->repaint();

    Typing typing;
    typing.ctrlEnd = timeKey(box, Qt::Key_End, Qt::ControlModifier);
    typing.firstKey = timeKey(box, Qt::Key_A);
    for (int key = 0; key < keys; ++key) {
        typing.keys.push_back(timeKey(box, Qt::Key_A + key % 26));
    }
    if (box.bytes().size() != size + keys + 1)
        qFatal("the keys were not typed");
    return typing;
}

void typing(benchmark::State& state, qint64 size, bool screenReader)
{
    if (screenReader)
        editor::EditingBoxAccessible::setListener(readLikeAScreenReader);
    const double reference = typeAtTheEnd(1 << 10, keysPerRun).median();
    Typing measured;
    for (auto _ : state) {
        measured = typeAtTheEnd(size, keysPerRun);
        state.SetIterationTime(measured.median());
    }
    editor::EditingBoxAccessible::setListener(nullptr);
    state.counters["key_ms"] = measured.median() * 1e3;
    state.counters["first_key_ms"] = measured.firstKey * 1e3;
    state.counters["ctrl_end_ms"] = measured.ctrlEnd * 1e3;
    state.counters["key_1KB_ms"] = reference * 1e3;
    state.counters["ratio_to_1KB"] = measured.median() / reference;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, [] {
        const std::pair<const char*, qint64> sizes[] = {
            {"1KB", qint64{1} << 10}, {"10MB", qint64{10} << 20}, {"100MB", qint64{100} << 20}};
        for (const bool screenReader : {false, true}) {
            for (const auto& [name, size] : sizes) {
                const std::string label = std::string("typing_at_the_end/") + name +
                                          (screenReader ? "/screen_reader" : "/no_screen_reader");
                bench::registerTimedByHand(label, typing, size, screenReader)->Iterations(1);
            }
        }
    });
}
