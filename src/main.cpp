#include "platform/application.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/appearance.h"
#include "shell/form1.h"

#include <QApplication>

namespace {

// Wayland lets no client keep its window above the others, so on a Wayland session the
// program runs on X11 through XWayland when it can, unless the user chose a platform.
void preferX11OnWayland()
{
#ifdef Q_OS_LINUX
    const bool waylandSession =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland");
    if (waylandSession && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    preferX11OnWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fiveinone"));
    QApplication::setApplicationDisplayName(platform::applicationTitle());
    // Lets a desktop match the window to its .desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.fiveinone"));
    installDesignFonts();

    platform::QtDialogs dialogs;
    platform::SystemClock clock;
    platform::SystemBeeper beeper;
    Form1 window(dialogs, clock, beeper);
    // Start-up shows the editor panel and hides the others, as Form1 is built.
    window.showMaximized();
    return QApplication::exec();
}
