// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/datetime.h"

#include <QTest>

namespace {

QLocale american()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

class TestDateTime : public QObject
{
    Q_OBJECT

private slots:
    void patterns_inAmericanEnglish_data();
    void patterns_inAmericanEnglish();
    void timeText_hasSecondsAndNoZone_data();
    void timeText_hasSecondsAndNoZone();
    void timeText_leavesNoZoneRemainsInAnyLocale();
    void dateText_isTheShortForm();
    void dateText_writesTheYearWhole_data();
    void dateText_writesTheYearWhole();
    void time12_followsTheLocaleClock_data();
    void time12_followsTheLocaleClock();
    void dateTimeText_joinsDateAndTimeWithOneBlank();
    void time12_usesTheLocaleDesignators();
    void elapsedText_countsHoursOnPastADay_data();
    void elapsedText_countsHoursOnPastADay();
};

void TestDateTime::patterns_inAmericanEnglish_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<platform::DatePattern>("pattern");
    QTest::addColumn<QString>("expected");

    const QDateTime afternoon(QDate(2026, 3, 5), QTime(14, 5, 9));
    const QDateTime afterMidnight(QDate(2026, 12, 22), QTime(0, 30, 0));
    const QDateTime noon(QDate(2026, 1, 31), QTime(12, 0, 0));
    const QDateTime lastSecond(QDate(999, 7, 4), QTime(23, 59, 59));
    using platform::DatePattern;

    QTest::newRow("weekday") << afternoon << DatePattern::Weekday << QStringLiteral("Thursday");
    QTest::newRow("weekday in December")
        << afterMidnight << DatePattern::Weekday << QStringLiteral("Tuesday");
    QTest::newRow("month") << afternoon << DatePattern::MonthName << QStringLiteral("March");
    QTest::newRow("month in December")
        << afterMidnight << DatePattern::MonthName << QStringLiteral("December");
    QTest::newRow("day without leading zero")
        << afternoon << DatePattern::Day << QStringLiteral("5");
    QTest::newRow("two-digit day") << afterMidnight << DatePattern::Day << QStringLiteral("22");
    QTest::newRow("year") << afternoon << DatePattern::Year << QStringLiteral("2026");
    QTest::newRow("year with three digits")
        << lastSecond << DatePattern::Year << QStringLiteral("0999");
    QTest::newRow("afternoon on 12-hour clock")
        << afternoon << DatePattern::Time12 << QStringLiteral("2:05:09 PM");
    QTest::newRow("after midnight on 12-hour clock")
        << afterMidnight << DatePattern::Time12 << QStringLiteral("12:30:00 AM");
    QTest::newRow("noon on 12-hour clock")
        << noon << DatePattern::Time12 << QStringLiteral("12:00:00 PM");
    QTest::newRow("last second on 12-hour clock")
        << lastSecond << DatePattern::Time12 << QStringLiteral("11:59:59 PM");
    QTest::newRow("afternoon on 24-hour clock")
        << afternoon << DatePattern::Time24 << QStringLiteral("14:05:09");
    QTest::newRow("after midnight on 24-hour clock")
        << afterMidnight << DatePattern::Time24 << QStringLiteral("00:30:00");
}

void TestDateTime::patterns_inAmericanEnglish()
{
    QFETCH(QDateTime, moment);
    QFETCH(platform::DatePattern, pattern);
    QFETCH(QString, expected);
    QCOMPARE(platform::formatDateTime(moment, pattern, american()), expected);
}

void TestDateTime::timeText_hasSecondsAndNoZone_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    const QTime afternoon(14, 5, 9);
    QTest::newRow("American afternoon") << american() << afternoon << QStringLiteral("2:05:09 PM");
    QTest::newRow("American after midnight")
        << american() << QTime(0, 30, 0) << QStringLiteral("12:30:00 AM");
    QTest::newRow("American noon")
        << american() << QTime(12, 0, 0) << QStringLiteral("12:00:00 PM");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << afternoon
                            << QStringLiteral("14:05:09");
    // These put the zone in brackets, in parentheses, or after a quoted literal.
    QTest::newRow("Catalan") << QLocale(QLocale::Catalan, QLocale::Spain) << afternoon
                             << QStringLiteral("14:05:09");
    QTest::newRow("Basque") << QLocale(QLocale::Basque, QLocale::Spain) << afternoon
                            << QStringLiteral("14:05:09");
    QTest::newRow("Bulgarian") << QLocale(QLocale::Bulgarian, QLocale::Bulgaria) << afternoon
                               << QStringLiteral("14:05:09 ч.");
    QTest::newRow("C") << QLocale::c() << afternoon << QStringLiteral("14:05:09");
}

void TestDateTime::timeText_hasSecondsAndNoZone()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(platform::timeText(time, locale), expected);
}

void TestDateTime::timeText_leavesNoZoneRemainsInAnyLocale()
{
    const QTime time(14, 5, 9);
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        const QString text = platform::timeText(time, locale);
        const QByteArray name = locale.name().toUtf8();
        QVERIFY2(!text.isEmpty(), name.constData());
        QVERIFY2(!text.front().isSpace() && !text.back().isSpace(), name.constData());
        QVERIFY2(!text.endsWith(QLatin1Char(',')), name.constData());
        QVERIFY2(!text.contains(QStringLiteral("()")) && !text.contains(QStringLiteral("[]")),
                 name.constData());
        // The seconds are there: the text changes when only they change.
        QVERIFY2(text != platform::timeText(time.addSecs(1), locale), name.constData());
    }
}

void TestDateTime::dateText_isTheShortForm()
{
    const QDate date(2026, 3, 5);
    QCOMPARE(platform::dateText(date, american()), american().toString(date, QLocale::ShortFormat));
    QVERIFY(platform::dateText(date, american()).contains(QLatin1String("3/5/")));
}

void TestDateTime::dateTimeText_joinsDateAndTimeWithOneBlank()
{
    const QDateTime moment(QDate(2026, 3, 5), QTime(14, 5, 9));
    QCOMPARE(platform::dateTimeText(moment, american()),
             platform::dateText(moment.date(), american()) + QStringLiteral(" 2:05:09 PM"));
}

void TestDateTime::time12_usesTheLocaleDesignators()
{
    // A locale on the 12-hour clock whose designators are its own, not "AM" and "PM".
    const QLocale spanish(QLocale::Spanish, QLocale::UnitedStates);
    const QDate date(2026, 3, 5);
    QCOMPARE(platform::formatDateTime(QDateTime(date, QTime(9, 0, 0)),
                                      platform::DatePattern::Time12, spanish),
             QStringLiteral("9:00:00 ") + spanish.amText());
    QCOMPARE(platform::formatDateTime(QDateTime(date, QTime(21, 0, 0)),
                                      platform::DatePattern::Time12, spanish),
             QStringLiteral("9:00:00 ") + spanish.pmText());
    QVERIFY(spanish.amText() != QLatin1String("AM"));
}

void TestDateTime::dateText_writesTheYearWhole_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");

    // German and Swiss German give "dd.MM.yy", French "dd/MM/yyyy" already.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringLiteral("05.03.2026");
    QTest::newRow("Swiss German") << QLocale(QLocale::German, QLocale::Switzerland)
                                  << QStringLiteral("05.03.2026");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France)
                            << QStringLiteral("05/03/2026");
    QTest::newRow("Italian") << QLocale(QLocale::Italian, QLocale::Italy)
                             << QStringLiteral("05/03/2026");
    QTest::newRow("Korean, year first")
        << QLocale(QLocale::Korean, QLocale::SouthKorea) << QStringLiteral("2026. 3. 5.");
    // English keeps its short form.
    QTest::newRow("American English") << american() << QStringLiteral("3/5/26");
    QTest::newRow("Australian English")
        << QLocale(QLocale::English, QLocale::Australia) << QStringLiteral("5/3/26");
}

void TestDateTime::dateText_writesTheYearWhole()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(platform::dateText(QDate(2026, 3, 5), locale), expected);
    QCOMPARE(platform::dateTimeText(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)), locale),
             expected + QLatin1Char(' ') + platform::timeText(QTime(14, 5, 9), locale));
}

void TestDateTime::time12_followsTheLocaleClock_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale french(QLocale::French, QLocale::France);
    const QTime afternoon(14, 5, 9);
    const QTime early(3, 17, 17);
    // Clocks that run to 24 hours, their hours written as the locale's time form writes them.
    QTest::newRow("German afternoon") << german << afternoon << QStringLiteral("14:05:09");
    QTest::newRow("German early morning") << german << early << QStringLiteral("03:17:17");
    QTest::newRow("German midnight") << german << QTime(0, 30, 0) << QStringLiteral("00:30:00");
    QTest::newRow("French afternoon") << french << afternoon << QStringLiteral("14:05:09");
    QTest::newRow("French early morning") << french << early << QStringLiteral("03:17:17");
    QTest::newRow("British afternoon") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                       << afternoon << QStringLiteral("14:05:09");
    QTest::newRow("Catalan, hours without a leading zero")
        << QLocale(QLocale::Catalan, QLocale::Spain) << early << QStringLiteral("3:17:17");
    QTest::newRow("Chinese, zone before the time")
        << QLocale(QLocale::Chinese, QLocale::China) << afternoon << QStringLiteral("14:05:09");
    // Clocks on 12 hours keep the designator.
    QTest::newRow("American early morning") << american() << early << QStringLiteral("3:17:17 AM");
    QTest::newRow("Korean afternoon")
        << QLocale(QLocale::Korean, QLocale::SouthKorea) << afternoon
        << QStringLiteral("2:05:09 ") + QLocale(QLocale::Korean, QLocale::SouthKorea).pmText();
}

void TestDateTime::time12_followsTheLocaleClock()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(platform::formatDateTime(QDateTime(QDate(2026, 3, 5), time),
                                      platform::DatePattern::Time12, locale),
             expected);
}

void TestDateTime::elapsedText_countsHoursOnPastADay_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << qint64{0} << QStringLiteral("00:00:00");
    QTest::newRow("under a minute") << qint64{59} << QStringLiteral("00:00:59");
    QTest::newRow("one minute") << qint64{60} << QStringLiteral("00:01:00");
    QTest::newRow("over an hour") << qint64{3723} << QStringLiteral("01:02:03");
    QTest::newRow("last second of a day") << qint64{86399} << QStringLiteral("23:59:59");
    QTest::newRow("a day and an hour") << qint64{25 * 3600} << QStringLiteral("25:00:00");
    QTest::newRow("over four days") << qint64{100 * 3600 + 5} << QStringLiteral("100:00:05");
    QTest::newRow("negative") << qint64{-5} << QStringLiteral("00:00:00");
}

void TestDateTime::elapsedText_countsHoursOnPastADay()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    QCOMPARE(platform::elapsedText(seconds), expected);
}

QTEST_GUILESS_MAIN(TestDateTime)
#include "test_datetime.moc"
