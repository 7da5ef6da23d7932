// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "calendarpanel.h"
#include "creditspanel.h"
#include "editor/editorpanel.h"
#include "filedrops.h"
#include "filemanager/filemanagerpanel.h"
#include "fiveinone.xpm"
#include "imageviewer/imageviewerpanel.h"
#include "menukeys.h"
#include "module1.h"
#include "platform/application.h"
#include "platform/cddoor.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/datetime.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "statistics/statisticspanel.h"

#include <algorithm>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

namespace {

// Ctrl+Q, as the desktop's key theme has it. Windows has none besides Alt+F4, which closes the
// window and asks about unsaved text all the same.
QList<QKeySequence> quitKeys()
{
#ifdef Q_OS_WIN
    return QKeySequence::keyBindings(QKeySequence::Quit);
#else
    return platform::standardKeys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)});
#endif
}

} // namespace

Form1::Form1(platform::Dialogs& dialogs, platform::Clock& clock, platform::Beeper& beeper,
             QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_clock(clock), m_beeper(beeper)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(platform::applicationTitle());
    // A title bar without system menu and without minimize, maximize or close buttons: the
    // menu's Exit is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowIcon(QIcon(QPixmap(fiveinone_xpm)));

    // The client area scrolls when the window is smaller than the design, so that every
    // control stays in reach; it has no frame, so that nothing moves at the designed size.
    m_clientArea = new QScrollArea(this);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    m_clientArea->setFrameShape(QFrame::NoFrame);
    m_clientArea->setWidgetResizable(true);
    // The keyboard reaches the controls themselves; Tab scrolls the one it reaches into view.
    m_clientArea->setFocusPolicy(Qt::NoFocus);
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("client"));
    m_clientArea->setWidget(m_client);
    setCentralWidget(m_clientArea);

    createTopRow(m_client);
    createPanels(m_client, dialogs);
    createMenu();
    installMenuKeys(*menuBar());
    connectHandlers();
    // Dropped files open as the command line's do.
    new shell::FileDrops(*this, [this](const QStringList& paths) { openPaths(paths); });
    keepClientWhole();
    setWindowSizes();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // A coarse timer may tick up to 5 % early or late: two ticks within one second, then a gap
    // of almost two, and the clock seems to stop.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

    Form1_Load();
    Timer1->start();
}

void Form1::createTopRow(QWidget* client)
{
    using platform::makeButton;
    using platform::makeLabel;
    using platform::place;
    using platform::twipsRect;
    Label22 = makeLabel(QStringLiteral("Label22"), platform::applicationTitle(),
                        twipsRect(2760, 360, 3015, 495), client);
    Label22->setFont(platform::designFont(platform::msSansSerif(), 12, true));
    Label7 =
        makeLabel(QStringLiteral("Label7"), QString(), twipsRect(6120, 120, 1095, 255), client);
    Label7->setAccessibleName(tr("Start-up date"));
    Label8 = makeLabel(QStringLiteral("Label8"), QString(), twipsRect(7680, 0, 1575, 375), client);
    Label8->setAccessibleName(tr("Time"));

    Command23 = makeButton(QStringLiteral("Command23"), tr("Open CD Door"),
                           twipsRect(960, 960, 1215, 375), client);
    Command24 = makeButton(QStringLiteral("Command24"), tr("Close CD Door"),
                           twipsRect(2160, 960, 1215, 375), client);
    Check2 = place(new QCheckBox(tr("On Top"), client), QStringLiteral("Check2"),
                   twipsRect(3840, 1080, 1455, 255));
    Check1 = place(new QCheckBox(tr("Exit Info"), client), QStringLiteral("Check1"),
                   twipsRect(6120, 1080, 1455, 255));
    platform::setTabChain({Command23, Command24, Check2, Check1});
}

void Form1::createPanels(QWidget* client, platform::Dialogs& dialogs)
{
    Frame2 = new EditorPanel(dialogs, m_beeper, client);
    Frame3 = new CalendarPanel(client);
    Frame3->hide();
    Frame1 = new CreditsPanel(client);
    Frame1->hide();
}

void Form1::createDeferredPanels()
{
    if (Frame4)
        return;
    Frame4 = new StatisticsPanel(m_beeper, m_client);
    Frame4->hide();
    Frame5 = new FileManagerPanel(m_dialogs, m_client);
    Frame5->hide();
    frmImage = new ImageViewerPanel(m_dialogs, m_client);
    frmImage->hide();
}

// The panels reach to the right edge of the text editor's frame and to the bottom edge of the
// file manager's, from the client's top left corner, where the design's coordinates start.
void Form1::keepClientWhole()
{
    m_client->setMinimumSize(platform::twipsRect(0, 0, 120 + 11775, 1440 + 6495).size());
}

void Form1::setWindowSizes()
{
    QRect topRow;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             Label22, Label7, Label8, Command23, Command24, Check2, Check1})
        topRow |= control->geometry();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_clientArea);
    const QSize menu = menuBar()->sizeHint();
    const QSize smallest(std::max(menu.width(), topRow.right() + 1 + scrollBar),
                         menu.height() + topRow.bottom() + 1 + scrollBar);
    setMinimumSize(smallest);

    const QSize designed(m_client->minimumWidth(), menu.height() + m_client->minimumHeight());
    const QSize room = screen() ? screen()->availableSize() : designed;
    resize(designed.boundedTo(room).expandedTo(smallest));
}

void Form1::focusPanel(QWidget* panel)
{
    if (QWidget* first = platform::firstControl(panel))
        platform::focusControl(first);
}

// The desktop's way: "notes.txt* — Tavin's 5-in-1 Software", the star while the text holds
// changes that are in no file; the program's name alone while the editor holds no document. A
// new document has a name once it holds text. The title label inside the window and the
// message boxes keep the program's name alone.
void Form1::showDocumentInTitle(const QString& filePath, bool unsaved)
{
    QString name;
    if (!filePath.isEmpty())
        name = platform::shownFileName(QFileInfo(filePath).fileName());
    else if (unsaved)
        //: The window's title names a new document so until it is saved.
        name = tr("Untitled");
    setWindowFilePath(filePath);
    setWindowTitle(name.isEmpty()
                       ? platform::applicationTitle()
                       : name + QStringLiteral("[*] \u2014 ") + platform::applicationTitle());
    setWindowModified(unsaved);
}

void Form1::createMenu()
{
    QMenuBar* bar = menuBar();
    // Kept inside the window on every desktop: the layout below it is measured from its foot.
    bar->setNativeMenuBar(false);
    const auto addEntry = [bar](const QString& name, const QString& caption) {
        // Plain captions without '&': no entry has an access key or a shortcut.
        QAction* entry = bar->addAction(caption);
        entry->setObjectName(name);
        return entry;
    };
    TE = addEntry(QStringLiteral("TE"), tr("Text Editor"));
    ST = addEntry(QStringLiteral("ST"), tr("Statistics"));
    Windows = addEntry(QStringLiteral("Windows"), tr("Windows"));
    IV = addEntry(QStringLiteral("IV"), tr("Image Viewer"));
    Calendar = addEntry(QStringLiteral("Calendar"), tr("Calendar"));
    Credits = addEntry(QStringLiteral("Credits"), tr("Credits"));
    Exit = addEntry(QStringLiteral("Exit"), tr("Exit"));
}

void Form1::connectHandlers()
{
    connect(TE, &QAction::triggered, this, &Form1::TE_Click);
    connect(ST, &QAction::triggered, this, &Form1::ST_Click);
    connect(Windows, &QAction::triggered, this, &Form1::Windows_Click);
    connect(IV, &QAction::triggered, this, &Form1::IV_Click);
    connect(Calendar, &QAction::triggered, this, &Form1::Calendar_Click);
    connect(Credits, &QAction::triggered, this, &Form1::Credits_Click);
    connect(Exit, &QAction::triggered, this, &Form1::Exit_Click);
    connect(Frame2, &EditorPanel::documentChanged, this, &Form1::showDocumentInTitle);
    // The desktop's key for quitting is Exit's. It belongs to the window, not to the entry: a
    // bar's entries show no keys, and this one has none of its own.
    auto* quitKey = new QShortcut(this);
    quitKey->setObjectName(QStringLiteral("quitKey"));
    quitKey->setKeys(quitKeys());
    connect(quitKey, &QShortcut::activated, this, &Form1::Exit_Click);
    // clicked, not toggled: the window order follows the user's changes of the box.
    connect(Check2, &QCheckBox::clicked, this, &Form1::Check2_Click);
    connect(Command23, &QPushButton::clicked, this, &Form1::Command23_Click);
    connect(Command24, &QPushButton::clicked, this, &Form1::Command24_Click);
    // The session manager's question must be answered before the slot returns.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &Form1::commitData,
            Qt::DirectConnection);
}

void Form1::Form1_Load()
{
    platform::showValue(Label7, platform::dateText(m_clock.now().date()));
    platform::showValue(Label8, platform::timeText(m_clock.now().time()));
    // Its change handling runs at once and leaves the box holding the browser's selection.
    Frame2->fillDocumentPath();
    SessionStart = m_clock.now();
}

// Each menu entry runs all its steps in this order, whatever is shown at the moment, and then
// gives the keyboard to the panel it showed; the calendar has no control to take it.

void Form1::TE_Click()
{
    createDeferredPanels();
    Frame1->hide();
    Frame5->hide();
    Frame2->hideSaveChanges();
    frmImage->hide();
    Frame3->hide();
    Frame4->hide();
    Frame2->show();
    Label7->show();
    Label8->show();
    // Unsaved changes of an opened document bring "Save Changes" back with the panel.
    Frame2->offerSaveChanges();
    focusPanel(Frame2);
}

void Form1::ST_Click()
{
    createDeferredPanels();
    Frame1->hide();
    Frame5->hide();
    Frame2->hideSaveChanges();
    frmImage->hide();
    Frame2->hide();
    Frame3->hide();
    Frame4->show();
    focusPanel(Frame4);
}

void Form1::Windows_Click()
{
    // The only entry that leaves "Save Changes" as it was.
    createDeferredPanels();
    Frame1->hide();
    Frame2->hide();
    Frame3->hide();
    Frame4->hide();
    frmImage->hide();
    Frame5->show();
    focusPanel(Frame5);
}

void Form1::IV_Click()
{
    createDeferredPanels();
    Frame1->hide();
    Frame5->hide();
    Frame2->hideSaveChanges();
    Frame2->hide();
    Frame3->hide();
    Frame4->hide();
    frmImage->show();
    focusPanel(frmImage);
}

void Form1::Calendar_Click()
{
    createDeferredPanels();
    Frame1->hide();
    Frame5->hide();
    Frame2->hideSaveChanges();
    frmImage->hide();
    Frame2->hide();
    Frame4->hide();
    Frame3->show();
    Label7->hide();
    Label8->hide();
    Frame3->showLabels();
}

void Form1::Credits_Click()
{
    createDeferredPanels();
    Frame2->hide();
    Frame5->hide();
    Frame2->hideSaveChanges();
    frmImage->hide();
    Frame4->hide();
    Frame3->hide();
    Frame1->show();
    Label7->show();
    Label8->show();
    focusPanel(Frame1);
}

// Unsaved text is asked about before the report, so that Cancel leaves everything as it was.
void Form1::Exit_Click()
{
    if (!Frame2->settleUnsavedChanges())
        return;
    if (Check1->isChecked()) {
        const qint64 workedSeconds = SessionStart.secsTo(m_clock.now());
        //: %1 is the time worked, as hours, minutes and seconds: 01:25:09.
        m_dialogs.messageBox(tr("You have worked for %1").arg(platform::elapsedText(workedSeconds)),
                             platform::MessageButtons::Ok);
    }
    // The last window closing ends the program; Timer1 dies with the window.
    close();
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (!Frame2->settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void Form1::offerRecoveredText()
{
    Frame2->offerRecoveredText();
}

// Logging out: with the session manager's leave to ask, unsaved text is asked about as on Exit,
// and Cancel (or a save that was called off) cancels the logout. Without it, the recovery copy
// keeps the text for the next start.
void Form1::commitData(QSessionManager& manager)
{
    if (!manager.allowsInteraction()) {
        Frame2->keepRecoveryCopyNow();
        return;
    }
    const bool settled = Frame2->settleUnsavedChanges();
    manager.release();
    if (!settled)
        manager.cancel();
}

void Form1::Check2_Click()
{
    if (Check2->isChecked())
        Module1::MakeTopmost(*this);
    else
        Module1::MakeNotTopmost(*this);
}

void Form1::Command23_Click()
{
    platform::openCdDoor();
}

void Form1::Command24_Click()
{
    platform::closeCdDoor();
}

void Form1::Timer1_Timer()
{
    platform::showValue(Label8, platform::timeText(m_clock.now().time()));
    Frame3->showMoment(m_clock.now());
}
