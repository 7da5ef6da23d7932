#include "creditspanel.h"

#include "credits.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

QFont panelFont()
{
    return platform::designFont(platform::msSansSerif(), 9.75, true);
}

// The texts were placed to start at the label's top edge and wrap over its height.
QLabel* makeLabel(const QString& name, const QString& caption, const QRect& place, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

CreditsPanel::CreditsPanel(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setAccessibleName(QStringLiteral("Credits"));
    setGeometry(platform::twipsRect(1320, 1680, 5535, 4095));

    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Credits"),
                       platform::twipsRect(2520, 240, 615, 375), this);
    Label3 =
        makeLabel(QStringLiteral("Label3"), QStringLiteral("Created By:  ") + credits::authorName(),
                  platform::twipsRect(480, 600, 4455, 255), this);
    Label4 = makeLabel(QStringLiteral("Label4"), QStringLiteral("Address: ") + credits::address(),
                       platform::twipsRect(600, 960, 4095, 735), this);
    Label5 = makeLabel(QStringLiteral("Label5"),
                       QStringLiteral("I think this small program helped you a lot!! If any "
                                      "problem persists, please don't hesitate to contact me by "
                                      "my E-mail: ") +
                           credits::email() + QStringLiteral("    Ph: ") + credits::phone(),
                       platform::twipsRect(360, 1680, 4455, 1215), this);
    Label6 = makeLabel(QStringLiteral("Label6"), QStringLiteral("Photo:"),
                       platform::twipsRect(960, 3000, 735, 375), this);
    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(platform::twipsRect(480, 3600, 1095, 375));

    for (QWidget* control : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4),
                             static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label6),
                             static_cast<QWidget*>(Command1)})
        control->setFont(panelFont());

    connect(Command1, &QPushButton::clicked, this, &CreditsPanel::Command1_Click);
}

void CreditsPanel::Command1_Click()
{
    hide();
}
