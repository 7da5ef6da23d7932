// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include "application.h"

#include <algorithm>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace platform {

namespace {

// The title as the window system shows it: Qt puts the application's name after a window's
// own title, unless the title already ends with it.
QString shownTitle(const QString& title)
{
    const QString application = QGuiApplication::applicationDisplayName();
    if (application.isEmpty() || title.endsWith(application))
        return title;
    return title.isEmpty() ? application : title + QStringLiteral(" \u2014 ") + application;
}

// How wide a box must be for its whole title to show in its frame's title bar, at most as wide
// as the screen.
int wholeTitleWidth(const QString& title, const QScreen* screen)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The frame's icon and its buttons, each about as wide as the title bar is high, and the
    // margins between them.
    const int frame = 8 * metrics.height();
    const int width = metrics.horizontalAdvance(shownTitle(title)) + frame;
    return screen ? std::min(width, screen->availableGeometry().width()) : width;
}

} // namespace

void Dialogs::showFailure(const Failure& failure)
{
    messageBox(failureMessage(failure), MessageButtons::Ok);
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& text)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Normal);
    // The box opens with it selected, so that typing replaces it.
    box.setTextValue(text);
    // A box as narrow as its prompt gets its title cut by the window manager ("Schriftfarb…
    // Software"): it is made wide enough for the whole title. The box's layout sets its size
    // from its contents, so the width is asked of the answer's line.
    if (auto* answer = box.findChild<QLineEdit*>()) {
        const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
        answer->setMinimumWidth(wholeTitleWidth(title, box.screen()) - margins.left() -
                                margins.right());
    }
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

MessageAnswer QtDialogs::messageBox(const QString& text, MessageButtons buttons)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    if (buttons == MessageButtons::OkCancel)
        box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(buttons == MessageButtons::OkCancel ? QMessageBox::Cancel
                                                            : QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Ok) ? MessageAnswer::Ok
                                                              : MessageAnswer::Cancel;
}

QuestionAnswer QtDialogs::question(const QString& text, QuestionAnswer defaultAnswer)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(defaultAnswer == QuestionAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes) ? QuestionAnswer::Yes
                                                               : QuestionAnswer::No;
}

// The captions are set here: a style's own caption for Discard may read "Close without Saving".
SaveAnswer QtDialogs::saveQuestion(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("platform", "Save"));
    box.button(QMessageBox::Discard)
        ->setText(QCoreApplication::translate("platform", "Don't Save"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("platform", "Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return SaveAnswer::Save;
    if (box.clickedButton() == box.button(QMessageBox::Discard))
        return SaveAnswer::DontSave;
    return SaveAnswer::Cancel;
}

} // namespace platform
