// SPDX-License-Identifier: GPL-3.0-or-later
// The real input box: the answer typed or nothing, the text it starts with, and a width that
// holds its whole title.
#include "platform/dialogs.h"

#include <functional>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inputBox_givesTheAnswerOrNothing_data();
    void inputBox_givesTheAnswerOrNothing();
    void inputBox_holdsItsWholeTitle_data();
    void inputBox_holdsItsWholeTitle();
};

namespace {

// Runs the action on the input box once it is shown, from inside its own event loop.
void whenShown(const std::function<void(QInputDialog&)>& action)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->deleteLater();
        action(*box);
    });
    poll->start(10);
}

} // namespace

void TestDialogs::initTestCase()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Tavin's 5-in-1 Software"));
}

void TestDialogs::inputBox_givesTheAnswerOrNothing_data()
{
    QTest::addColumn<QString>("given"); // what the answer's line starts out holding
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK") << QString() << QStringLiteral("12") << true << QStringLiteral("12");
    QTest::newRow("Cancel") << QString() << QStringLiteral("12") << false << QString();
    QTest::newRow("OK on the text given")
        << QStringLiteral("caf\u00e9") << QString() << true << QStringLiteral("caf\u00e9");
    QTest::newRow("typing over the text given")
        << QStringLiteral("caf\u00e9") << QStringLiteral("tea") << true << QStringLiteral("tea");
    QTest::newRow("Cancel on the text given")
        << QStringLiteral("caf\u00e9") << QString() << false << QString();
}

void TestDialogs::inputBox_givesTheAnswerOrNothing()
{
    QFETCH(QString, given);
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(QString, answer);
    QString prompt;
    whenShown([&prompt, &typed, accept](QInputDialog& box) {
        prompt = box.labelText();
        QTest::keyClicks(box.findChild<QLineEdit*>(), typed);
        if (accept)
            box.accept();
        else
            box.reject();
    });
    platform::QtDialogs dialogs;
    QCOMPARE(
        dialogs.inputBox(QStringLiteral("Font size (points):"), QStringLiteral("Font Size"), given),
        answer);
    QCOMPARE(prompt, QStringLiteral("Font size (points):"));
}

void TestDialogs::inputBox_holdsItsWholeTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("short title") << QStringLiteral("Taille") << QStringLiteral("Taille :");
    QTest::newRow("German colour")
        << QStringLiteral("Schriftfarbe") << QStringLiteral("Farbnummer (1 bis 15):");
    QTest::newRow("German folder")
        << QStringLiteral("Neuen Ordner erstellen") << QStringLiteral("Name des neuen Ordners:");
}

// The window system shows "title — application"; the box leaves room for it beside the
// title bar's buttons, whatever the length of its prompt.
void TestDialogs::inputBox_holdsItsWholeTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int titleWidth =
        metrics.horizontalAdvance(title + QStringLiteral(" \u2014 Tavin's 5-in-1 Software"));
    int width = 0;
    QString shownTitle;
    whenShown([&width, &shownTitle](QInputDialog& box) {
        width = box.width();
        shownTitle = box.windowTitle();
        box.reject();
    });
    platform::QtDialogs dialogs;
    dialogs.inputBox(prompt, title);
    QCOMPARE(shownTitle, title);
    QVERIFY2(width >= titleWidth + 4 * metrics.height(),
             qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleWidth)));
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
