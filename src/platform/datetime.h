// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

namespace platform {

// Text forms of dates and times in the given locale's regional forms. The default locale is
// the system's unless a test has set another with QLocale::setDefault.

// The short date form, e.g. "12/22/26" in American English. Other languages write a year that
// their locale's short form gives with two digits with four: "22.12.2026" in German.
QString dateText(const QDate& date, const QLocale& locale = QLocale());

// The time of day with seconds and without a time zone, e.g. "2:05:09 PM".
QString timeText(const QTime& time, const QLocale& locale = QLocale());

// The general date-and-time form: the date text, a blank and the time text.
QString dateTimeText(const QDateTime& moment, const QLocale& locale = QLocale());

// The patterns the calendar and the exit report use.
enum class DatePattern
{
    Weekday,   // "dddd": the weekday's full name
    MonthName, // "mmmm": the month's full name
    Year,      // "yyyy": four-digit year
    Day,       // "d": day of the month without leading zero
    Time12,    // "h:mm:ss ampm": 12-hour clock with the locale's AM or PM designator; where
               // the locale's clock runs to 24 hours, its 24-hour time without a designator
    Time24,    // "hh:mm:ss": hours 00 to 23, minutes and seconds, two digits each
};
QString formatDateTime(const QDateTime& moment, DatePattern pattern,
                       const QLocale& locale = QLocale());

// An elapsed span as "hh:mm:ss". Hours are counted on past 23 (a run of 25 hours shows
// "25:00:00") so a long run is never reported short; negative spans show as zero.
QString elapsedText(qint64 seconds);

} // namespace platform
