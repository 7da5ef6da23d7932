// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF reader's fuzz target: each input is read as a file, as the viewer reads one.
#include "memoryfile.h"
#include "pictures/giffile.h"

#include <cstddef>
#include <cstdint>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file;
    if (openAsFile(data, size, file))
        pictures::readGifForBox(file, QSize(64, 48), nullptr);
    return 0;
}
