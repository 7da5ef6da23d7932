// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application.h"
#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "shell/appearance.h"
#include "shell/commandline.h"
#include "shell/displayfallback.h"
#include "shell/form1.h"
#include "shell/translations.h"

#include <cstdio>
#include <QApplication>
#include <QTimer>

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
    shell::nameApplication();
    if (const std::optional<int> status = shell::answerWithoutWindow(argc, argv))
        return *status;

    preferX11OnWayland();
    shell::DisplayFallback fallback(argc, argv);
    QApplication app(argc, argv);
    fallback.applicationMade();
    // Before anything is shown or said, the command line's refusals among it.
    shell::installTranslations(app);
    QApplication::setApplicationDisplayName(platform::applicationTitle());
    // Lets a desktop match the window to its .desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.fiveinone"));

    // Qt has taken its own options out of argv by now. The paths keep their exact bytes.
    const shell::CommandLine line = shell::readCommandLine(platform::decodeArguments(argc, argv));
    if (!line.error.isEmpty()) {
        std::fputs(shell::refusalLines(line.error).toLocal8Bit().constData(), stderr);
        return 1;
    }
    fallback.releaseHeldMessages();
    if (fallback.hasNoDisplay()) {
        std::fputs(shell::noDisplayLine().toLocal8Bit().constData(), stderr);
        return 1;
    }
    for (const QString& path : line.paths) {
        const shell::ResolvedPath resolved = shell::resolvePath(path);
        if (!resolved.refusal.isEmpty())
            std::fputs(shell::refusedPathLine(path, resolved.refusal).toLocal8Bit().constData(),
                       stderr);
        else if (shell::pathKind(resolved.path) == shell::PathKind::Missing)
            std::fputs(shell::missingPathLine(path).toLocal8Bit().constData(), stderr);
    }

    installDesignFonts();
    platform::QtDialogs dialogs;
    platform::SystemClock clock;
    platform::SystemBeeper beeper;
    Form1 window(dialogs, clock, beeper);
    // Start-up shows the editor panel and hides the others, as Form1 is built.
    window.showMaximized();
    // Once the event loop runs, so that any message box stands over the shown window.
    QTimer::singleShot(0, &window, [&window, paths = line.paths] {
        window.offerRecoveredText();
        window.openPaths(paths);
    });
    return QApplication::exec();
}
