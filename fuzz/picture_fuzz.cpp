// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of our own that take a file's bytes before any library does, on any bytes: the
// BMP reader, the icon reader (with the PNG entries' checks), the Exif orientation and the JPEG
// scan count. Each input is a file, in memory through a memfd, since the readers read files
// by their handle: a BMP when it starts like one, a JPEG's scans when it starts like one (its
// bytes read as Exif data as well), else an icon.
#include "pictures/bitmapfile.h"
#include "pictures/exif.h"
#include "pictures/iconfile.h"
#include "pictures/jpegscans.h"

#include <cstddef>
#include <cstdint>
#include <QFile>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int memory = memfd_create("picture", MFD_CLOEXEC);
    if (memory < 0 || ftruncate(memory, 0) != 0 || lseek(memory, 0, SEEK_SET) != 0 ||
        write(memory, data, size) != ssize_t(size) || lseek(memory, 0, SEEK_SET) != 0)
        return 0;
    QFile file;
    if (!file.open(memory, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return 0;
    const QByteArray head = file.read(6);
    const QSize box(64, 48);
    if (pictures::isBitmap(head)) {
        pictures::readBitmapForBox(file, box, nullptr);
    } else if (head.startsWith("\xff\xd8")) {
        pictures::countJpegScans(file, 1000);
        pictures::exifOrientation(
            QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)).sliced(2));
    } else {
        pictures::readIconForBox(file, box, nullptr);
    }
    return 0;
}
