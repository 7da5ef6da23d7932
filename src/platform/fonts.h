#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The two faces the layouts name; the names stay as designed and are mapped onto faces
// this machine has by installFontSubstitutions().
inline QString msSansSerif()
{
    return QStringLiteral("MS Sans Serif");
}
inline QString arial()
{
    return QStringLiteral("Arial");
}

// Maps "MS Sans Serif" and "Arial" onto installed faces. Called once at start-up.
void installFontSubstitutions();

// A font as the layouts give it: face, size in points, and bold.
QFont designFont(const QString& family, qreal pointSize, bool bold = false);

} // namespace platform
