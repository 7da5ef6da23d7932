// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QStringList>

namespace lists {

// Sorts names as the locale's collation orders them without regard to case and with digits
// compared one by one, as desktop file dialogs list names. Names the collation holds equal
// (differing only in case) follow each other in code point order, so the result is always the
// same. The default locale is the user's. May be called on any thread, with the locale taken on
// the window's thread (the default locale is the window's to change).
void sortNames(QStringList& names, const QLocale& locale = QLocale());

} // namespace lists
