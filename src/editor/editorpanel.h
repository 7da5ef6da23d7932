#pragma once

#include <QGroupBox>

#include "platform/dialogs.h"

class EditorPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit EditorPanel(platform::Dialogs& dialogs, QWidget* parent = nullptr);

    // Start-up: the document path box takes the open folder followed by a separator, which its
    // own change handling turns into the browser's selection.
    void fillDocumentPath();

    // Switching panels hides "Save Changes".
    void hideSaveChanges();
};
