// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QColor;
class QComboBox;
class QLabel;
class QPushButton;

namespace platform {

// The bold font of a panel's frame; it is for the frame's caption only.
QFont frameCaptionFont();

// The window's default font, for a control inside a frame whose bold font is for its caption
// only. Every property is marked as set, so that the frame's font does not pass down.
QFont windowDefaultFont(const QWidget* control);

// Gives a control the window's default font, and keeps it so when the window's default font
// changes later (a desktop theme may set its own after start-up) until a font of the control's
// own is set. Keeps a label's or a button's caption whole inside the control, which keeps its
// size: where the caption in the wanted font would be cut (an installed face wider than the one
// the layout was drawn for, a larger theme font), the font is narrowed and then made smaller,
// as fittedFont() says. Follows later changes of the caption, the size and the style.
void keepLook(QWidget* control);

// Gives a control of a panel its objectName, its place (pixels, from twipsRect), and the
// window's default font with its caption kept whole (keepLook).
template <typename Control>
Control* place(Control* control, const QString& name, const QRect& geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    keepLook(control);
    return control;
}

// The same, for a box with no caption beside it: it carries its own name for screen readers.
template <typename Control>
Control* place(Control* control, const QString& name, const QRect& geometry,
               const QString& accessibleName)
{
    place(control, name, geometry);
    control->setAccessibleName(accessibleName);
    return control;
}

// A caption label, placed as above; its text starts at its top left, where the designed
// captions were drawn.
QLabel* makeLabel(const QString& name, const QString& caption, const QRect& geometry,
                  QWidget* parent);

// The text colour of the design, for the controls whose background the design fixes.
QColor designTextColour();

// A label that shows a value: filled with the background inside a single-line border. Its text
// and border keep the design's colour, so that they read on that background under any theme.
void showAsValueBox(QLabel* label, const QColor& background);

QPushButton* makeButton(const QString& name, const QString& caption, const QRect& geometry,
                        QWidget* parent);

// Names a box for screen readers by the label beside it: the label becomes the box's buddy,
// and the box's accessible name is the given one, or else the label's caption as it stands.
void nameByLabel(QLabel* label, QWidget* box, const QString& accessibleName);
void nameByLabel(QLabel* label, QWidget* box);

// Names a list that shows one choice and can't be typed into (a combo box) for screen readers,
// with its choice as its value and text. On Linux Qt names such a list by its choice alone and
// leaves it to a label beside it to say what it chooses; this name says it on the list itself.
void nameChoiceList(QComboBox* list, const QString& name);

// Shows a value in a label that keeps a fixed accessible name. A screen reader reads a label's
// name and description, not its text, once a name is set, so the value becomes the description;
// a change of it is told to screen readers, so that a new value is heard while the keyboard is
// elsewhere. The name says what the value is ("Mean") and never carries the value, which would
// be read twice.
void showValue(QLabel* label, const QString& value);

// The control of a panel that takes the keyboard when a menu entry shows the panel. Unlike a
// focus proxy it leaves the Tab chain as it is.
void setFirstControl(QWidget* panel, QWidget* control);
QWidget* firstControl(const QWidget* panel);

// Gives the control the keyboard and scrolls it into view in each scroll area that holds it (a
// window smaller than the design scrolls its panels), as Tab does for the control it reaches.
void focusControl(QWidget* control);

// Makes Tab visit the controls in the order given, and Shift+Tab go back along it; a panel
// gives its whole chain in one call.
void setTabChain(std::initializer_list<QWidget*> controls);

// The keys of a command as the desktop's key theme names them, and each of the usual ones that
// it lacks: Qt's platforms without a desktop (offscreen, minimal) name fewer keys than the
// desktop around the program would.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey command,
                                 const QList<QKeySequence>& usual);

// Makes Tab and Shift+Tab move the focus on from a box that would otherwise type them, so the
// keyboard leaves it as it leaves every other control. Ctrl+Tab still reaches the box.
void letTabLeave(QWidget* box);

} // namespace platform
