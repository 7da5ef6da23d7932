// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform {

// Why an operation on the user's files failed: what could not be done, the paths it was given
// (as given), and the reason, the system's or ours. Each text is a full sentence.
struct Failure
{
    QString action; // "The document could not be saved."
    QStringList paths;
    QString reason; // "No space left on device."
};

// Empty when the operation succeeded.
using Outcome = std::optional<Failure>;

// The system's reasons come as fragments ("No space left on device"); this makes any reason a
// sentence: a capital first letter and a full stop at the end.
QString asSentence(const QString& reason);

// A path as the user sees it in a message: native separators, and U+FFFD for bytes that are no
// text.
QString shownPath(QStringView path);

// The text that tells the user of a failure: the action, each path as shownPath gives it on a
// line of its own, and the reason as a sentence, with a blank line between the three.
QString failureMessage(const Failure& failure);

} // namespace platform
