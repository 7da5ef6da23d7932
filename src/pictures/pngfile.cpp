// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/pngfile.h"

#include "pictures/limits.h"
#include "pictures/reasons.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QtEndian>

namespace pictures {

namespace {

constexpr QByteArrayView signature("\x89PNG\r\n\x1a\n", 8);
constexpr qsizetype headBytes = 8 + 4 + 4 + 13; // the signature and the header chunk's fields

// Qt's reader keeps a 16-bit PNG at 16 bits a channel: 8 bytes a pixel.
int decodedBytesPerPixel(QByteArrayView head)
{
    const int bitDepth = uchar(head[24]);
    return bitDepth == 16 ? 8 : 4;
}

} // namespace

bool isPng(QByteArrayView head)
{
    return head.startsWith(signature);
}

QSize pngSize(QByteArrayView head)
{
    if (head.size() < headBytes || !isPng(head) || qFromBigEndian<quint32>(head.data() + 8) != 13 ||
        head.sliced(12, 4) != QByteArrayView("IHDR"))
        return {};
    const quint32 width = qFromBigEndian<quint32>(head.data() + 16);
    const quint32 height = qFromBigEndian<quint32>(head.data() + 20);
    // The format allows up to 2^31 - 1 each way.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return {};
    return {int(width), int(height)};
}

Picture readPng(QFile& file, qint64 offset)
{
    if (!file.seek(offset))
        return refusedPicture(reasons::notRead(platform::asSentence(file.errorString())));
    const QByteArray head = file.read(headBytes);
    const QSize size = pngSize(head);
    if (!size.isValid())
        return refusedPicture(
            head.size() < headBytes
                ? reasons::cutShort()
                : QCoreApplication::translate("pictures", "The PNG picture is damaged."));
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > largestImagePixels || pixels * decodedBytesPerPixel(head) > largestImageBytes)
        return refusedPicture(reasons::tooLarge(size.width(), size.height()));

    if (!file.seek(offset))
        return refusedPicture(reasons::notRead(platform::asSentence(file.errorString())));
    QImageReader reader(&file, "png");
    reader.setAllocationLimit(int(largestImageBytes / (1024 * 1024)));
    QImage image;
    if (!reader.read(&image))
        return refusedPicture(
            reader.error() == QImageReader::DeviceError
                ? reasons::notRead(platform::asSentence(file.errorString()))
                : QCoreApplication::translate("pictures", "The PNG picture is damaged."));
    return {image, std::nullopt};
}

} // namespace pictures
