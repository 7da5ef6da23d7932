// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The look of the editing box, and reading the answers that set it.

#include <optional>
#include <QColor>
#include <QString>
#include <QStringView>

namespace editor {

// The look of the whole editing box: one font, one colour and four styles for all its text.
struct EditorLook
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    QString face;
    float pointSize = 8.0F;
    QColor colour = Qt::black;

    bool operator==(const EditorLook&) const = default;
};

// What "Normal" gives: no styles, black, the dialog face as the command spells it, 8 points.
EditorLook normalLook();

// The colour that a "Font Color" answer names: a whole number (a fraction rounds half to even)
// that is an index of the QBColor palette; nothing for any other answer.
std::optional<QColor> colourFromAnswer(QStringView answer);

// Font sizes the box can show, in points.
inline constexpr float largestPointSize = 1000.0F;

// The size that a "Font Size" answer names, narrowed to single precision; nothing when the
// answer is not one number or the size is not above zero and at most largestPointSize.
std::optional<float> sizeFromAnswer(QStringView answer);

} // namespace editor
