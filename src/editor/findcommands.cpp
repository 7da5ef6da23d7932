// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor panel's finding: Ctrl+F asks what to find and selects the next match after
// the caret, F3 selects the next one and Shift+F3 the one before. A search of a large document
// runs off the window's thread.
#include "editor/editingbox.h"
#include "editorpanel.h"
#include "platform/beep.h"
#include "platform/controls.h"
#include "platform/longwork.h"

namespace {

// The longest selection offered as the text to find, in bytes.
constexpr qint64 longestSelectionOffered = 256;

} // namespace

// The box opens holding the selection, when it is a few words of one line, or else the text
// last asked for. Cancel, or an empty answer, finds nothing and keeps the text asked for before.
void EditorPanel::askAndFind(editor::SearchDirection direction)
{
    if (m_openWork->running())
        return;
    const QString selected = selectedSearchText();
    const QString what = m_dialogs.inputBox(tr("Find what?"), tr("Find"),
                                            selected.isEmpty() ? m_lastSearch : selected);
    if (what.isEmpty())
        return;
    m_lastSearch = what;
    find(direction);
}

// Before anything was asked for, the keys ask first.
void EditorPanel::findAgain(editor::SearchDirection direction)
{
    if (m_lastSearch.isEmpty())
        askAndFind(direction);
    else
        find(direction);
}

// Forward, the search starts at the selection's end; backward, at its start, so that the match
// already selected is passed over. A document of a window's bytes at most takes a moment and is
// searched on the window's thread; a larger one goes through the long work, which shows its
// progress box with Cancel once the search has run half a second and keeps the box and the
// commands that would change its text disabled meanwhile.
void EditorPanel::find(editor::SearchDirection direction)
{
    if (m_openWork->running())
        return;
    const qint64 from = Text1->SendScintilla(direction == editor::SearchDirection::Forward
                                                 ? QsciScintillaBase::SCI_GETSELECTIONEND
                                                 : QsciScintillaBase::SCI_GETSELECTIONSTART);
    const editor::TextSearch search(m_lastSearch);
    const quint64 version = Text1->textVersion();
    std::shared_ptr<const editor::SearchedText> text = Text1->textToSearch();
    if (Text1->length() <= editor::TextSearch::defaultWindowBytes) {
        platform::WorkControl control;
        found(search.find(*text, from, direction, control), version);
        return;
    }
    using Found = std::optional<editor::TextMatch>;
    //: The progress box of a long search; %1 is the text to find.
    const QString label = tr("Finding \"%1\"…").arg(m_lastSearch);
    m_openWork->start<Found>(
        label,
        [search, text, from, direction](platform::WorkControl& control) {
            return search.find(*text, from, direction, control);
        },
        [this, version](const Found& match, platform::JobEnd end) {
            if (end == platform::JobEnd::Completed)
                found(match, version);
        });
}

// A match in a text that has changed since (another document opened meanwhile) is dropped.
void EditorPanel::found(const std::optional<editor::TextMatch>& match, quint64 textVersion)
{
    if (!match) {
        m_beeper.beep();
        return;
    }
    if (textVersion != Text1->textVersion())
        return;
    Text1->showFound(match->start, match->end);
    platform::focusControl(Text1);
}

QString EditorPanel::selectedSearchText() const
{
    const qint64 start = Text1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const qint64 end = Text1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (start == end || end - start > longestSelectionOffered)
        return {};
    const QString text = Text1->textBetween(start, end);
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return {};
    return text;
}
