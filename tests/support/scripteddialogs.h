// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>

// Answers the program's boxes from a script and records what each box showed.
class ScriptedDialogs final : public platform::Dialogs
{
public:
    struct Shown
    {
        QString text;  // the prompt or the message
        QString title; // the input box's title; empty for message boxes
        QString given; // what the input box's line held when it was shown
        platform::MessageButtons buttons = platform::MessageButtons::Ok;
    };
    struct Question
    {
        QString text;
        platform::QuestionAnswer defaultAnswer = platform::QuestionAnswer::No;
    };

    // Queues the next answers; a box with no queued answer fails the running test and gets
    // empty text or Cancel.
    void answerInput(const QString& typed) { m_inputs.append(typed); }
    void answerMessage(platform::MessageAnswer answer) { m_answers.append(answer); }
    void answerQuestion(platform::QuestionAnswer answer) { m_questionAnswers.append(answer); }
    void answerSaveQuestion(platform::SaveAnswer answer) { m_saveAnswers.append(answer); }

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& text = QString()) override;
    platform::MessageAnswer messageBox(const QString& text,
                                       platform::MessageButtons buttons) override;
    platform::QuestionAnswer question(const QString& text,
                                      platform::QuestionAnswer defaultAnswer) override;
    platform::SaveAnswer saveQuestion(const QString& text) override;
    // Kept as it came, and shown as its message as every failure is.
    void showFailure(const platform::Failure& failure) override;

    const QList<Shown>& inputs() const { return m_shownInputs; }
    const QList<Shown>& messages() const { return m_shownMessages; }
    const QList<Question>& questions() const { return m_shownQuestions; }
    const QList<QString>& saveQuestions() const { return m_shownSaveQuestions; }
    const QList<platform::Failure>& failures() const { return m_shownFailures; }
    bool allAnswered() const
    {
        return m_inputs.isEmpty() && m_answers.isEmpty() && m_questionAnswers.isEmpty() &&
               m_saveAnswers.isEmpty();
    }

private:
    QList<QString> m_inputs;
    QList<platform::MessageAnswer> m_answers;
    QList<platform::QuestionAnswer> m_questionAnswers;
    QList<platform::SaveAnswer> m_saveAnswers;
    QList<Shown> m_shownInputs;
    QList<Shown> m_shownMessages;
    QList<Question> m_shownQuestions;
    QList<QString> m_shownSaveQuestions;
    QList<platform::Failure> m_shownFailures;
};
