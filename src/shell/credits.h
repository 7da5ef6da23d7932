#pragma once

#include <QString>

// Who stands behind the program, as the credits panel shows it: the project itself, not a
// private person. Kept here alone so that a change of contact is made in one place.
namespace credits {

inline QString authorName()
{
    return QStringLiteral("The Tavin's 5-in-1 Software project");
}

inline QString address()
{
    return QStringLiteral("the project's source repository (see the README)");
}

inline QString email()
{
    return QStringLiteral("fiveinone@example.org");
}

inline QString phone()
{
    return QStringLiteral("not listed");
}

} // namespace credits
