// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "statistics/statisticspanel.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestStatisticsPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_haveTheirFontsAndNames_data();
    void controls_haveTheirFontsAndNames();
    void tabOrder_followsTheVisualOrder();
    void sequence_givesCountMeanAndDeviation_data();
    void sequence_givesCountMeanAndDeviation();
    void typedCharacters_areFiltered_data();
    void typedCharacters_areFiltered();
    void decimalComma_typesThePointWhereTheLocaleWritesOne_data();
    void decimalComma_typesThePointWhereTheLocaleWritesOne();
    void keysWithoutCharacters_areNotFiltered_data();
    void keysWithoutCharacters_areNotFiltered();
    void pastedText_isNotFiltered();
    void command_givesTheFocusToTheEntryBox_data();
    void command_givesTheFocusToTheEntryBox();
    void compute_withFewerThanTwoValues_onlyBeeps_data();
    void compute_withFewerThanTwoValues_onlyBeeps();
    void newSequence_startsAgainFromZero();
    void results_stayUntilTheNextCompute();
    void entryBeyondDouble_isRefusedWithABeep_data();
    void entryBeyondDouble_isRefusedWithABeep();
    void state_isKeptAcrossHideAndShow();

private:
    template <typename Widget> Widget* control(const char* name) const
    {
        return m_panel->findChild<Widget*>(QLatin1String(name));
    }
    QLineEdit* entryBox() const { return control<QLineEdit>("Text5"); }
    QString labelText(const char* name) const { return control<QLabel>(name)->text(); }
    void click(const char* button) const
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    void paste(const QString& text) const
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(entryBox(), Qt::Key_V, Qt::ControlModifier);
    }
    void acceptTyped(const QStringList& entries) const
    {
        for (const QString& entry : entries) {
            QTest::keyClicks(entryBox(), entry);
            QTest::keyClick(entryBox(), Qt::Key_Return);
        }
    }

    QLocale m_locale; // the default locale before the test, which cleanup() sets again
    CountingBeeper* m_beeper = nullptr;
    QWidget* m_window = nullptr;
    StatisticsPanel* m_panel = nullptr;
};

void TestStatisticsPanel::init()
{
    // The design's filter, in which a comma is dropped, is the English one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_beeper = new CountingBeeper;
    m_window = new QWidget;
    m_window->resize(800, 600);
    m_panel = new StatisticsPanel(*m_beeper, m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestStatisticsPanel::cleanup()
{
    QLocale::setDefault(m_locale);
    delete m_window;
    delete m_beeper;
    m_window = nullptr;
    m_panel = nullptr;
    m_beeper = nullptr;
}

void TestStatisticsPanel::controls_haveTheirFontsAndNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("designFont");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("accessibleName");

    QTest::newRow("Label10") << QStringLiteral("Label10") << true << 9.75 << true
                             << QStringLiteral("Number of Values");
    // A result box is named by its caption; its value is its description.
    QTest::newRow("Label16") << QStringLiteral("Label16") << true << 12.0 << false
                             << QStringLiteral("Number of Values");
    QTest::newRow("Label17") << QStringLiteral("Label17") << true << 9.75 << true
                             << QStringLiteral("Enter Number");
    QTest::newRow("Text5") << QStringLiteral("Text5") << false << 0.0 << false
                           << QStringLiteral("Enter Number");
    QTest::newRow("Command6") << QStringLiteral("Command6") << false << 0.0 << false
                              << QStringLiteral("Accept Number");
    QTest::newRow("Command7") << QStringLiteral("Command7") << false << 0.0 << false
                              << QStringLiteral("Compute");
    QTest::newRow("Command8") << QStringLiteral("Command8") << false << 0.0 << false
                              << QStringLiteral("New Sequence");
    QTest::newRow("Label18") << QStringLiteral("Label18") << true << 9.75 << true
                             << QStringLiteral("Mean");
    QTest::newRow("Label19") << QStringLiteral("Label19") << true << 12.0 << false
                             << QStringLiteral("Mean");
    QTest::newRow("Label20") << QStringLiteral("Label20") << true << 9.75 << true
                             << QStringLiteral("Standard Deviation");
    QTest::newRow("Label21") << QStringLiteral("Label21") << true << 12.0 << false
                             << QStringLiteral("Standard Deviation");
}

// The frame's bold caption font must not pass down to the controls that keep the window's font.
void TestStatisticsPanel::controls_haveTheirFontsAndNames()
{
    QFETCH(QString, name);
    QFETCH(bool, designFont);
    QFETCH(qreal, pointSize);
    QFETCH(bool, bold);
    QFETCH(QString, accessibleName);

    auto* widget = m_panel->findChild<QWidget*>(name);
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QCOMPARE(widget->font().bold(), bold);
    if (designFont) {
        QCOMPARE(widget->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(widget->font().pointSizeF(), pointSize);
    } else {
        QCOMPARE(widget->font().family(), QApplication::font(widget).family());
        QCOMPARE(widget->font().pointSizeF(), QApplication::font(widget).pointSizeF());
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

void TestStatisticsPanel::tabOrder_followsTheVisualOrder()
{
    QWidget* widget = entryBox();
    QStringList order{widget->objectName()};
    for (int step = 0; step < 3; ++step) {
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        order << widget->objectName();
    }
    QCOMPARE(order, (QStringList{QStringLiteral("Text5"), QStringLiteral("Command6"),
                                 QStringLiteral("Command7"), QStringLiteral("Command8")}));
}

void TestStatisticsPanel::sequence_givesCountMeanAndDeviation_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("deviation");

    QTest::newRow("spread of eight")
        << QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("4"),
                       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("5"),
                       QStringLiteral("7"), QStringLiteral("9")}
        << QStringLiteral(" 8") << QStringLiteral(" 5") << QStringLiteral(" 2.13809");
    QTest::newRow("one and two") << QStringList{QStringLiteral("1"), QStringLiteral("2")}
                                 << QStringLiteral(" 2") << QStringLiteral(" 1.5")
                                 << QStringLiteral(" .7071068");
    QTest::newRow("three tenths") << QStringList{QStringLiteral(".1"), QStringLiteral(".1"),
                                                 QStringLiteral(".1")}
                                  << QStringLiteral(" 3") << QStringLiteral(" .1")
                                  << QStringLiteral(" 0");
    QTest::newRow("tenths near ten thousand")
        << QStringList{QStringLiteral("10000.1"), QStringLiteral("10000.2"),
                       QStringLiteral("10000.3")}
        << QStringLiteral(" 3") << QStringLiteral(" 10000.2") << QStringLiteral(" .1");
    QTest::newRow("negative values")
        << QStringList{QStringLiteral("-2.5"), QStringLiteral("-7.25"), QStringLiteral("3")}
        << QStringLiteral(" 3") << QStringLiteral("-2.25") << QStringLiteral(" 5.129571");
    QTest::newRow("empty entry counts as zero")
        << QStringList{QString(), QStringLiteral("4")} << QStringLiteral(" 2")
        << QStringLiteral(" 2") << QStringLiteral(" 2.828427");
    QTest::newRow("entries read up to their first number")
        << QStringList{QStringLiteral("12.5.3"), QStringLiteral("5-3"), QStringLiteral("-"),
                       QStringLiteral("."), QStringLiteral("-.5")}
        << QStringLiteral(" 5") << QStringLiteral(" 3.4") << QStringLiteral(" 5.561025");
    QStringList twoHundred;
    for (int value = 1; value <= 200; ++value)
        twoHundred << QString::number(value);
    QTest::newRow("two hundred values") << twoHundred << QStringLiteral(" 200")
                                        << QStringLiteral(" 100.5") << QStringLiteral(" 57.87918");
}

void TestStatisticsPanel::sequence_givesCountMeanAndDeviation()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, count);
    QFETCH(QString, mean);
    QFETCH(QString, deviation);

    for (qsizetype index = 0; index < entries.size(); ++index) {
        QTest::keyClicks(entryBox(), entries[index]);
        QCOMPARE(entryBox()->text(), entries[index]);
        // Both ways of accepting, Enter in the box and the button, take turns.
        if (index % 2 == 0)
            QTest::keyClick(entryBox(), Qt::Key_Return);
        else
            click("Command6");
        QCOMPARE(entryBox()->text(), QString());
        QCOMPARE(labelText("Label16"), QLatin1Char(' ') + QString::number(index + 1));
    }
    click("Command7");

    QCOMPARE(labelText("Label16"), count);
    QCOMPARE(labelText("Label19"), mean);
    QCOMPARE(labelText("Label21"), deviation);
    QCOMPARE(m_beeper->count(), 0);
}

void TestStatisticsPanel::typedCharacters_areFiltered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("digits") << QStringLiteral("0123456789") << QStringLiteral("0123456789");
    QTest::newRow("minus sign") << QStringLiteral("-") << QStringLiteral("-");
    QTest::newRow("point") << QStringLiteral(".") << QStringLiteral(".");
    QTest::newRow("minus and point anywhere, many times")
        << QStringLiteral("5-.-3..") << QStringLiteral("5-.-3..");
    QTest::newRow("small letter") << QStringLiteral("a") << QString();
    QTest::newRow("exponent letter") << QStringLiteral("E") << QString();
    QTest::newRow("blank") << QStringLiteral(" ") << QString();
    QTest::newRow("plus sign") << QStringLiteral("+") << QString();
    QTest::newRow("comma") << QStringLiteral(",") << QString();
    QTest::newRow("slash") << QStringLiteral("/") << QString();
    QTest::newRow("letter with accent") << QStringLiteral("\u00e9") << QString();
    QTest::newRow("digit of another script") << QStringLiteral("\u0663") << QString();
    QTest::newRow("letters among digits") << QStringLiteral("1a2 b3") << QStringLiteral("123");
    QTest::newRow("backspace deletes") << QStringLiteral("12\b3") << QStringLiteral("13");
}

void TestStatisticsPanel::typedCharacters_areFiltered()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    for (const QChar character : typed) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(entryBox(), static_cast<char>(character.unicode()));
        } else {
            // QTest knows only ASCII keys; other characters come as the keyboard would send them.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(entryBox(), &press);
        }
    }
    QCOMPARE(entryBox()->text(), shown);
    QCOMPARE(labelText("Label16"), QStringLiteral("0"));
}

void TestStatisticsPanel::decimalComma_typesThePointWhereTheLocaleWritesOne_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("counted"); // the mean of two such entries: the value itself

    const auto row = [](const char* name, const char* locale, const char* typed, const char* shown,
                        const char* counted) {
        QTest::newRow(name) << QString::fromUtf8(locale) << QString::fromUtf8(typed)
                            << QString::fromUtf8(shown) << QString::fromUtf8(counted);
    };
    row("German comma", "de_DE", "2,5", "2.5", " 2.5");
    row("French comma", "fr_FR", "2,5", "2.5", " 2.5");
    row("German negative fraction", "de_DE", "-0,75", "-0.75", "-.75");
    row("German point still a point", "de_DE", "2.5", "2.5", " 2.5");
    row("French comma among filtered keys", "fr_FR", "1 2,a5", "12.5", " 12.5");
    // A comma is a thousands mark in English, and in Swiss German, whose decimal mark is the
    // point: there it is dropped, as the design's filter drops it.
    row("American comma dropped", "en_US", "2,5", "25", " 25");
    row("American point", "en_US", "2.5", "2.5", " 2.5");
    row("Swiss German comma dropped", "de_CH", "1,250", "1250", " 1250");
}

void TestStatisticsPanel::decimalComma_typesThePointWhereTheLocaleWritesOne()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, counted);
    QLocale::setDefault(QLocale(locale));

    for (int entry = 0; entry < 2; ++entry) {
        QTest::keyClicks(entryBox(), typed);
        QCOMPARE(entryBox()->text(), shown);
        QTest::keyClick(entryBox(), Qt::Key_Return);
    }
    click("Command7");

    QCOMPARE(labelText("Label16"), QStringLiteral(" 2"));
    QCOMPARE(labelText("Label19"), counted);
    QCOMPARE(labelText("Label21"), QStringLiteral(" 0"));
}

void TestStatisticsPanel::keysWithoutCharacters_areNotFiltered_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("shown");

    QTest::newRow("home then delete")
        << QKeySequence(Qt::Key_Home, Qt::Key_Delete) << QStringLiteral("23");
    QTest::newRow("left arrow then a digit")
        << QKeySequence(Qt::Key_Left, Qt::Key_9) << QStringLiteral("1293");
    QTest::newRow("end after home")
        << QKeySequence(Qt::Key_Home, Qt::Key_End, Qt::Key_4) << QStringLiteral("1234");
    QTest::newRow("select all shortcut then backspace")
        << QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_A),
                        QKeyCombination(Qt::Key_Backspace))
        << QString();
}

void TestStatisticsPanel::keysWithoutCharacters_areNotFiltered()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, shown);

    QTest::keyClicks(entryBox(), QStringLiteral("123"));
    QTest::keySequence(entryBox(), keys);
    QCOMPARE(entryBox()->text(), shown);
}

void TestStatisticsPanel::pastedText_isNotFiltered()
{
    paste(QStringLiteral("2e1 apples"));
    QCOMPARE(entryBox()->text(), QStringLiteral("2e1 apples"));
    QTest::keyClick(entryBox(), Qt::Key_Return);
    acceptTyped({QStringLiteral("10")});
    click("Command7");

    QCOMPARE(labelText("Label16"), QStringLiteral(" 2"));
    QCOMPARE(labelText("Label19"), QStringLiteral(" 15"));
    QCOMPARE(labelText("Label21"), QStringLiteral(" 7.071068"));
}

void TestStatisticsPanel::command_givesTheFocusToTheEntryBox_data()
{
    QTest::addColumn<QString>("button");

    QTest::newRow("Accept Number") << QStringLiteral("Command6");
    QTest::newRow("Compute") << QStringLiteral("Command7");
    QTest::newRow("New Sequence") << QStringLiteral("Command8");
}

void TestStatisticsPanel::command_givesTheFocusToTheEntryBox()
{
    QFETCH(QString, button);

    acceptTyped({QStringLiteral("1"), QStringLiteral("2")});
    auto* pushButton = m_panel->findChild<QPushButton*>(button);
    pushButton->setFocus();
    QCOMPARE(m_panel->focusWidget(), pushButton);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QCOMPARE(m_panel->focusWidget(), entryBox());
}

void TestStatisticsPanel::compute_withFewerThanTwoValues_onlyBeeps_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("newSequenceFirst");

    QTest::newRow("no values") << QStringList{} << false;
    QTest::newRow("one value") << QStringList{QStringLiteral("5")} << false;
    QTest::newRow("right after New Sequence") << QStringList{} << true;
    QTest::newRow("one value after New Sequence") << QStringList{QStringLiteral("5")} << true;
}

void TestStatisticsPanel::compute_withFewerThanTwoValues_onlyBeeps()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, newSequenceFirst);

    if (newSequenceFirst) {
        acceptTyped({QStringLiteral("1"), QStringLiteral("2")});
        click("Command7");
        click("Command8");
    }
    acceptTyped(entries);
    QTest::keyClicks(entryBox(), QStringLiteral("7"));
    const QString count = labelText("Label16");
    const QString mean = labelText("Label19");
    const QString deviation = labelText("Label21");

    click("Command7");

    QCOMPARE(m_beeper->count(), 1);
    QCOMPARE(labelText("Label16"), count);
    QCOMPARE(labelText("Label19"), mean);
    QCOMPARE(labelText("Label21"), deviation);
    QCOMPARE(entryBox()->text(), QStringLiteral("7"));
}

void TestStatisticsPanel::newSequence_startsAgainFromZero()
{
    acceptTyped({QStringLiteral("1"), QStringLiteral("2")});
    click("Command7");
    QTest::keyClicks(entryBox(), QStringLiteral("7"));

    click("Command8");

    QCOMPARE(labelText("Label16"), QStringLiteral("0"));
    QCOMPARE(entryBox()->text(), QString());
    QCOMPARE(labelText("Label19"), QString());
    QCOMPARE(labelText("Label21"), QString());
    QCOMPARE(m_beeper->count(), 0);

    acceptTyped({QStringLiteral("4")});
    QCOMPARE(labelText("Label16"), QStringLiteral(" 1"));
    acceptTyped({QStringLiteral("6")});
    click("Command7");
    QCOMPARE(labelText("Label19"), QStringLiteral(" 5"));
    QCOMPARE(labelText("Label21"), QStringLiteral(" 1.414214"));
}

void TestStatisticsPanel::results_stayUntilTheNextCompute()
{
    acceptTyped({QStringLiteral("1"), QStringLiteral("2")});
    click("Command7");
    acceptTyped({QStringLiteral("30")});

    QCOMPARE(labelText("Label16"), QStringLiteral(" 3"));
    QCOMPARE(labelText("Label19"), QStringLiteral(" 1.5"));
    QCOMPARE(labelText("Label21"), QStringLiteral(" .7071068"));

    click("Command7");
    QCOMPARE(labelText("Label19"), QStringLiteral(" 11"));
    QCOMPARE(labelText("Label21"), QStringLiteral(" 16.46208"));
}

void TestStatisticsPanel::entryBeyondDouble_isRefusedWithABeep_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("typed");

    QTest::newRow("pasted exponent beyond double") << QStringLiteral("1e400") << false;
    QTest::newRow("pasted negative beyond double") << QStringLiteral("-1E400") << false;
    QTest::newRow("four hundred typed digits")
        << QStringLiteral("1") + QString(400, QLatin1Char('0')) << true;
    QTest::newRow("square beyond double") << QStringLiteral("1e200") << false;
}

// One bad entry must not poison the sequence: the count and the results stay as before.
void TestStatisticsPanel::entryBeyondDouble_isRefusedWithABeep()
{
    QFETCH(QString, entry);
    QFETCH(bool, typed);

    acceptTyped({QStringLiteral("1"), QStringLiteral("2")});
    if (typed)
        QTest::keyClicks(entryBox(), entry);
    else
        paste(entry);
    QCOMPARE(entryBox()->text(), entry);

    QTest::keyClick(entryBox(), Qt::Key_Return);

    QCOMPARE(m_beeper->count(), 1);
    QCOMPARE(labelText("Label16"), QStringLiteral(" 2"));
    QCOMPARE(entryBox()->text(), entry);
    QCOMPARE(entryBox()->selectedText(), entry);

    // The next digit replaces the refused entry.
    acceptTyped({QStringLiteral("3")});
    click("Command7");
    QCOMPARE(labelText("Label16"), QStringLiteral(" 3"));
    QCOMPARE(labelText("Label19"), QStringLiteral(" 2"));
    QCOMPARE(labelText("Label21"), QStringLiteral(" 1"));
    QCOMPARE(m_beeper->count(), 1);
}

void TestStatisticsPanel::state_isKeptAcrossHideAndShow()
{
    acceptTyped({QStringLiteral("1"), QStringLiteral("2")});
    click("Command7");
    QTest::keyClicks(entryBox(), QStringLiteral("3"));

    m_panel->hide();
    m_panel->show();

    QCOMPARE(labelText("Label16"), QStringLiteral(" 2"));
    QCOMPARE(labelText("Label19"), QStringLiteral(" 1.5"));
    QCOMPARE(labelText("Label21"), QStringLiteral(" .7071068"));
    QCOMPARE(entryBox()->text(), QStringLiteral("3"));

    QTest::keyClick(entryBox(), Qt::Key_Return);
    click("Command7");
    QCOMPARE(labelText("Label16"), QStringLiteral(" 3"));
    QCOMPARE(labelText("Label19"), QStringLiteral(" 2"));
    QCOMPARE(labelText("Label21"), QStringLiteral(" 1"));
}

QTEST_MAIN(TestStatisticsPanel)
#include "test_statisticspanel.moc"
