// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripteddialogs.h"

#include <QTest>

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& text)
{
    m_shownInputs.append({prompt, title, text, platform::MessageButtons::Ok});
    if (m_inputs.isEmpty()) {
        QTest::qFail("an input box was shown with no scripted answer", __FILE__, __LINE__);
        return {};
    }
    return m_inputs.takeFirst();
}

platform::MessageAnswer ScriptedDialogs::messageBox(const QString& text,
                                                    platform::MessageButtons buttons)
{
    m_shownMessages.append({text, QString(), QString(), buttons});
    // A plain OK box needs no script: it can only be closed one way.
    if (buttons == platform::MessageButtons::Ok && m_answers.isEmpty())
        return platform::MessageAnswer::Ok;
    if (m_answers.isEmpty()) {
        QTest::qFail("a question was shown with no scripted answer", __FILE__, __LINE__);
        return platform::MessageAnswer::Cancel;
    }
    return m_answers.takeFirst();
}

platform::QuestionAnswer ScriptedDialogs::question(const QString& text,
                                                   platform::QuestionAnswer defaultAnswer)
{
    m_shownQuestions.append({text, defaultAnswer});
    if (m_questionAnswers.isEmpty()) {
        QTest::qFail("a Yes/No question was shown with no scripted answer", __FILE__, __LINE__);
        return platform::QuestionAnswer::No;
    }
    return m_questionAnswers.takeFirst();
}

platform::SaveAnswer ScriptedDialogs::saveQuestion(const QString& text)
{
    m_shownSaveQuestions.append(text);
    if (m_saveAnswers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("a question about unsaved text was shown with no "
                                               "scripted answer: ") +
                                text),
                     __FILE__, __LINE__);
        return platform::SaveAnswer::Cancel;
    }
    return m_saveAnswers.takeFirst();
}

void ScriptedDialogs::showFailure(const platform::Failure& failure)
{
    m_shownFailures.append(failure);
    Dialogs::showFailure(failure);
}
