// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of our own that take a file's bytes before any library does, on any bytes: the
// BMP reader, the icon reader (with the PNG entries' checks), the Exif orientation and the JPEG
// scan count. Each input is read as a file: a BMP when it starts like one, a JPEG's scans when
// it starts like one (its bytes read as Exif data as well), else an icon.
#include "memoryfile.h"
#include "pictures/bitmapfile.h"
#include "pictures/exif.h"
#include "pictures/iconfile.h"
#include "pictures/jpegscans.h"

#include <cstddef>
#include <cstdint>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file;
    if (!openAsFile(data, size, file))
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
