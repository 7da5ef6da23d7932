// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// The folder and the name joined with exactly one separator: it is put between them only when
// the folder does not already end in one. An empty name gives the folder ending in a separator.
QString joinPath(const QString& folder, const QString& name);

} // namespace platform
