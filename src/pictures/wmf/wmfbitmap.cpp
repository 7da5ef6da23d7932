// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmfbitmap.h"

#include "pictures/limits.h"

#include <QtEndian>

namespace pictures::wmf {

Dib decodeDib(QByteArrayView bytes, ColorTable table, qint64 largestPixels, OneBit oneBit)
{
    dib::Parsed parsed = dib::parseHeader(bytes, table);
    if (parsed.outcome != dib::Parsed::Outcome::Read) {
        return {};
    }
    dib::Format& format = parsed.format;
    format.hasAlpha = false; // drawn opaque, as the format's players draw them
    const bool bits = oneBit == OneBit::Bits && format.bitsPerPixel == 1;
    if (bits) {
        format.palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    }
    const qint64 pixelBytes = dib::pixelBytes(format);
    const qint64 pixelCount = qint64(format.width) * format.height;
    if (pixelCount > largestPixels || pixelCount > largestImagePixels || pixelBytes < 0 ||
        format.pixelsAfterTable > bytes.size() ||
        pixelBytes > bytes.size() - format.pixelsAfterTable) {
        return {};
    }
    QImage image(format.width, format.height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const auto* pixels = reinterpret_cast<const uchar*>(bytes.data()) + format.pixelsAfterTable;
    for (int y = 0; y < format.height; ++y) {
        const qint64 sourceRow = format.topDown ? y : format.height - 1 - y;
        dib::decodeRow(format, pixels + sourceRow * format.rowStride,
                       reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return {image, !format.topDown, bits};
}

QImage decodeBitmap16(QByteArrayView bytes, qint64 largestPixels, qsizetype pixelsFrom)
{
    if (pixelsFrom < bitmap16HeaderBytes || bytes.size() < pixelsFrom) {
        return {};
    }
    const char* data = bytes.data();
    const qint64 width = qFromLittleEndian<qint16>(data + 2);
    const qint64 height = qFromLittleEndian<qint16>(data + 4);
    const qint64 stride = qFromLittleEndian<qint16>(data + 6);
    const int planes = uchar(data[8]);
    const int bits = uchar(data[9]);
    // Each side is below 2^15, so no product here can overflow.
    if (width <= 0 || height <= 0 || width * height > largestPixels ||
        width * height > largestImagePixels || planes != 1 ||
        (bits != 1 && bits != 24 && bits != 32) || stride < (width * bits + 7) / 8 ||
        stride * height > bytes.size() - pixelsFrom) {
        return {};
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const auto* pixels = reinterpret_cast<const uchar*>(data) + pixelsFrom;
    for (qint64 y = 0; y < height; ++y) {
        const uchar* row = pixels + y * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            if (bits == 1) {
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else {
                const uchar* pixel = row + x * (bits / 8);
                out[x] = qRgb(pixel[2], pixel[1], pixel[0]);
            }
        }
    }
    return image;
}

} // namespace pictures::wmf
