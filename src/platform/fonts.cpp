#include "fonts.h"

#include <QStringList>

namespace platform {

void installFontSubstitutions()
{
    // Faces in order of preference; the font lookup takes the first one the machine has.
    // Metric-compatible faces of Arial come first: the fixed layouts were measured with the
    // narrow Windows faces, and the wider DejaVu Sans would crowd their captions.
    const QStringList sansSerif = {
        QStringLiteral("Microsoft Sans Serif"),
        QStringLiteral("Tahoma"),
        QStringLiteral("Liberation Sans"),
        QStringLiteral("Arimo"),
        QStringLiteral("Arial"),
        QStringLiteral("Nimbus Sans"),
        QStringLiteral("Helvetica"),
        QStringLiteral("DejaVu Sans"),
        QStringLiteral("Noto Sans"),
    };
    const QStringList arialLike = {
        QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
        QStringLiteral("Nimbus Sans"),     QStringLiteral("Helvetica"),
        QStringLiteral("DejaVu Sans"),     QStringLiteral("Noto Sans"),
    };
    // Replaced rather than added to, so that a second call leaves the same lists.
    QFont::removeSubstitutions(msSansSerif());
    QFont::removeSubstitutions(arial());
    QFont::insertSubstitutions(msSansSerif(), sansSerif);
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
