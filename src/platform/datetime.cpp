#include "datetime.h"

namespace platform {

QString dateText(const QDate& date, const QLocale& locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString timeText(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, QLocale::ShortFormat);
}

QString dateTimeText(const QDateTime& moment, const QLocale& locale)
{
    return dateText(moment.date(), locale) + QLatin1Char(' ') + timeText(moment.time(), locale);
}

QString formatDateTime(const QDateTime& moment, DatePattern, const QLocale& locale)
{
    return locale.toString(moment);
}

QString elapsedText(qint64 seconds)
{
    return QString::number(seconds);
}

} // namespace platform
