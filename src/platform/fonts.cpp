#include "fonts.h"

#include <QStringList>

namespace platform {

void installFontSubstitutions()
{
    // The first face of each list that the machine has is taken; the rest are fallbacks.
    const QStringList sans = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                              QStringLiteral("Noto Sans"), QStringLiteral("Segoe UI")};
    const QStringList arialLike = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                   QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(msSansSerif(), sans);
    QFont::insertSubstitutions(arial(), arialLike);
}

QFont designFont(const QString& family, qreal pointSize, bool bold)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace platform
