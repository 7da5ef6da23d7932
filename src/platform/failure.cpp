// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

#include "filenames.h"

#include <QDir>

namespace platform {

QString asSentence(const QString& reason)
{
    QString sentence = reason.trimmed();
    if (sentence.isEmpty())
        return sentence;
    sentence[0] = sentence[0].toUpper();
    const QChar last = sentence.back();
    if (last != QLatin1Char('.') && last != QLatin1Char('!') && last != QLatin1Char('?'))
        sentence += QLatin1Char('.');
    return sentence;
}

QString shownPath(QStringView path)
{
    return QDir::toNativeSeparators(shownFileName(path));
}

QString failureMessage(const Failure& failure)
{
    QStringList lines{failure.action, QString()};
    for (const QString& path : failure.paths)
        lines.append(shownPath(path));
    lines.append(QString());
    lines.append(asSentence(failure.reason));
    return lines.join(QLatin1Char('\n'));
}

} // namespace platform
