// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include "application.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

void Dialogs::showFailure(const Failure& failure)
{
    messageBox(failureMessage(failure), MessageButtons::Ok);
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title)
{
    bool accepted = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                 QLineEdit::Normal, QString(), &accepted);
    return accepted ? answer : QString();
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
