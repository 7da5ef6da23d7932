// SPDX-License-Identifier: GPL-3.0-or-later
#include "datetime.h"

#include <vector>

namespace platform {

namespace {

// Which characters of a Qt date or time format are quoted literal text, quotes included.
std::vector<bool> quotedCharacters(const QString& format)
{
    std::vector<bool> quoted(static_cast<std::size_t>(format.size()));
    bool inQuotes = false;
    for (qsizetype index = 0; index < format.size(); ++index) {
        if (format[index] == QLatin1Char('\''))
            inQuotes = !inQuotes;
        quoted[static_cast<std::size_t>(index)] = inQuotes || format[index] == QLatin1Char('\'');
    }
    return quoted;
}

// The format's fields alone: its quoted literal text becomes blanks, so that a letter in it is
// not taken for a field.
QString fieldsOf(QString format)
{
    const std::vector<bool> quoted = quotedCharacters(format);
    for (qsizetype index = 0; index < format.size(); ++index) {
        if (quoted[static_cast<std::size_t>(index)])
            format[index] = QLatin1Char(' ');
    }
    return format;
}

// Whether the locale writes the time of day on the 12-hour clock: its time format has the AM or
// PM designator.
bool usesTwelveHourClock(const QLocale& locale)
{
    const QString fields = fieldsOf(locale.timeFormat(QLocale::ShortFormat));
    return fields.contains(QLatin1Char('a')) || fields.contains(QLatin1Char('A'));
}

// The locale's short date format, with a two-digit year written with four digits: German and
// French desktops write "26.12.2026" where the locale's data gives "26.12.26". English keeps
// its short form, "12/22/26".
QString shortDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (locale.language() == QLocale::English)
        return format;
    const QString fields = fieldsOf(format);
    for (qsizetype start = fields.size() - 1; start >= 0; --start) {
        if (fields[start] != QLatin1Char('y'))
            continue;
        qsizetype first = start;
        while (first > 0 && fields[first - 1] == QLatin1Char('y'))
            --first;
        if (start - first + 1 == 2)
            format.insert(first, QStringLiteral("yy"));
        start = first;
    }
    return format;
}

// The locale's long time format without its time-zone field: the field, brackets around it and
// the blanks or comma that part it from the rest go; quoted literal text is kept as it is.
QString withoutTimeZone(QString format)
{
    for (;;) {
        const std::vector<bool> quoted = quotedCharacters(format);
        const auto isField = [&](qsizetype index, char16_t character) {
            return !quoted[static_cast<std::size_t>(index)] && format[index] == character;
        };
        const auto isSeparator = [&](qsizetype index) {
            return !quoted[static_cast<std::size_t>(index)] &&
                   (format[index].isSpace() || format[index] == QLatin1Char(','));
        };

        qsizetype start = 0;
        while (start < format.size() && !isField(start, u't'))
            ++start;
        if (start == format.size())
            return format;
        qsizetype end = start;
        while (end < format.size() && isField(end, u't'))
            ++end;

        while (start > 0 && end < format.size() &&
               ((isField(start - 1, u'(') && isField(end, u')')) ||
                (isField(start - 1, u'[') && isField(end, u']')))) {
            --start;
            ++end;
        }
        qsizetype separatorsBefore = start;
        while (separatorsBefore > 0 && isSeparator(separatorsBefore - 1))
            --separatorsBefore;
        qsizetype separatorsAfter = end;
        while (separatorsAfter < format.size() && isSeparator(separatorsAfter))
            ++separatorsAfter;

        if (separatorsAfter == format.size())
            format.remove(separatorsBefore, format.size() - separatorsBefore);
        else
            format.remove(start, separatorsAfter - start);
    }
}

} // namespace

QString dateText(const QDate& date, const QLocale& locale)
{
    return locale.toString(date, shortDateFormat(locale));
}

QString timeText(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString dateTimeText(const QDateTime& moment, const QLocale& locale)
{
    return dateText(moment.date(), locale) + QLatin1Char(' ') + timeText(moment.time(), locale);
}

QString formatDateTime(const QDateTime& moment, DatePattern pattern, const QLocale& locale)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    switch (pattern) {
    case DatePattern::Weekday:
        // Standalone forms: the names stand on their own in a label, not inside a date.
        return locale.standaloneDayName(date.dayOfWeek(), QLocale::LongFormat);
    case DatePattern::MonthName:
        return locale.standaloneMonthName(date.month(), QLocale::LongFormat);
    case DatePattern::Year:
        return locale.toString(date, QStringLiteral("yyyy"));
    case DatePattern::Day:
        return locale.toString(date, QStringLiteral("d"));
    case DatePattern::Time12: {
        // A locale that runs its clock to 24 hours has no designator to show: its hours are
        // written as its own time format writes them, with or without a leading zero.
        if (!usesTwelveHourClock(locale)) {
            const bool twoDigitHours =
                fieldsOf(locale.timeFormat(QLocale::ShortFormat)).contains(QStringLiteral("HH"));
            return locale.toString(time, twoDigitHours ? QStringLiteral("HH:mm:ss")
                                                       : QStringLiteral("H:mm:ss"));
        }
        // Built by hand: Qt's "AP" field would change the case of the locale's own designator.
        const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        const QTime onTwelveHourClock(hour, time.minute(), time.second());
        return locale.toString(onTwelveHourClock, QStringLiteral("h:mm:ss")) + QLatin1Char(' ') +
               (time.hour() < 12 ? locale.amText() : locale.pmText());
    }
    case DatePattern::Time24:
        return locale.toString(time, QStringLiteral("HH:mm:ss"));
    }
    return {};
}

QString elapsedText(qint64 seconds)
{
    const qint64 span = qMax<qint64>(seconds, 0);
    const auto twoDigits = [](qint64 number) {
        return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    };
    return twoDigits(span / 3600) + QLatin1Char(':') + twoDigits(span / 60 % 60) +
           QLatin1Char(':') + twoDigits(span % 60);
}

} // namespace platform
