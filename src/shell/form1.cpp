#include "form1.h"

#include "editor/editorpanel.h"
#include "filemanager/filemanagerpanel.h"
#include "imageviewer/imageviewerpanel.h"
#include "platform/application.h"
#include "statistics/statisticspanel.h"

Form1::Form1(platform::Dialogs& dialogs, platform::Clock&, platform::Beeper& beeper,
             QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(platform::applicationTitle());
    auto* client = new QWidget(this);
    setCentralWidget(client);
    new EditorPanel(dialogs, client);
    (new StatisticsPanel(beeper, client))->hide();
    (new FileManagerPanel(dialogs, client))->hide();
    (new ImageViewerPanel(dialogs, client))->hide();
}
