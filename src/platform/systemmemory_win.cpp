// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemmemory.h"

#include <windows.h>

namespace platform {

std::int64_t physicalMemoryBytes()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return std::int64_t(status.ullTotalPhys);
}

} // namespace platform
