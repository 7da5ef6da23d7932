// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace platform {

// The machine's physical memory in bytes, or 0 when the system doesn't say. (No Qt here: the
// Windows side is checked with the cross compiler alone.)
std::int64_t physicalMemoryBytes();

} // namespace platform
