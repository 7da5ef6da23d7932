// SPDX-License-Identifier: GPL-3.0-or-later
#include "statisticspanel.h"

#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/twips.h"

#include <algorithm>
#include <limits>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// Mean and deviation are shown rounded to this many significant digits.
constexpr int resultDigits = 7;

QFont resultFont()
{
    return platform::designFont(platform::msSansSerif(), 12);
}

QLabel* makeCaption(const QString& name, const QString& caption, const QRect& geometry,
                    QWidget* parent)
{
    auto* label = platform::makeLabel(name, caption, geometry, parent);
    label->setFont(platform::frameCaptionFont());
    return label;
}

// A result box: centred text on white inside a single-line border. The caption beside it names
// it; the value it shows is its accessible description.
QLabel* makeResult(const QString& name, const QString& text, const QRect& geometry, QWidget* parent)
{
    auto* label = platform::place(new QLabel(text, parent), name, geometry);
    label->setFont(resultFont());
    label->setAlignment(Qt::AlignCenter);
    platform::showAsValueBox(label, Qt::white);
    label->setAccessibleDescription(text);
    return label;
}

// Digits, the minus sign, the point and Backspace are the characters typing may put in the box.
bool passesEntryFilter(QChar character)
{
    return (character >= QLatin1Char('0') && character <= QLatin1Char('9')) ||
           character == QLatin1Char('-') || character == QLatin1Char('.') ||
           character == QLatin1Char('\b');
}

// Where the locale writes numbers with a decimal comma, its users type one: the comma key types
// the design's point, so that "2,5" is read as 2.5 and not as 25 with its comma dropped. Other
// locales keep the design's filter, in which a comma (a thousands mark there) is dropped.
QString withLocalDecimalComma(QString typed)
{
    if (QLocale().decimalPoint() == QLatin1String(","))
        typed.replace(QLatin1Char(','), QLatin1Char('.'));
    return typed;
}

// Whether the key types characters into the box. Keys without a character (arrows, Home, End,
// Delete), shortcuts (Ctrl+V) and focus moves are left alone, so pasted text is not filtered.
bool typesCharacters(const QKeyEvent& event)
{
    if (event.text().isEmpty())
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        return true;
    }
}

} // namespace

StatisticsPanel::StatisticsPanel(platform::Beeper& beeper, QWidget* parent)
    : QGroupBox(tr("Statistics"), parent), m_beeper(beeper)
{
    setObjectName(QStringLiteral("Frame4"));
    setGeometry(platform::twipsRect(720, 1920, 8175, 5655));
    setFont(platform::frameCaptionFont());

    using platform::makeButton;
    using platform::nameByLabel;
    using platform::twipsRect;
    Label10 = makeCaption(QStringLiteral("Label10"), tr("Number of Values"),
                          twipsRect(1800, 720, 2055, 375), this);
    Label16 = makeResult(QStringLiteral("Label16"), QStringLiteral("0"),
                         twipsRect(3960, 600, 1815, 375), this);
    Label17 = makeCaption(QStringLiteral("Label17"), tr("Enter Number"),
                          twipsRect(2160, 1320, 1575, 375), this);
    Text5 = platform::place(new QLineEdit(this), QStringLiteral("Text5"),
                            twipsRect(3960, 1200, 1815, 375));
    Text5->setMaxLength(std::numeric_limits<int>::max());
    Command6 = makeButton(QStringLiteral("Command6"), tr("Accept Number"),
                          twipsRect(2160, 2040, 1575, 495), this);
    Command7 = makeButton(QStringLiteral("Command7"), tr("Compute"),
                          twipsRect(4080, 2040, 1695, 495), this);
    Command8 = makeButton(QStringLiteral("Command8"), tr("New Sequence"),
                          twipsRect(3360, 2880, 1575, 495), this);
    Label18 =
        makeCaption(QStringLiteral("Label18"), tr("Mean"), twipsRect(2520, 3720, 1095, 255), this);
    Label19 =
        makeResult(QStringLiteral("Label19"), QString(), twipsRect(3960, 3600, 1815, 375), this);
    Label20 = makeCaption(QStringLiteral("Label20"), tr("Standard Deviation"),
                          twipsRect(1560, 4200, 2175, 375), this);
    Label21 =
        makeResult(QStringLiteral("Label21"), QString(), twipsRect(3960, 4200, 1815, 375), this);

    // Each caption names the box beside it, for screen readers; a result box's value is its
    // description, so that a reader says its name once and then its value.
    nameByLabel(Label10, Label16);
    nameByLabel(Label17, Text5);
    nameByLabel(Label18, Label19);
    nameByLabel(Label20, Label21);

    platform::setTabChain({Text5, Command6, Command7, Command8});
    // A menu entry that shows the panel gives the keyboard to the number box.
    platform::setFirstControl(this, Text5);
    connectHandlers();
}

void StatisticsPanel::connectHandlers()
{
    Text5->installEventFilter(this);
    connect(Command6, &QPushButton::clicked, this, &StatisticsPanel::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &StatisticsPanel::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &StatisticsPanel::Command8_Click);
}

bool StatisticsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text5 && event->type() == QEvent::KeyPress)
        return Text5_KeyPress(*static_cast<QKeyEvent*>(event));
    return QGroupBox::eventFilter(watched, event);
}

bool StatisticsPanel::Text5_KeyPress(const QKeyEvent& event)
{
    // Enter accepts the number and still reaches the box, which as a single line inserts nothing.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        Command6_Click();
        return false;
    }
    if (!typesCharacters(event))
        return false;
    const QString text = withLocalDecimalComma(event.text());
    if (!std::all_of(text.cbegin(), text.cend(), passesEntryFilter))
        return true;
    if (text == event.text())
        return false;
    // The key's character is changed: the box gets the changed one, as typing would put it in.
    Text5->insert(text);
    return true;
}

void StatisticsPanel::Command6_Click()
{
    Text5->setFocus();
    // A value that is not finite, or one that would carry the running state past the range of
    // double, is refused and left in the box, selected, so that the next key replaces it.
    if (!m_statistics.accept(platform::readNumber(Text5->text()))) {
        m_beeper.beep();
        Text5->selectAll();
        return;
    }
    platform::showValue(Label16, platform::numberText(m_statistics.count()));
    Text5->clear();
}

void StatisticsPanel::Command7_Click()
{
    Text5->setFocus();
    if (m_statistics.count() < 2) {
        m_beeper.beep();
        return;
    }
    // The running state only ever holds finite values, so both results are finite.
    platform::showValue(Label19, platform::numberText(m_statistics.mean(), resultDigits));
    platform::showValue(Label21,
                        platform::numberText(m_statistics.sampleDeviation(), resultDigits));
}

void StatisticsPanel::Command8_Click()
{
    Text5->setFocus();
    m_statistics.reset();
    // A bare zero, unlike the counts that follow, which have the blank of the number form.
    platform::showValue(Label16, QStringLiteral("0"));
    Text5->clear();
    platform::showValue(Label19, QString());
    platform::showValue(Label21, QString());
}
