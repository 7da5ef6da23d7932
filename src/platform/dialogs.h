// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/failure.h"

#include <QString>

namespace platform {

enum class MessageButtons
{
    Ok,
    OkCancel
};
enum class MessageAnswer
{
    Ok,
    Cancel
};
enum class QuestionAnswer
{
    Yes,
    No
};
enum class SaveAnswer
{
    Save,
    DontSave,
    Cancel
};

// The program's modal boxes. Every box is titled with the application title and has no
// icon. Widgets ask through this interface so that tests can answer with a script.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The text the user typed; empty text when the user cancels. The answer's line starts out
    // holding `text`, selected, so that typing replaces it; it is empty unless told otherwise.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& text = QString()) = 0;

    // The button pressed; OK is the default button. Closing the box counts as Cancel, or as OK
    // when OK is the only button.
    virtual MessageAnswer messageBox(const QString& text,
                                     MessageButtons buttons = MessageButtons::Ok) = 0;

    // A question answered Yes or No, asked before something would be lost; `defaultAnswer` is
    // the button Enter presses. Closing the box counts as No.
    virtual QuestionAnswer question(const QString& text, QuestionAnswer defaultAnswer) = 0;

    // A question asked before unsaved work would be lost, answered Save, Don't Save or Cancel;
    // Save is the button Enter presses. Closing the box counts as Cancel.
    virtual SaveAnswer saveQuestion(const QString& text) = 0;

    // Tells the user what failed, where and why: failureMessage in a box with OK.
    virtual void showFailure(const Failure& failure);
};

// The real boxes, on the active window; an input box is wide enough for its whole title.
class QtDialogs final : public Dialogs
{
public:
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& text = QString()) override;
    MessageAnswer messageBox(const QString& text, MessageButtons buttons) override;
    QuestionAnswer question(const QString& text, QuestionAnswer defaultAnswer) override;
    SaveAnswer saveQuestion(const QString& text) override;
};

} // namespace platform
