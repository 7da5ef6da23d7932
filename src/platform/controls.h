#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace platform {

// The window's default font, for a control inside a frame whose bold font is for its caption
// only. Every property is marked as set, so that the frame's font does not pass down.
QFont windowDefaultFont(const QWidget* control);

// Gives a control of a panel its objectName, its place (pixels, from twipsRect) and the
// window's default font.
template <typename Control>
Control* place(Control* control, const QString& name, const QRect& geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    control->setFont(windowDefaultFont(control));
    return control;
}

// A caption label, placed as above; its text starts at its top left, where the designed
// captions were drawn.
QLabel* makeLabel(const QString& name, const QString& caption, const QRect& geometry,
                  QWidget* parent);

QPushButton* makeButton(const QString& name, const QString& caption, const QRect& geometry,
                        QWidget* parent);

// Names a box for screen readers by the label beside it: the label becomes the box's buddy,
// and the box's accessible name is the given one, or else the label's caption as it stands.
void nameByLabel(QLabel* label, QWidget* box, const QString& accessibleName);
void nameByLabel(QLabel* label, QWidget* box);

} // namespace platform
