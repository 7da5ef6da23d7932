// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QStringList>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSessionManager;
class QTimer;

class CalendarPanel;
class CreditsPanel;
class EditorPanel;
class FileManagerPanel;
class ImageViewerPanel;
class StatisticsPanel;

namespace platform {
class Beeper;
class Clock;
class Dialogs;
} // namespace platform

// The program's only window: the top row (title, start-up date, clock, CD door buttons, the
// on-top and exit-report switches), the menu that shows one of the six panels at a time, and
// the panels themselves. The top row and the panels keep their designed places; a window too
// small for them scrolls them. Ctrl+Q is Exit, and files dropped on the window open where they
// belong. The window's title names the editor's document.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    Form1(platform::Dialogs& dialogs, platform::Clock& clock, platform::Beeper& beeper,
          QWidget* parent = nullptr);

    // Opens each path in turn where it belongs, as the user would with the menu and the panel's
    // own commands: a folder in the file manager, a picture in the image viewer, any other file
    // in the text editor; the panel of the last one stays in view. A missing path, and a file
    // that can't be opened, get a message box. The command line's paths and the files dropped
    // on the window come here. Defined in openpaths.cpp.
    void openPaths(const QStringList& paths);

    // At start-up: offers to bring back text that the last run left unsaved (a crash, a kill).
    void offerRecoveredText();

protected:
    // The desktop closing the window (Alt+F4, the window list) asks about unsaved text as Exit
    // does, and a Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void TE_Click();        // menu "Text Editor"
    void ST_Click();        // menu "Statistics"
    void Windows_Click();   // menu "Windows"
    void IV_Click();        // menu "Image Viewer"
    void Calendar_Click();  // menu "Calendar"
    void Credits_Click();   // menu "Credits"
    void Exit_Click();      // menu "Exit"
    void Check2_Click();    // "On Top"
    void Command23_Click(); // "Open CD Door"
    void Command24_Click(); // "Close CD Door"
    void Timer1_Timer();    // the clock's tick, once a second

private:
    void createTopRow(QWidget* client);
    void createPanels(QWidget* client, platform::Dialogs& dialogs);
    void createMenu();
    void connectHandlers();
    // The client keeps the size the panels need; a smaller window scrolls it.
    void keepClientWhole();
    // Never smaller than what shows the menu and the top row; out of the maximized state,
    // as large as the design where the screen has room.
    void setWindowSizes();
    // The keyboard goes to the first control of the panel just shown, scrolled into view.
    void focusPanel(QWidget* panel);
    void showDocumentInTitle(const QString& filePath, bool unsaved);
    void Form1_Load(); // start-up, before the window is first shown
    // The statistics, file manager and image viewer panels start hidden, so they are built
    // when a menu entry first switches panels rather than before the window is first shown.
    void createDeferredPanels();
    void commitData(QSessionManager& manager);

    platform::Dialogs& m_dialogs;
    platform::Clock& m_clock;
    platform::Beeper& m_beeper;

    // The moment start-up finished; read only by Exit.
    QDateTime SessionStart;

    QScrollArea* m_clientArea;
    QWidget* m_client;

    QLabel* Label22;
    QLabel* Label7;
    QLabel* Label8;
    QPushButton* Command23;
    QPushButton* Command24;
    QCheckBox* Check2;
    QCheckBox* Check1;
    QTimer* Timer1;

    EditorPanel* Frame2;
    StatisticsPanel* Frame4 = nullptr;
    FileManagerPanel* Frame5 = nullptr;
    ImageViewerPanel* frmImage = nullptr;
    CalendarPanel* Frame3;
    CreditsPanel* Frame1;

    QAction* TE;
    QAction* ST;
    QAction* Windows;
    QAction* IV;
    QAction* Calendar;
    QAction* Credits;
    QAction* Exit;
};
