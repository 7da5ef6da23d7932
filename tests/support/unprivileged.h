// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QStringList>

// Runs a part of a test as a user without privileges, so that permission bits stop it as they
// stop any user, also where the tests run as root (as on CI and the developers' machines).
//
// As root, the part runs in a child process that has dropped its groups and become the user
// "nobody"; the folders in `handedOver` are given to that user first (the whole tree), so that
// it reaches them and owns what it finds there, as a user owns the files in their home. The
// child's failure message becomes this test's failure. Where privileges can't be dropped, or the
// user can't reach a handed-over folder, the case is skipped with the reason. As any other
// user, the part simply runs here.
//
// In the child only the calling thread lives on: the part does plain file work, or drives
// widgets of the offscreen platform and the threads it starts itself (long work), never one
// that was running before. It must not skip.
//
// Returns whether the part ran and passed; call it as `if (!runUnprivileged(...)) return;`.
[[nodiscard]] bool runUnprivileged(const QStringList& handedOver,
                                   const std::function<void()>& part);
