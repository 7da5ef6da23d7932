// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/pictures.h"

#include "pictures/bitmapfile.h"
#include "pictures/exif.h"
#include "pictures/giffile.h"
#include "pictures/iconfile.h"
#include "pictures/jpegfile.h"
#include "pictures/pngfile.h"
#include "pictures/reasons.h"
#include "pictures/wmf/wmf.h"
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <utility>

namespace pictures {

namespace {

// Metafiles are read whole; real ones are a few hundred kilobytes at most.
constexpr qint64 largestMetafileBytes = 32 * 1024 * 1024;

QString notAPicture()
{
    return QCoreApplication::translate(
        "pictures", "The file is not a BMP, icon, GIF, JPEG or Windows metafile picture.");
}

Picture stretchedToBox(QImage image, const QSize& boxSize)
{
    if (image.size() == boxSize)
        return {image, std::nullopt};
    // Smooth scaling works on premultiplied pixels; converted in place, a big picture with
    // alpha is not held twice.
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    else if (image.format() == QImage::Format_RGBA64)
        image.convertTo(QImage::Format_RGBA64_Premultiplied);
    const QImage stretched = image.scaled(boxSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (stretched.isNull())
        return refusedPicture(reasons::notEnoughMemory());
    return {stretched, std::nullopt};
}

// A picture read at its own or a sampled size, stretched to the box.
Picture stretchedToBox(Picture read, const QSize& boxSize)
{
    if (!read.ok())
        return read;
    return stretchedToBox(std::move(read.image), boxSize);
}

Picture readMetafile(QFile& file, const QSize& boxSize, platform::WorkControl* control)
{
    if (file.size() > largestMetafileBytes)
        return refusedPicture(
            QCoreApplication::translate("pictures", "The metafile is too large to show: %1 MB.")
                .arg(file.size() / (1024 * 1024)));
    file.seek(0);
    const QByteArray data = file.readAll();
    if (data.size() != file.size())
        return refusedPicture(reasons::notRead(platform::asSentence(file.errorString())));
    return renderMetafile(data, boxSize, control);
}

// Stretched to the box as it is seen: the stored pixels fill the box turned back, then turn.
Picture readJpeg(QFile& file, const QSize& boxSize, platform::WorkControl* control)
{
    JpegRead read = readJpegForBox(file, boxSize, control);
    if (read.image.isNull())
        return refusedPicture(read.error);
    Picture picture = stretchedToBox(std::move(read.image), storedSize(boxSize, read.orientation));
    picture.image = turnedUpright(picture.image, read.orientation);
    return picture;
}

Picture readPicture(const QString& path, const QSize& boxSize, platform::WorkControl* control)
{
    if (boxSize.isEmpty())
        return refusedPicture(reasons::noRoom());
    QFile file;
    if (const platform::Outcome failure = platform::openRegularFile(path, file, showingAction()))
        return refusedPicture(platform::asSentence(failure->reason));
    if (file.size() == 0)
        return refusedPicture(QCoreApplication::translate("pictures", "The file is empty."));

    const QByteArray head = file.read(18);
    if (isMetafile(head))
        return readMetafile(file, boxSize, control);
    if (isBitmap(head))
        return stretchedToBox(readBitmapForBox(file, boxSize, control), boxSize);
    if (isJpeg(head))
        return readJpeg(file, boxSize, control);
    if (isGif(head))
        return stretchedToBox(readGifForBox(file, boxSize, control), boxSize);
    if (isPng(head))
        return stretchedToBox(readPng(file, 0), boxSize);
    if (isIcon(head))
        return stretchedToBox(readIconForBox(file, boxSize, control), boxSize);
    return refusedPicture(notAPicture());
}

} // namespace

Picture loadPicture(const QString& path, const QSize& boxSize, platform::WorkControl* control)
{
    Picture picture = readPicture(path, boxSize, control);
    if (picture.failure)
        picture.failure->paths = QStringList{path};
    return picture;
}

} // namespace pictures
