#pragma once

#include <QGroupBox>

#include "platform/dialogs.h"

class ImageViewerPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit ImageViewerPanel(platform::Dialogs& dialogs, QWidget* parent = nullptr);
};
