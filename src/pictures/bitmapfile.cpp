// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/bitmapfile.h"

#include "pictures/bitmaprows.h"
#include "pictures/dib.h"
#include "pictures/reasons.h"
#include "pictures/runlength.h"
#include "platform/failure.h"

#include <QCoreApplication>
#include <QtEndian>

namespace pictures {

namespace {

constexpr int fileHeaderSize = 14;
constexpr int largestHeaderSize = 124; // the fifth version of the Windows header

Picture damaged()
{
    return refusedPicture(QCoreApplication::translate(
        "pictures", "The BMP file is damaged: its headers give sizes that don't "
                    "fit in the file."));
}

// What a header that parses but is not shown holds, as a sentence.
QString notShown(const dib::Format& format)
{
    switch (format.compression) {
    case dib::Compression::Png:
        return QCoreApplication::translate("pictures",
                                           "The BMP holds a PNG picture, which is not shown.");
    case dib::Compression::Jpeg:
        return QCoreApplication::translate("pictures",
                                           "The BMP holds a JPEG picture, which is not shown.");
    case dib::Compression::Huffman:
        return QCoreApplication::translate(
            "pictures", "The BMP is compressed with OS/2's Huffman coding, which is not shown.");
    case dib::Compression::None:
        return QCoreApplication::translate("pictures", "This is a %1-bit BMP, which is not shown.")
            .arg(format.bitsPerPixel);
    default:
        return QCoreApplication::translate(
            "pictures", "The BMP is compressed by a method that is not known here.");
    }
}

} // namespace

bool isBitmap(const QByteArray& head)
{
    return head.startsWith("BM");
}

Picture readBitmapForBox(QFile& file, const QSize& boxSize, platform::WorkControl* control)
{
    const qint64 fileSize = file.size();
    // Enough for the largest header, its masks and a full palette.
    constexpr qint64 headBytes = fileHeaderSize + largestHeaderSize + 16 + 256 * 4;
    if (!file.seek(0))
        return refusedPicture(reasons::notRead(platform::asSentence(file.errorString())));
    const QByteArray head = file.read(qMin(fileSize, headBytes));
    if (head.size() < fileHeaderSize + 4)
        return refusedPicture(reasons::cutShort());

    // The colour table ends where the pixels start: a short palette leaves the rest black.
    // Some writers leave the offset out; the pixels then follow the whole table.
    const qint64 givenOffset = qFromLittleEndian<quint32>(head.constData() + 10);
    QByteArrayView headers = QByteArrayView(head).sliced(fileHeaderSize);
    if (givenOffset != 0)
        headers = headers.first(qBound<qint64>(0, givenOffset - fileHeaderSize, headers.size()));
    const dib::Parsed parsed =
        dib::parseHeader(headers, dib::ColorTable::Colors,
                         givenOffset != 0 ? dib::TableLength::UpToEnd : dib::TableLength::Declared);
    switch (parsed.outcome) {
    case dib::Parsed::Outcome::Damaged:
        return damaged();
    case dib::Parsed::Outcome::Unsupported:
        return refusedPicture(notShown(parsed.format));
    case dib::Parsed::Outcome::Read:
    case dib::Parsed::Outcome::RunLength:
        break;
    }
    const dib::Format& format = parsed.format;

    const qint64 pixelOffset =
        givenOffset == 0 ? fileHeaderSize + format.pixelsAfterTable : givenOffset;
    if (pixelOffset < fileHeaderSize + format.headerBytesRead)
        return damaged();
    if (pixelOffset >= fileSize)
        return refusedPicture(reasons::cutShort());
    const QSize sampledSize = sampledSizeFor({format.width, format.height}, boxSize);
    if (parsed.outcome == dib::Parsed::Outcome::RunLength) {
        if (!file.seek(pixelOffset))
            return refusedPicture(reasons::notRead(platform::asSentence(file.errorString())));
        return decodeRunLength(file, fileSize, format, sampledSize, control);
    }
    const qint64 pixelBytes = dib::pixelBytes(format);
    if (pixelBytes < 0 || pixelBytes > fileSize - pixelOffset)
        return refusedPicture(reasons::cutShort());
    return readSampledRows(file, format, pixelOffset, sampledSize, control);
}

} // namespace pictures
