// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editorpanel.h"
#include "platform/application.h"
#include "platform/datetime.h"
#include "platform/workcontrol.h"
#include "shell/credits.h"
#include "shellfixture.h"

#include <atomic>
#include <memory>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

// Lets a data table hold a SaveAnswer: leaving_asksAboutUnsavedText_data adds it as a column and
// the test reads it back with QFETCH.
Q_DECLARE_METATYPE(platform::SaveAnswer)

namespace {

// Looks the label up by object name among all descendants of the form. A missing label, or a
// control of another type under that name, gives a text such as "<no Label7>" instead of a null
// pointer, so the comparison in the test fails and says which label was not found.
QString labelText(const ShellFixture& shell, const QString& name)
{
    auto* label = shell.form.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// Runs the timer's slot by name through the meta-object, so a test need not wait a second for
// Timer1. The form lives in the calling thread, so the call is direct and the labels can be read
// as soon as it returns. A slot that is not found fails the check, but that leaves only this
// helper: the calling test runs on.
void tick(ShellFixture& shell)
{
    QVERIFY(QMetaObject::invokeMethod(&shell.form, "Timer1_Timer"));
}

} // namespace

// Drives the main window as a user would, through menu entries, clicks and keys, then reads the
// result from the labels, the window's state and the fixture's record of dialogs. The tests build
// their own ShellFixture, so no window, clock or scripted answer passes from one to the next.
// Whatever the form takes up when it is built (start moment, locale, state folder) must be set
// before the fixture; answers to questions must be scripted before the action that asks them.
class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startUp_fillsDateAndTimeAndKeepsCalendarCaptions();
    // Qt Test pairs the two by name: the slot ending in _data fills the table, and the test
    // without the ending then runs once for each row.
    void tick_writesClockAndCalendar_data();
    void tick_writesClockAndCalendar();
    void clockAndCalendar_followTheLocale_data();
    void clockAndCalendar_followTheLocale();

    void exit_reportsWorkedTimeWhenAsked_data();
    void exit_reportsWorkedTimeWhenAsked();
    void leaving_asksAboutUnsavedText_data();
    void leaving_asksAboutUnsavedText();
    void logoutWithoutLeaveToAsk_keepsARecoveryCopy();
    void leaving_whileASaveRuns_waitsForTheSave_data();
    void leaving_whileASaveRuns_waitsForTheSave();

    void menu_hasSevenPlainEntriesInOrder();
    void window_hasCaptionIconAndNoControlBox();
    void credits_showProjectDetails();
    void controls_haveAccessibleNames();

    void onTop_followsTheBoxWithoutUnmaximizing();
    void cdDoor_withoutDrive_showsNothing();
};

// Runs once, before the first test.
void Form1Test::initTestCase()
{
    // The expected dates and times are written out in American form, such as "3/5/26", so the
    // default locale must not be that of the machine. It has to be set before any form is built,
    // since a form writes its date as it starts.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Exit closes the window; the test program goes on to the next case.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void Form1Test::startUp_fillsDateAndTimeAndKeepsCalendarCaptions()
{
    // Month, day and hour of one digit show that these are not padded, while minutes and seconds
    // are: 14:05:09 on 5 March gives "3/5/26" and "2:05:09 PM".
    ShellFixture shell(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)));
    QCOMPARE(labelText(shell, QStringLiteral("Label7")), QStringLiteral("3/5/26"));
    QCOMPARE(labelText(shell, QStringLiteral("Label8")), QStringLiteral("2:05:09 PM"));
    // Until the first tick the calendar shows its captions.
    QCOMPARE(labelText(shell, QStringLiteral("Label11")), QStringLiteral("Day"));
    QCOMPARE(labelText(shell, QStringLiteral("Label13")), QStringLiteral("Month"));
    QCOMPARE(labelText(shell, QStringLiteral("Label14")), QStringLiteral("Date"));
    QCOMPARE(labelText(shell, QStringLiteral("Label12")), QStringLiteral("Time"));
    QCOMPARE(labelText(shell, QStringLiteral("Label15")), QStringLiteral("Year"));

    // The timer must already run although the window has not been shown. Its interval is in
    // milliseconds, so the clock moves once a second.
    auto* timer = shell.form.findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer != nullptr);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);

    // The window flag has to agree with Check2 from the start: a clear box means the window is not
    // kept on top.
    QVERIFY(!shell.form.findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
    QVERIFY(!shell.form.findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked());
    QVERIFY(!shell.form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void Form1Test::tick_writesClockAndCalendar_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("weekday");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("year");

    // The day stands without a leading zero: "5", not "05".
    QTest::newRow("fifth of the month, afternoon")
        << QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)) << QStringLiteral("2:05:09 PM")
        << QStringLiteral("Thursday") << QStringLiteral("March") << QStringLiteral("5")
        << QStringLiteral("2026");
    // The first hour of the day is written as 12 AM, not 0, so 0:30 becomes "12:30:00 AM".
    QTest::newRow("half past midnight")
        << QDateTime(QDate(2027, 1, 1), QTime(0, 30, 0)) << QStringLiteral("12:30:00 AM")
        << QStringLiteral("Friday") << QStringLiteral("January") << QStringLiteral("1")
        << QStringLiteral("2027");
    // Noon is 12 PM: the hour stays 12 and is not reduced to 0, as taking 12 from every afternoon
    // hour would do.
    QTest::newRow("noon, two-digit day")
        << QDateTime(QDate(2026, 12, 22), QTime(12, 0, 0)) << QStringLiteral("12:00:00 PM")
        << QStringLiteral("Tuesday") << QStringLiteral("December") << QStringLiteral("22")
        << QStringLiteral("2026");
}

void Form1Test::tick_writesClockAndCalendar()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, time);
    QFETCH(QString, weekday);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, year);

    // Started on another day: the date label keeps the start-up date through every tick.
    ShellFixture shell(QDateTime(QDate(2025, 7, 14), QTime(23, 59, 59)));
    shell.form.show();
    // The clock is set before the tick because the tick reads it. Setting the clock changes no
    // label by itself.
    shell.clock.set(moment);
    tick(shell);

    QCOMPARE(labelText(shell, QStringLiteral("Label8")), time);
    QCOMPARE(labelText(shell, QStringLiteral("Label11")), weekday);
    QCOMPARE(labelText(shell, QStringLiteral("Label13")), month);
    QCOMPARE(labelText(shell, QStringLiteral("Label14")), day);
    // Label12 in the calendar and Label8 in the top row are held against the same text, so one
    // tick must write both.
    QCOMPARE(labelText(shell, QStringLiteral("Label12")), time);
    QCOMPARE(labelText(shell, QStringLiteral("Label15")), year);
    QCOMPARE(labelText(shell, QStringLiteral("Label7")), QStringLiteral("7/14/25"));

    // The calendar is current while hidden, so choosing it shows this second at once.
    shell.chooseMenuEntry(QStringLiteral("Calendar"));
    QCOMPARE(labelText(shell, QStringLiteral("Label12")), time);
}

void Form1Test::clockAndCalendar_followTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("weekday");

    // German and French clocks run to 24 hours, and their dates give the year whole.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringLiteral("26.12.2026") << QStringLiteral("15:17:17")
                            << QStringLiteral("Samstag");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France)
                            << QStringLiteral("26/12/2026") << QStringLiteral("15:17:17")
                            << QStringLiteral("samedi");
    // The same moment in the default locale of the other tests: a 12-hour clock and a two-digit
    // year, unlike the rows above.
    QTest::newRow("American English")
        << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("12/26/26")
        << QStringLiteral("3:17:17 PM") << QStringLiteral("Saturday");
}

// The top row's clock and the calendar's agree on the locale's clock.
void Form1Test::clockAndCalendar_followTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, startDate);
    QFETCH(QString, time);
    QFETCH(QString, weekday);
    // Takes the present default before the next line changes it and puts it back however the test
    // ends, also when a failed comparison returns early. Without it the tests that follow would
    // run in German or French. Being declared before the fixture, it is destroyed after it, so the
    // form lives its whole life in one locale.
    const auto restoreLocale = qScopeGuard([before = QLocale()] { QLocale::setDefault(before); });
    QLocale::setDefault(locale);
    // Starts one second before the expected time. The start-up text would end in 16 and the tick
    // must make it 17, so a label that the tick left alone is noticed.
    ShellFixture shell(QDateTime(QDate(2026, 12, 26), QTime(15, 17, 16)));
    shell.form.show();
    shell.clock.advance(1);
    tick(shell);
    shell.chooseMenuEntry(QStringLiteral("Calendar"));

    QCOMPARE(labelText(shell, QStringLiteral("Label7")), startDate);
    QCOMPARE(labelText(shell, QStringLiteral("Label8")), time);
    QCOMPARE(labelText(shell, QStringLiteral("Label12")), time);
    QCOMPARE(labelText(shell, QStringLiteral("Label11")), weekday);
}

void Form1Test::exit_reportsWorkedTimeWhenAsked_data()
{
    QTest::addColumn<bool>("exitInfo");
    QTest::addColumn<qint64>("workedSeconds");
    QTest::addColumn<QString>("report"); // empty when no box is shown

    // The same 3725 seconds as in a later row, but with the box clear: only Check1 decides whether
    // a report comes.
    QTest::newRow("without Exit Info") << false << qint64(3725) << QString();
    QTest::newRow("at once") << true << qint64(0) << QStringLiteral("You have worked for 00:00:00");
    QTest::newRow("under a minute")
        << true << qint64(59) << QStringLiteral("You have worked for 00:00:59");
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds, hence 01:02:05.
    QTest::newRow("over an hour") << true << qint64(3725)
                                  << QStringLiteral("You have worked for 01:02:05");
    // 25 * 3600 + 61 is 90061 seconds. The hours go on past 24 rather than starting again at 0, so
    // the report reads 25:01:01 and not 01:01:01.
    QTest::newRow("over a day") << true << qint64(25 * 3600 + 61)
                                << QStringLiteral("You have worked for 25:01:01");
}

void Form1Test::exit_reportsWorkedTimeWhenAsked()
{
    QFETCH(bool, exitInfo);
    QFETCH(qint64, workedSeconds);
    QFETCH(QString, report);

    ShellFixture shell;
    shell.form.show();
    // Check1 starts clear, so one click sets it.
    if (exitInfo)
        QTest::mouseClick(shell.form.findChild<QCheckBox*>(QStringLiteral("Check1")),
                          Qt::LeftButton);
    // Other commands in between change nothing of the report.
    shell.chooseMenuEntry(QStringLiteral("Calendar"));
    // The fixture's clock stands still unless it is moved, so the time worked is exactly this
    // advance since the form was built.
    shell.clock.advance(workedSeconds);
    tick(shell);

    shell.chooseMenuEntry(QStringLiteral("Exit"));

    if (report.isEmpty()) {
        QVERIFY(shell.dialogs.messages().isEmpty());
    } else {
        // The count is checked first because first() must not be called on an empty list.
        QCOMPARE(shell.dialogs.messages().size(), 1);
        QCOMPARE(shell.dialogs.messages().first().text, report);
        QCOMPARE(shell.dialogs.messages().first().buttons, platform::MessageButtons::Ok);
    }
    // With or without a report, the window is gone as soon as the menu entry has been handled.
    QVERIFY(!shell.form.isVisible());
}

void Form1Test::leaving_asksAboutUnsavedText_data()
{
    // A plain string column: the test compares it with "desktop" and "Ctrl+Q", and takes any other
    // value as Exit.
    QTest::addColumn<QString>("way"); // Exit, Ctrl+Q, or the window closed by the desktop
    QTest::addColumn<platform::SaveAnswer>("answer");
    QTest::addColumn<bool>("closes");
    using Answer = platform::SaveAnswer;
    QTest::newRow("Exit, Cancel") << "Exit" << Answer::Cancel << false;
    QTest::newRow("Exit, Don't Save") << "Exit" << Answer::DontSave << true;
    // Save alone does not let the window close here, because the typed text has no file to go to.
    // The window stays, and the last check of the test expects Command5 to have come into view.
    QTest::newRow("Exit, Save a document without a file") << "Exit" << Answer::Save << false;
    QTest::newRow("Ctrl+Q, Cancel") << "Ctrl+Q" << Answer::Cancel << false;
    QTest::newRow("Ctrl+Q, Don't Save") << "Ctrl+Q" << Answer::DontSave << true;
    QTest::newRow("closed by the desktop, Cancel") << "desktop" << Answer::Cancel << false;
    QTest::newRow("closed by the desktop, Don't Save") << "desktop" << Answer::DontSave << true;
}

void Form1Test::leaving_asksAboutUnsavedText()
{
    QFETCH(QString, way);
    QFETCH(platform::SaveAnswer, answer);
    QFETCH(bool, closes);
    // Kept apart because this way calls close() directly, and no report of the time worked follows
    // even though Check1 is set. Exit and Ctrl+Q do give the report.
    const bool byTheDesktop = way == QStringLiteral("desktop");
    ShellFixture shell;
    shell.form.show();
    // Keyboard focus and shortcuts belong to the active window, so the test waits for activation
    // before it types. Otherwise Ctrl+Q might not reach the form.
    QApplication::setActiveWindow(&shell.form);
    QVERIFY(QTest::qWaitForWindowActive(&shell.form));
    // With the report switched on, the absence of a message after Cancel shows that leaving was
    // really stopped, not merely that no report was wanted.
    QTest::mouseClick(shell.form.findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::LeftButton);
    QWidget* text = shell.control(QStringLiteral("Text1"));
    text->setFocus();
    // Typing makes the document unsaved; without a change there would be nothing to ask about.
    QTest::keyClicks(text, QStringLiteral("typed"));

    // The question is asked and answered inside the call that leaves, so its answer must be in
    // place beforehand.
    shell.dialogs.answerSaveQuestion(answer);
    if (byTheDesktop)
        QCOMPARE(shell.form.close(), closes);
    else if (way == QStringLiteral("Ctrl+Q"))
        QTest::keyClick(text, Qt::Key_Q, Qt::ControlModifier);
    else
        shell.chooseMenuEntry(QStringLiteral("Exit"));

    // Comparing the whole list also proves that the question came once: a way out that asked both
    // in its own command and again as the window closed would leave two entries.
    QCOMPARE(shell.dialogs.saveQuestions(),
             QList<QString>{QStringLiteral("Save changes to the document?")});
    QVERIFY(shell.dialogs.questions().isEmpty());
    QCOMPARE(shell.form.isVisible(), !closes);
    // The report of the time worked comes only on the way out.
    QCOMPARE(shell.dialogs.messages().size(), closes && !byTheDesktop ? 1 : 0);
    // Command5 appears after the Save answer only; Cancel and Don't Save leave it hidden.
    QCOMPARE(shell.control(QStringLiteral("Command5"))->isVisible(),
             answer == platform::SaveAnswer::Save);
}

// The session manager may end the session without leave to ask: the unsaved text is then in a
// recovery copy at once, for the next start to offer.
void Form1Test::logoutWithoutLeaveToAsk_keepsARecoveryCopy()
{
    // Qt keeps the session manager as a child of the application, and there may be none. One that
    // allows interaction is of no use here, as the form could then ask its question.
    auto* manager = qGuiApp->findChild<QSessionManager*>();
    if (manager == nullptr || manager->allowsInteraction())
        QSKIP("this platform has no session manager that ends a session without asking");
    // Declared before the fixture so that it is destroyed after it: the folder still exists while
    // the form shuts down.
    QTemporaryDir state;
    QVERIFY(state.isValid());
    // The variable is set only while the fixture is built, which is when the form has to take up
    // its state folder. It is cleared at once so that forms built by later tests do not point to
    // this temporary folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    ShellFixture shell;
    qunsetenv("XDG_STATE_HOME");
    shell.form.show();
    QWidget* text = shell.control(QStringLiteral("Text1"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("typed"));

    // Sends the signal Qt itself sends at logout. The checks follow without any events being
    // handled, so the copy must be on disk by the time the signal returns.
    emit qGuiApp->commitDataRequest(*manager);

    const QString folder = state.path() + QStringLiteral("/fiveinone/recovery");
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files).size(), 1);
    QVERIFY(shell.dialogs.saveQuestions().isEmpty());
    // Committing the data is not closing: the session may still go on, so the window stays.
    QVERIFY(shell.form.isVisible());
}

void Form1Test::leaving_whileASaveRuns_waitsForTheSave_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Exit") << "Exit";
    QTest::newRow("Ctrl+Q") << "Ctrl+Q";
    QTest::newRow("closed by the desktop") << "desktop";
    QTest::newRow("logout without leave to ask") << "logout";
}

// Leaving while a large document is being saved waits for the save, which ends with the text
// in its file: nothing is asked, and nothing needs keeping for the next start.
void Form1Test::leaving_whileASaveRuns_waitsForTheSave()
{
    QFETCH(QString, way);
    auto* manager = qGuiApp->findChild<QSessionManager*>();
    // Only the logout row depends on the session manager; the other three run on every platform.
    if (way == QLatin1String("logout") && (manager == nullptr || manager->allowsInteraction()))
        QSKIP("this platform has no session manager that ends a session without asking");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString document = folder.filePath(QStringLiteral("doc.txt"));
    QVERIFY(writeBytes(document, "old text\r\n"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("state"))));
    ShellFixture shell;
    qunsetenv("XDG_STATE_HOME");
    shell.form.show();
    QApplication::setActiveWindow(&shell.form);
    QVERIFY(QTest::qWaitForWindowActive(&shell.form));
    auto* editor = shell.form.findChild<EditorPanel*>(QStringLiteral("Frame2"));
    QVERIFY(editor);
    // With a limit of 0 even this ten-byte document is not saved at once but in the background, so
    // the test needs no large file.
    editor->setSavedAtOnceLimit(0);
    // Shared by the test, the pacer and the timer below. Each lambda holds its own reference, so
    // the flag outlives a test that returns early, and it is atomic because the pacer may read it
    // from another thread.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Holds the save open until the flag is set. The check for cancellation matters when the test
    // fails before the release: without it a cancelled save would wait here for good.
    editor->setSavePacer([release](const platform::WorkControl& control) {
        while (!release->load() && !control.cancelled())
            QThread::yieldCurrentThread();
    });
    // Opened only after the limit and the pacer are in place, so the save that follows is already
    // bound by both.
    shell.form.openPaths({document});
    QWidget* text = shell.control(QStringLiteral("Text1"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("new "));
    QTest::mouseClick(shell.control(QStringLiteral("Command9")), Qt::LeftButton);
    // The disabled editing box shows that the save has started and is still held, so the leaving
    // below really meets a running save.
    QVERIFY(!text->isEnabled());
    // A zero timer fires only when events are next handled, and the test handles none itself. The
    // release therefore comes while the leaving waits for the save. A way out that did not wait
    // would return with the flag still false, and one that blocked without handling events would
    // never return.
    QTimer::singleShot(0, &shell.form, [release] { release->store(true); });

    // Ctrl+Q is sent to the form here, not to the editing box as in leaving_asksAboutUnsavedText,
    // because a disabled control takes no keys.
    if (way == QLatin1String("desktop"))
        QVERIFY(shell.form.close());
    else if (way == QLatin1String("Ctrl+Q"))
        QTest::keyClick(&shell.form, Qt::Key_Q, Qt::ControlModifier);
    else if (way == QLatin1String("Exit"))
        shell.chooseMenuEntry(QStringLiteral("Exit"));
    else
        emit qGuiApp->commitDataRequest(*manager);

    QVERIFY(release->load());
    // The text was typed at the start of the document, where the cursor stands after opening, so
    // "new " comes before "old text". The line ending stays CR LF.
    QCOMPARE(readBytes(document), QByteArray("new old text\r\n"));
    QVERIFY(shell.dialogs.saveQuestions().isEmpty());
    QVERIFY(shell.dialogs.messages().isEmpty());
    // The three ways of leaving close the window; a logout only has the data committed and leaves
    // it open.
    QCOMPARE(shell.form.isVisible(), way == QLatin1String("logout"));
    // No recovery copy may remain, since the text is safely in its file. A folder that was never
    // made lists as empty too.
    QVERIFY(QDir(folder.filePath(QStringLiteral("state/fiveinone/recovery")))
                .entryList({QStringLiteral("*.recovery")}, QDir::Files)
                .isEmpty());
}

void Form1Test::menu_hasSevenPlainEntriesInOrder()
{
    ShellFixture shell;
    const QList<QAction*> entries = shell.form.menuBar()->actions();
    const QStringList names = {QStringLiteral("TE"),       QStringLiteral("ST"),
                               QStringLiteral("Windows"),  QStringLiteral("IV"),
                               QStringLiteral("Calendar"), QStringLiteral("Credits"),
                               QStringLiteral("Exit")};
    const QStringList captions = {QStringLiteral("Text Editor"), QStringLiteral("Statistics"),
                                  QStringLiteral("Windows"),     QStringLiteral("Image Viewer"),
                                  QStringLiteral("Calendar"),    QStringLiteral("Credits"),
                                  QStringLiteral("Exit")};
    // Equal sizes come first so that names and captions can be indexed by the position of the
    // entry.
    QCOMPARE(entries.size(), names.size());
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QAction* entry = entries.at(index);
        QCOMPARE(entry->objectName(), names.at(index));
        QCOMPARE(entry->text(), captions.at(index));
        // A plain entry acts by itself and opens no submenu. It carries no shortcut either, so the
        // Ctrl+Q that leaves the program is not attached to the Exit entry.
        QVERIFY(entry->menu() == nullptr);
        QVERIFY(entry->shortcuts().isEmpty());
        // A caption with an "&" before a letter would give that letter as an Alt shortcut; an
        // empty result means there is none.
        QVERIFY(QKeySequence::mnemonic(entry->text()).isEmpty());
    }
    // The menu bar must stay inside the window instead of being handed to the desktop's own menu
    // bar.
    QVERIFY(!shell.form.menuBar()->isNativeMenuBar());
}

void Form1Test::window_hasCaptionIconAndNoControlBox()
{
    ShellFixture shell;
    QCOMPARE(shell.form.windowTitle(), platform::applicationTitle());
    QCOMPARE(labelText(shell, QStringLiteral("Label22")), platform::applicationTitle());

    const Qt::WindowFlags flags = shell.form.windowFlags();
    // This flag switches off the title bar's default set of buttons, so what remains is only what
    // is asked for by name: the title, without system menu, minimize, maximize or close.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));

    const QList<QSize> sizes = shell.form.windowIcon().availableSizes();
    // Comparing the whole list means the icon has one size only, 48 by 48.
    QCOMPARE(sizes, QList<QSize>{QSize(48, 48)});
}

void Form1Test::credits_showProjectDetails()
{
    ShellFixture shell;
    QCOMPARE(labelText(shell, QStringLiteral("Label2")), QStringLiteral("Credits"));
    QCOMPARE(labelText(shell, QStringLiteral("Label3")),
             QStringLiteral("Created By:  ") + credits::authorName());
    QCOMPARE(labelText(shell, QStringLiteral("Label4")),
             QStringLiteral("Address: ") + credits::address());
    // The long text is checked at its two ends: the fixed opening up to the mail address, then the
    // address and telephone number that close it.
    QVERIFY(labelText(shell, QStringLiteral("Label5"))
                .startsWith(QStringLiteral("I think this small program helped you a lot!! If any "
                                           "problem persists, please don't hesitate to contact "
                                           "me by my E-mail: ")));
    QVERIFY(labelText(shell, QStringLiteral("Label5"))
                .endsWith(credits::email() + QStringLiteral("    Ph: ") + credits::phone()));
    QCOMPARE(labelText(shell, QStringLiteral("Label6")), QStringLiteral("Photo:"));
    QVERIFY(credits::email().endsWith(QStringLiteral("@example.org")));
}

void Form1Test::controls_haveAccessibleNames()
{
    ShellFixture shell;
    shell.form.show();
    const QStringList names = {
        QStringLiteral("Label22"),   QStringLiteral("Label7"),    QStringLiteral("Label8"),
        QStringLiteral("Command23"), QStringLiteral("Command24"), QStringLiteral("Check2"),
        QStringLiteral("Check1"),    QStringLiteral("Label11"),   QStringLiteral("Label12"),
        QStringLiteral("Label13"),   QStringLiteral("Label14"),   QStringLiteral("Label15"),
        QStringLiteral("Frame1"),    QStringLiteral("Label2"),    QStringLiteral("Label3"),
        QStringLiteral("Label4"),    QStringLiteral("Label5"),    QStringLiteral("Label6"),
        QStringLiteral("Command1"),
    };
    // The messages carry the control's name, as a failure inside the loop would not otherwise tell
    // which control it was.
    for (const QString& name : names) {
        QWidget* control = shell.control(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible != nullptr, qPrintable(name));
        // This is the name that assistive technology such as a screen reader announces, so an
        // empty one would leave the control unnamed to its user.
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(name));
    }
}

void Form1Test::onTop_followsTheBoxWithoutUnmaximizing()
{
    ShellFixture shell;
    // Maximized before the box is clicked, because setting window flags on a shown widget the
    // usual way hides it and can lose its state.
    shell.form.showMaximized();
    // Taken before the first click, so that the later comparison can tell whether the native
    // window was replaced.
    QWindow* nativeWindow = shell.form.windowHandle();
    auto* onTop = shell.form.findChild<QCheckBox*>(QStringLiteral("Check2"));

    QTest::mouseClick(onTop, Qt::LeftButton);
    QVERIFY(onTop->isChecked());
    // The widget and its native window each hold flags of their own. Both must change, or the two
    // would disagree about whether the window is on top.
    QVERIFY(shell.form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(nativeWindow->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(shell.form.windowHandle(), nativeWindow);
    QVERIFY(shell.form.isVisible());
    QVERIFY(shell.form.isMaximized());

    // The way back is tested as fully as the way there: clearing the box must remove both flags
    // and still leave the window shown and maximized.
    QTest::mouseClick(onTop, Qt::LeftButton);
    QVERIFY(!onTop->isChecked());
    QVERIFY(!shell.form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!nativeWindow->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(shell.form.isVisible());
    QVERIFY(shell.form.isMaximized());
    // The title bar stays without buttons.
    QVERIFY(!shell.form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

void Form1Test::cdDoor_withoutDrive_showsNothing()
{
    // A test must not move the tray of a real drive.
    for (const char* device : {"/dev/cdrom", "/dev/sr0", "/dev/sr1", "/dev/sr2", "/dev/sr3"})
        if (QFileInfo::exists(QString::fromLatin1(device)))
            QSKIP("this machine has a CD drive");
    ShellFixture shell;
    shell.form.show();
    // Both buttons are pressed in turn, and neither may put up a message or close the window when
    // there is no drive to act on.
    QTest::mouseClick(shell.form.findChild<QPushButton*>(QStringLiteral("Command23")),
                      Qt::LeftButton);
    QTest::mouseClick(shell.form.findChild<QPushButton*>(QStringLiteral("Command24")),
                      Qt::LeftButton);
    QVERIFY(shell.dialogs.messages().isEmpty());
    QVERIFY(shell.form.isVisible());
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because a class with Q_OBJECT that is defined in a source file needs its generated code in the
// same file.
QTEST_MAIN(Form1Test)
#include "test_form1.moc"
