#pragma once

#include "pictures.h"

#include <QByteArray>
#include <QSize>

namespace platform {

// Renders a Windows metafile (placeable or plain header) stretched to exactly `size`. Damaged
// or hostile files are refused or drawn partially, within bounded time and memory.
Picture renderMetafile(const QByteArray& data, const QSize& size);

} // namespace platform
