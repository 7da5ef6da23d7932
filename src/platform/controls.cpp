#include "controls.h"

#include "fonts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace platform {

QFont frameCaptionFont()
{
    return designFont(msSansSerif(), 9.75, true);
}

QFont windowDefaultFont(const QWidget* control)
{
    QFont font = QApplication::font(control);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

QLabel* makeLabel(const QString& name, const QString& caption, const QRect& geometry,
                  QWidget* parent)
{
    auto* label = place(new QLabel(caption, parent), name, geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void showAsValueBox(QLabel* label, const QColor& background)
{
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
}

QPushButton* makeButton(const QString& name, const QString& caption, const QRect& geometry,
                        QWidget* parent)
{
    return place(new QPushButton(caption, parent), name, geometry);
}

void nameByLabel(QLabel* label, QWidget* box, const QString& accessibleName)
{
    label->setBuddy(box);
    box->setAccessibleName(accessibleName);
}

void nameByLabel(QLabel* label, QWidget* box)
{
    nameByLabel(label, box, label->text());
}

} // namespace platform
