// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF reader's fuzz target: each input is read as a file, as the viewer reads one.
#include "pictures/giffile.h"

#include <cstddef>
#include <cstdint>
#include <QFile>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A file in memory, so that no input touches the disk.
    const int descriptor = memfd_create("gif_fuzz", 0);
    if (descriptor < 0)
        return 0;
    if (write(descriptor, data, size) == ssize_t(size) && lseek(descriptor, 0, SEEK_SET) == 0) {
        QFile file;
        if (file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            pictures::readGifForBox(file, QSize(64, 48), nullptr);
    }
    close(descriptor);
    return 0;
}
