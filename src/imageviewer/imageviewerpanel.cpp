#include "imageviewerpanel.h"

#include "platform/fonts.h"
#include "platform/twips.h"

ImageViewerPanel::ImageViewerPanel(platform::Dialogs& /*unused*/, QWidget* parent) : QGroupBox(QStringLiteral("Image Viewer"), parent)
{
    setObjectName(QStringLiteral("frmImage"));
    setGeometry(platform::twipsRect(600, 1920, 8535, 6015));
    setFont(platform::designFont(platform::msSansSerif(), 9.75, true));
}
