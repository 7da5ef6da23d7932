// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/twips.h"
#include "shell/appearance.h"
#include "shellfixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// The window's client area as the user sees it: the part of the window below the menu where
// the top row and the panels are shown.
QScrollArea* clientArea(ShellFixture& shell)
{
    return shell.form.findChild<QScrollArea*>(QStringLiteral("clientArea"));
}

// Where the control is within the client area's visible part, in the area's coordinates.
QRect shownPlace(ShellFixture& shell, const QWidget& control)
{
    const QWidget* viewport = clientArea(shell)->viewport();
    return QRect(control.mapTo(viewport, QPoint(0, 0)), control.size());
}

// A window of the size the maximized window gets on a 1366 x 768 screen at 150 %: 910 x 512
// device-independent pixels, less the title bar.
const QSize laptopWindow(910, 488);

} // namespace

class ClientAreaTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void designedSize_keepsEveryPlaceWithoutScrollBars_data();
    void designedSize_keepsEveryPlaceWithoutScrollBars();
    void smallWindow_scrollsToEveryControl_data();
    void smallWindow_scrollsToEveryControl();
    void smallWindow_menuEntryScrollsToItsFirstControl();
    void smallWindow_f2InTheFileListScrollsToTheNewNameBox();
    void window_neverShrinksBelowTheMenuAndTheTopRow();
    void unmaximized_windowTakesTheDesignedSize();
};

void ClientAreaTest::initTestCase()
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installDesignFonts();
}

void ClientAreaTest::designedSize_keepsEveryPlaceWithoutScrollBars_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    const auto row = [](const char* entry, const char* name, int left, int top, int width,
                        int height) {
        QTest::newRow(name) << QString::fromLatin1(entry) << QString::fromLatin1(name)
                            << platform::twipsRect(left, top, width, height);
    };
    row("TE", "Frame2", 120, 1680, 11775, 6135);
    row("ST", "Frame4", 720, 1920, 8175, 5655);
    row("Windows", "Frame5", 120, 1440, 11535, 6495);
    row("IV", "frmImage", 600, 1920, 8535, 6015);
    row("Calendar", "Frame3", 600, 1800, 8055, 5295);
    row("Credits", "Frame1", 1320, 1680, 5535, 4095);
    row("TE", "Label22", 2760, 360, 3015, 495);
    row("TE", "Label8", 7680, 0, 1575, 375);
    row("TE", "Check1", 6120, 1080, 1455, 255);
}

// At the design's client area (793 x 529) the panels are whole, no scroll bar shows, and every
// control stands where the design puts it, measured from the client area's top left corner.
void ClientAreaTest::designedSize_keepsEveryPlaceWithoutScrollBars()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    ShellFixture shell;
    const QSize designed(793, 529);
    shell.form.resize(designed + QSize(0, shell.form.menuBar()->sizeHint().height()));
    shell.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell.form));
    shell.chooseMenuEntry(entry);

    QScrollArea* area = clientArea(shell);
    QCOMPARE(area->size(), designed);
    QCOMPARE(area->mapTo(&shell.form, QPoint(0, 0)),
             QPoint(0, shell.form.menuBar()->geometry().bottom() + 1));
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QWidget* control = shell.control(name);
    QVERIFY(control != nullptr);
    QVERIFY(control->isVisible());
    QCOMPARE(shownPlace(shell, *control), place);
}

void ClientAreaTest::smallWindow_scrollsToEveryControl_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("click"); // a button clicked first, to show more controls
    QTest::newRow("Text Editor") << QStringLiteral("TE") << QString();
    QTest::newRow("Text Editor, saving") << QStringLiteral("TE") << QStringLiteral("Command4");
    QTest::newRow("Statistics") << QStringLiteral("ST") << QString();
    QTest::newRow("Windows") << QStringLiteral("Windows") << QString();
    QTest::newRow("Image Viewer") << QStringLiteral("IV") << QString();
    QTest::newRow("Calendar") << QStringLiteral("Calendar") << QString();
    QTest::newRow("Credits") << QStringLiteral("Credits") << QString();
}

// Every shown control of the panel and of the top row can be scrolled wholly into sight, and
// then it is what the mouse meets at its middle.
void ClientAreaTest::smallWindow_scrollsToEveryControl()
{
    QFETCH(QString, entry);
    QFETCH(QString, click);
    ShellFixture shell;
    shell.form.resize(laptopWindow);
    shell.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell.form));
    shell.chooseMenuEntry(entry);
    if (!click.isEmpty())
        QTest::mouseClick(shell.control(click), Qt::LeftButton);

    QScrollArea* area = clientArea(shell);
    QVERIFY(area->verticalScrollBar()->isVisible());
    const QRect visible = area->viewport()->rect();
    QVERIFY(visible.height() < 529);
    int reached = 0;
    const QWidget* client = area->widget();
    for (QWidget* control : client->findChildren<QWidget*>()) {
        const bool placed =
            control->parentWidget() == client || qobject_cast<QGroupBox*>(control->parentWidget());
        if (!placed || qobject_cast<QGroupBox*>(control) || !control->isVisibleTo(&shell.form))
            continue;
        // The whole control, as a user scrolls to it (a box's own request would show only
        // its caret).
        const QPoint centre = control->mapTo(client, control->rect().center());
        area->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                            control->height() / 2 + 1);
        QVERIFY2(visible.contains(shownPlace(shell, *control)), qPrintable(control->objectName()));
        const QPoint middle = control->rect().center();
        QWidget* met = shell.form.childAt(control->mapTo(&shell.form, middle));
        QVERIFY2(met == control || control->isAncestorOf(met), qPrintable(control->objectName()));
        ++reached;
    }
    QVERIFY(reached > 0);
}

// In a small window the control that takes the keyboard is scrolled into sight.
void ClientAreaTest::smallWindow_menuEntryScrollsToItsFirstControl()
{
    ShellFixture shell;
    shell.form.resize(QSize(720, 200));
    shell.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell.form));
    shell.chooseMenuEntry(QStringLiteral("Windows"));
    QWidget* createFolder = shell.control(QStringLiteral("Command18"));
    QVERIFY(clientArea(shell)->viewport()->rect().contains(shownPlace(shell, *createFolder)));
}

void ClientAreaTest::smallWindow_f2InTheFileListScrollsToTheNewNameBox()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(writeBytes(folder.filePath(QStringLiteral("notes.txt")), "notes\n"));
    ShellFixture shell;
    shell.form.resize(QSize(720, 200));
    shell.form.show();
    QApplication::setActiveWindow(&shell.form);
    QVERIFY(QTest::qWaitForWindowActive(&shell.form));
    shell.chooseMenuEntry(QStringLiteral("Windows"));
    QVERIFY(shell.control<lists::DirList>(QStringLiteral("Dir2"))->setPath(folder.path()));
    auto* files = shell.control<lists::FileList>(QStringLiteral("File2"));
    clickFile(files, QStringLiteral("notes.txt"));
    files->setFocus();
    QWidget* newName = shell.control(QStringLiteral("Text9"));
    QVERIFY(!clientArea(shell)->viewport()->rect().contains(shownPlace(shell, *newName)));

    QTest::keyClick(files, Qt::Key_F2);

    QCOMPARE(QApplication::focusWidget(), newName);
    QVERIFY(clientArea(shell)->viewport()->rect().contains(shownPlace(shell, *newName)));
}

// Asked to be tiny (un-maximizing used to leave 200 x 100), the window still shows the whole
// menu and the top row, with the scroll bars that lead to the panels.
void ClientAreaTest::window_neverShrinksBelowTheMenuAndTheTopRow()
{
    ShellFixture shell;
    shell.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell.form));
    shell.form.resize(200, 100);
    QCOMPARE(shell.form.size(), shell.form.minimumSize());
    QVERIFY(shell.form.width() > 200 && shell.form.height() > 100);
    QTRY_COMPARE(clientArea(shell)->size(),
                 shell.form.size() - QSize(0, shell.form.menuBar()->height()));

    QMenuBar* bar = shell.form.menuBar();
    for (QAction* entry : bar->actions()) {
        const QRect place = bar->actionGeometry(entry);
        QVERIFY2(place.isValid() && bar->rect().contains(place), qPrintable(entry->text()));
    }
    QScrollArea* area = clientArea(shell);
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
    for (const char* name :
         {"Label22", "Label7", "Label8", "Command23", "Command24", "Check2", "Check1"}) {
        const QWidget* control = shell.control(QLatin1String(name));
        QVERIFY2(area->viewport()->rect().contains(shownPlace(shell, *control)), name);
    }
}

// Out of the maximized state the window has the designed size, where the screen has room.
void ClientAreaTest::unmaximized_windowTakesTheDesignedSize()
{
    ScriptedDialogs dialogs;
    FakeClock clock;
    CountingBeeper beeper;
    Form1 form(dialogs, clock, beeper);
    const QSize designed(793, 529 + form.menuBar()->sizeHint().height());
    const QSize room = form.screen()->availableSize();
    QCOMPARE(form.size(), designed.boundedTo(room).expandedTo(form.minimumSize()));
}

QTEST_MAIN(ClientAreaTest)
#include "test_clientarea.moc"
