// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fuzz input as a file, as the viewer reads one: the readers read files by their handle, so
// each input is written into one file in memory (a memfd), which no input takes to the disk.

#include <cstddef>
#include <cstdint>
#include <QFile>
#include <sys/mman.h>
#include <unistd.h>

// Opens `file` for reading on the input's bytes, from their start; false when the system can't
// hold them. The one memory file is emptied and written again for each input.
inline bool openAsFile(const uint8_t* data, size_t size, QFile& file)
{
    static const int memory = memfd_create("fuzz-input", MFD_CLOEXEC);
    return memory >= 0 && ftruncate(memory, 0) == 0 && lseek(memory, 0, SEEK_SET) == 0 &&
           write(memory, data, size) == ssize_t(size) && lseek(memory, 0, SEEK_SET) == 0 &&
           file.open(memory, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
}
