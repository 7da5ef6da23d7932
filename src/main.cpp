#include "platform/application.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "shell/form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fiveinone"));
    QApplication::setApplicationDisplayName(platform::applicationTitle());
    platform::installFontSubstitutions();

    platform::QtDialogs dialogs;
    platform::SystemClock clock;
    platform::SystemBeeper beeper;
    Form1 window(dialogs, clock, beeper);
    window.showMaximized();
    return QApplication::exec();
}
