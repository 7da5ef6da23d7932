// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor panel's keys: the desktop's keys for the document commands, for finding text
// and for zooming the editing box's view, and the document's state that the window's title
// and "Save Changes" follow.
#include "editor/editingbox.h"
#include "editorpanel.h"
#include "platform/controls.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

QKeySequence key(QKeyCombination combination)
{
    return QKeySequence(combination);
}

} // namespace

// Each key belongs to the panel's window and acts wherever the keyboard is in it, but only
// while the panel is shown: with another panel in view, the document is out of sight and the
// keys do nothing. The commands run through their buttons, so that a key does nothing while
// its button is disabled (an open running).
void EditorPanel::createKeys()
{
    using editor::SearchDirection;
    using platform::standardKeys;
    const auto addKey = [this](const char* name, const QList<QKeySequence>& keys,
                               const std::function<void()>& command) {
        auto* shortcut = new QShortcut(this);
        shortcut->setObjectName(QLatin1String(name));
        shortcut->setKeys(keys);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    addKey("saveKey", standardKeys(QKeySequence::Save, {key(Qt::CTRL | Qt::Key_S)}),
           [this] { saveByKey(); });
    addKey("openKey", standardKeys(QKeySequence::Open, {key(Qt::CTRL | Qt::Key_O)}),
           [this] { Command2->click(); });
    addKey("newKey", standardKeys(QKeySequence::New, {key(Qt::CTRL | Qt::Key_N)}),
           [this] { Command3->click(); });
    addKey("findKey", standardKeys(QKeySequence::Find, {key(Qt::CTRL | Qt::Key_F)}),
           [this] { askAndFind(SearchDirection::Forward); });
    addKey("findNextKey", standardKeys(QKeySequence::FindNext, {key(Qt::Key_F3)}),
           [this] { findAgain(SearchDirection::Forward); });
    addKey("findPreviousKey",
           standardKeys(QKeySequence::FindPrevious, {key(Qt::SHIFT | Qt::Key_F3)}),
           [this] { findAgain(SearchDirection::Backward); });
    // The zoom is the view's own: the look of the text, its size as the formatting commands
    // set it, and the document stay as they are.
    addKey("zoomInKey",
           standardKeys(QKeySequence::ZoomIn,
                        {key(Qt::CTRL | Qt::Key_Plus), key(Qt::CTRL | Qt::Key_Equal)}),
           [this] { Text1->zoomIn(); });
    addKey("zoomOutKey", standardKeys(QKeySequence::ZoomOut, {key(Qt::CTRL | Qt::Key_Minus)}),
           [this] { Text1->zoomOut(); });
    addKey("zoomBackKey", {key(Qt::CTRL | Qt::Key_0)}, [this] { Text1->zoomTo(0); });
}

// An opened document is saved over its file. A new one gets the saving row, its name box
// ready to be typed over, or, once the row is shown and a name typed into it, is saved there.
void EditorPanel::saveByKey()
{
    if (!m_document.filePath().isEmpty()) {
        Command9->click();
        return;
    }
    const QString name = Text2->text();
    if (!Command5->isHidden() && !name.isEmpty() && name != fileNamePlaceholder()) {
        Command5->click();
        return;
    }
    if (!Command4->isEnabled())
        return;
    Command4->click();
    platform::focusControl(Text2);
    Text2->selectAll();
}

void EditorPanel::tellDocumentState()
{
    const QString path = m_document.filePath();
    const bool unsaved = hasUnsavedChanges();
    offerSaveChanges();
    if (path == m_toldPath && unsaved == m_toldUnsaved)
        return;
    m_toldPath = path;
    m_toldUnsaved = unsaved;
    emit documentChanged(path, unsaved);
}
