// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the editing box, and the answers of the formatting commands' boxes.
#include "editorlook.h"

#include "platform/colors.h"
#include "platform/numbers.h"

#include <cmath>

namespace editor {

EditorLook normalLook()
{
    EditorLook look;
    look.face = QStringLiteral("MS SAns Serif");
    look.pointSize = 8.0F;
    look.colour = QColor(0, 0, 0);
    return look;
}

std::optional<QColor> colourFromAnswer(QStringView answer)
{
    const std::optional<qint16> index = platform::parseWholeNumber(answer);
    if (!index)
        return std::nullopt;
    return platform::qbColor(*index);
}

std::optional<float> sizeFromAnswer(QStringView answer)
{
    const std::optional<double> number = platform::parseNumber(answer);
    if (!number)
        return std::nullopt;
    const auto size = static_cast<float>(*number);
    if (!std::isfinite(size) || size <= 0.0F || size > largestPointSize)
        return std::nullopt;
    return size;
}

} // namespace editor
