// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace lists {

// A file pattern: wildcards joined by ';', as "*.bmp;*.ico". In a wildcard '*' stands for any
// run of characters and '?' for exactly one; every other character, '[' and ']' too, stands for
// itself. A wildcard matches a whole name, without regard to case. Blanks around a wildcard are
// ignored. No wildcard at all, "*" or "*.*" (which also matches names without a dot) match
// every name.
class FilePattern
{
public:
    // Empty optional for a pattern that can't name files in one folder: one holding a path
    // separator.
    static std::optional<FilePattern> parse(const QString& pattern);

    bool matchesEverything() const { return m_matchesEverything; }
    bool matches(const QString& name) const;

private:
    FilePattern() = default;

    bool m_matchesEverything = false;
    // Every wildcard as one whole-name expression, without regard to case.
    QRegularExpression m_expression;
    // The extensions, case-folded, when every wildcard is a plain "*.ext": a name then matches
    // when it ends in one of them, which needs no folding of the name.
    QStringList m_endings;
};

} // namespace lists
