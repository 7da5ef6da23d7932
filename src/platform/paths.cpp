// SPDX-License-Identifier: GPL-3.0-or-later
#include "paths.h"

#include <QDir>

namespace platform {

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + QDir::separator() + name;
}

} // namespace platform
