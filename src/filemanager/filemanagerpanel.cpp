#include "filemanagerpanel.h"

#include "platform/fonts.h"
#include "platform/twips.h"

FileManagerPanel::FileManagerPanel(platform::Dialogs& /*unused*/, QWidget* parent) : QGroupBox(QStringLiteral("Windows Explorer Options"), parent)
{
    setObjectName(QStringLiteral("Frame5"));
    setGeometry(platform::twipsRect(120, 1440, 11535, 6495));
    setFont(platform::designFont(platform::msSansSerif(), 9.75, true));
}
