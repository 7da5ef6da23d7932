#pragma once

#include <QGroupBox>

#include "platform/beep.h"

class StatisticsPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit StatisticsPanel(platform::Beeper& beeper, QWidget* parent = nullptr);
};
