#include "editorpanel.h"

#include "platform/fonts.h"
#include "platform/twips.h"

EditorPanel::EditorPanel(platform::Dialogs& /*unused*/, QWidget* parent) : QGroupBox(QStringLiteral("Text Editor"), parent)
{
    setObjectName(QStringLiteral("Frame2"));
    setGeometry(platform::twipsRect(120, 1680, 11775, 6135));
    setFont(platform::designFont(platform::msSansSerif(), 9.75, true));
}

void EditorPanel::fillDocumentPath() {}

void EditorPanel::hideSaveChanges() {}
