#include "statisticspanel.h"

#include "platform/fonts.h"
#include "platform/twips.h"

StatisticsPanel::StatisticsPanel(platform::Beeper& /*unused*/, QWidget* parent) : QGroupBox(QStringLiteral("Statistics"), parent)
{
    setObjectName(QStringLiteral("Frame4"));
    setGeometry(platform::twipsRect(720, 1920, 8175, 5655));
    setFont(platform::designFont(platform::msSansSerif(), 9.75, true));
}
