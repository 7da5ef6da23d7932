// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reasons for refusing a picture that more than one reader gives, each a sentence, so
// that one cause reads the same whatever kind of file met it.

#include <QCoreApplication>
#include <QSize>
#include <QString>

namespace pictures::reasons {

inline QString noRoom()
{
    return QCoreApplication::translate("pictures", "There is no room to show the picture.");
}

inline QString boxTooLarge(const QSize& box)
{
    return QCoreApplication::translate("pictures", "The picture box is too large: %1 × %2 pixels.")
        .arg(box.width())
        .arg(box.height());
}

inline QString cutShort()
{
    return QCoreApplication::translate("pictures", "The file ends before the picture does.");
}

inline QString notEnoughMemory()
{
    return QCoreApplication::translate("pictures",
                                       "There is not enough memory to show the picture.");
}

inline QString cancelled()
{
    return QCoreApplication::translate("pictures", "The drawing was cancelled.");
}

inline QString tooLarge(qint64 width, qint64 height)
{
    return QCoreApplication::translate("pictures",
                                       "The picture is too large to show: %1 × %2 pixels.")
        .arg(width)
        .arg(height);
}

// systemReason is a sentence already (platform::asSentence).
inline QString notRead(const QString& systemReason)
{
    return QCoreApplication::translate("pictures", "The file could not be read: %1")
        .arg(systemReason);
}

} // namespace pictures::reasons
