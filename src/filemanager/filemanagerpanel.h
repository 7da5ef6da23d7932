#pragma once

#include <QGroupBox>

#include "platform/dialogs.h"

class FileManagerPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit FileManagerPanel(platform::Dialogs& dialogs, QWidget* parent = nullptr);
};
