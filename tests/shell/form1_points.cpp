// Prints where the real-window test has to click: for each control named on the command line,
// "name x y", a point inside it in the coordinates of the main window's client area. The
// window is laid out at the size it gets on the test's screen but never shown, so it doesn't
// stand in the way of the program under test.

#include "fakes.h"
#include "scripteddialogs.h"
#include "shell/appearance.h"
#include "shell/form1.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installDesignFonts();
    ScriptedDialogs dialogs;
    FakeClock clock;
    CountingBeeper beeper;
    Form1 form(dialogs, clock, beeper);
    form.resize(QGuiApplication::primaryScreen()->availableSize());
    form.layout()->activate();

    QTextStream output(stdout);
    for (const QString& name : QApplication::arguments().mid(1)) {
        const QWidget* control = form.findChild<QWidget*>(name);
        if (!control) {
            QTextStream(stderr) << "no control " << name << '\n';
            return 1;
        }
        // Near the left end and halfway down: inside a button, and on a check box's indicator.
        const QPoint inside(qMin(8, control->width() / 2), control->height() / 2);
        const QPoint point = control->mapTo(&form, inside);
        output << name << ' ' << point.x() << ' ' << point.y() << '\n';
    }
    return 0;
}
