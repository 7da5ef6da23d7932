#pragma once

#include "fakes.h"
#include "scripteddialogs.h"
#include "shell/form1.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// A main window on scripted boxes and a clock that stands still until the test moves it.
struct ShellFixture
{
    explicit ShellFixture(const QDateTime& start = QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)))
        : clock(start)
    {
        // The size of the maximized window: the panels reach beyond the design size, and a
        // narrower menu bar would fold its last entries away.
        form.resize(1280, 960);
    }

    // Clicks the menu entry with the given objectName, as the user does.
    void chooseMenuEntry(const QString& name)
    {
        QMenuBar* bar = form.menuBar();
        auto* entry = form.findChild<QAction*>(name);
        QVERIFY2(entry != nullptr, qPrintable(name));
        const QRect place = bar->actionGeometry(entry);
        QVERIFY2(place.isValid(), qPrintable(name));
        QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
    }

    // Menu entries by name, or "Command1" for the credits panel's Close button.
    void run(const QString& command)
    {
        if (command == QStringLiteral("Command1")) {
            auto* close = form.findChild<QPushButton*>(command);
            QVERIFY(close != nullptr);
            QVERIFY(close->isVisibleTo(&form));
            QTest::mouseClick(close, Qt::LeftButton);
        } else {
            chooseMenuEntry(command);
        }
    }

    QWidget* control(const QString& name) const { return form.findChild<QWidget*>(name); }

    ScriptedDialogs dialogs;
    FakeClock clock;
    CountingBeeper beeper;
    Form1 form{dialogs, clock, beeper};
};
