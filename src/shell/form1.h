#pragma once

#include <QMainWindow>

namespace platform {
class Beeper;
class Clock;
class Dialogs;
} // namespace platform

class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    Form1(platform::Dialogs& dialogs, platform::Clock& clock, platform::Beeper& beeper,
          QWidget* parent = nullptr);
};
