// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/pictures.h"

#include "pictures/bitmapfile.h"
#include "pictures/giffile.h"
#include "pictures/jpegfile.h"
#include "pictures/limits.h"
#include "pictures/wmf/wmf.h"
#include "platform/regularfile.h"

#include <algorithm>
#include <array>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

namespace pictures {

namespace {

// Qt's readers refuse to make any image above this size.
constexpr int allocationLimitMegabytes = int(largestImageBytes / (1024 * 1024));

// Metafiles are read whole; real ones are a few hundred kilobytes at most.
constexpr qint64 largestMetafileBytes = 32 * 1024 * 1024;

// An icon file can list up to 65535 images; real ones have a handful.
constexpr int largestIconImageCount = 256;

QString notAPicture()
{
    return QCoreApplication::translate(
        "pictures", "The file is not a BMP, icon, GIF, JPEG or Windows metafile picture.");
}

QString tooLarge(const QSize& size)
{
    return QCoreApplication::translate("pictures",
                                       "The picture is too large to show: %1 × %2 pixels.")
        .arg(size.width())
        .arg(size.height());
}

bool isBitmap(const QByteArray& head)
{
    return head.startsWith("BM");
}

Picture stretchedToBox(const QImage& image, const QSize& boxSize)
{
    if (image.size() == boxSize)
        return {image, std::nullopt};
    const QImage stretched = image.scaled(boxSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (stretched.isNull())
        return refusedPicture(QCoreApplication::translate(
            "pictures", "There is not enough memory to show the picture."));
    return {stretched, std::nullopt};
}

bool fitsAllocationLimit(const QSize& size)
{
    return qint64(size.width()) * size.height() <= largestImagePixels;
}

// Moves an icon file's reader to its largest image, judged by the sizes its directory gives.
void chooseLargestIcon(QImageReader& reader)
{
    int largest = 0;
    qint64 largestArea = -1;
    const int count = qMin(reader.imageCount(), largestIconImageCount);
    for (int index = 0; index < count; ++index) {
        if (!reader.jumpToImage(index))
            break;
        const QSize size = reader.size();
        const qint64 area = qint64(size.width()) * size.height();
        if (area > largestArea) {
            largest = index;
            largestArea = area;
        }
    }
    reader.jumpToImage(largest);
}

Picture readWithQt(QFile& file, const QSize& boxSize)
{
    // JPEG and GIF files never come here: only their own libraries' interfaces bound their
    // cost.
    static const std::array<QByteArray, 3> ourFormats{"bmp", "ico", "cur"};
    file.seek(0);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(allocationLimitMegabytes);
    const QByteArray format = reader.format();
    if (std::find(ourFormats.begin(), ourFormats.end(), format) == ourFormats.end())
        return refusedPicture(notAPicture());

    if (format == "ico" || format == "cur")
        chooseLargestIcon(reader);
    const QSize fullSize = reader.size();
    if (fullSize.isValid() && !fitsAllocationLimit(fullSize))
        return refusedPicture(tooLarge(fullSize));

    QImage image;
    if (!reader.read(&image))
        return refusedPicture(
            QCoreApplication::translate("pictures", "The picture could not be read: %1")
                .arg(platform::asSentence(reader.errorString())));
    return stretchedToBox(image, boxSize);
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
        return refusedPicture(
            QCoreApplication::translate("pictures", "The file could not be read: %1")
                .arg(platform::asSentence(file.errorString())));
    return renderMetafile(data, boxSize, control);
}

Picture readBitmap(QFile& file, const QSize& boxSize, platform::WorkControl* control)
{
    const BitmapRead read = readBitmapForBox(file, boxSize, control);
    switch (read.outcome) {
    case BitmapRead::Outcome::Read:
        return stretchedToBox(read.image, boxSize);
    case BitmapRead::Outcome::Refused:
        return refusedPicture(read.error);
    case BitmapRead::Outcome::LeftToQt:
        break;
    }
    return readWithQt(file, boxSize);
}

Picture readJpeg(QFile& file, const QSize& boxSize, platform::WorkControl* control)
{
    const JpegRead read = readJpegForBox(file, boxSize, control);
    if (read.image.isNull())
        return refusedPicture(read.error);
    return stretchedToBox(read.image, boxSize);
}

Picture readGif(QFile& file, const QSize& boxSize, platform::WorkControl* control)
{
    const GifRead read = readGifForBox(file, boxSize, control);
    return read.image.isNull() ? refusedPicture(read.error) : stretchedToBox(read.image, boxSize);
}

Picture readPicture(const QString& path, const QSize& boxSize, platform::WorkControl* control)
{
    if (boxSize.isEmpty())
        return refusedPicture(
            QCoreApplication::translate("pictures", "There is no room to show the picture."));
    QFile file;
    if (const platform::Outcome failure = platform::openRegularFile(path, file, showingAction()))
        return refusedPicture(platform::asSentence(failure->reason));
    if (file.size() == 0)
        return refusedPicture(QCoreApplication::translate("pictures", "The file is empty."));

    const QByteArray head = file.read(18);
    if (isMetafile(head))
        return readMetafile(file, boxSize, control);
    if (isBitmap(head))
        return readBitmap(file, boxSize, control);
    if (isJpeg(head))
        return readJpeg(file, boxSize, control);
    if (isGif(head))
        return readGif(file, boxSize, control);
    return readWithQt(file, boxSize);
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
