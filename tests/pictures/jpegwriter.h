// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// JPEG files written through libjpeg for the picture tests and benchmarks, a row at a time:
// baseline or progressive, with or without chroma subsampling, CMYK as print programs write
// it, and with an Exif segment of a given orientation.

#include <algorithm>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QtEndian>

namespace jpegwriter {

struct Options
{
    bool progressive = false;
    bool subsampled = true; // chroma halved both ways (4:2:0), or kept whole (4:4:4)
    int quality = 90;
    QByteArray exif{}; // an APP1 segment's bytes, written after the JFIF marker when given
};

// Encodes rows of `components` samples a pixel in the colour space given; setUp changes the
// settings after libjpeg's defaults, and the Exif segment, when given, follows the first marker.
inline QByteArray encode(const QSize& size, int components, J_COLOR_SPACE space,
                         const std::function<void(jpeg_compress_struct&)>& setUp,
                         const QByteArray& exif, const std::function<void(int, JSAMPLE*)>& rowAt)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    setUp(info);
    jpeg_start_compress(&info, TRUE);
    if (!exif.isEmpty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                          unsigned(exif.size()));
    QList<JSAMPLE> row(components * size.width());
    while (info.next_scanline < info.image_height) {
        rowAt(int(info.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(length));
    std::free(buffer);
    return bytes;
}

// rowAt(y, pixels) fills a row of width pixels, 3 bytes each: red, green, blue.
inline QByteArray rgb(const QSize& size, const std::function<void(int, JSAMPLE*)>& rowAt,
                      const Options& options = {})
{
    const auto setUp = [&options](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, options.quality, TRUE);
        if (!options.subsampled)
            info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
        if (options.progressive)
            jpeg_simple_progression(&info);
    };
    return encode(size, 3, JCS_RGB, setUp, options.exif, rowAt);
}

// The image's pixels as a JPEG.
inline QByteArray ofImage(const QImage& image, const Options& options = {})
{
    return rgb(
        image.size(),
        [&image](int y, JSAMPLE* row) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb colour = image.pixel(x, y);
                row[3 * x] = JSAMPLE(qRed(colour));
                row[3 * x + 1] = JSAMPLE(qGreen(colour));
                row[3 * x + 2] = JSAMPLE(qBlue(colour));
            }
        },
        options);
}

// An Exif segment whose first image directory holds the orientation tag (and one other tag
// before it, as cameras write), in the byte order given.
inline QByteArray exifSegment(int orientation, bool bigEndian)
{
    QByteArray tiff = bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
    const auto append = [&tiff, bigEndian](quint32 value, int bytes) {
        char field[4];
        if (bigEndian)
            bytes == 2 ? qToBigEndian<quint16>(quint16(value), field)
                       : qToBigEndian<quint32>(value, field);
        else
            bytes == 2 ? qToLittleEndian<quint16>(quint16(value), field)
                       : qToLittleEndian<quint32>(value, field);
        tiff.append(field, bytes);
    };
    append(8, 4); // the first directory right after the header
    append(2, 2);
    for (const auto& [tag, value] : {std::pair{0x010f, 0}, std::pair{0x0112, orientation}}) {
        append(quint32(tag), 2);
        append(3, 2); // one short
        append(1, 4);
        append(quint32(value), 2);
        append(0, 2);
    }
    append(0, 4); // no next directory
    return QByteArray("Exif\0\0", 6) + tiff;
}

// A CMYK JPEG of the image, as print programs write them: inverted, with Adobe's marker
// (which libjpeg writes for CMYK), or plain without it.
inline QByteArray cmyk(const QImage& image, bool adobe)
{
    const auto setUp = [adobe](jpeg_compress_struct& info) {
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = adobe;
        jpeg_set_quality(&info, 95, TRUE);
    };
    const auto rowAt = [&image, adobe](int y, JSAMPLE* row) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            const int k = 255 - std::max({qRed(colour), qGreen(colour), qBlue(colour)});
            const auto ink = [k](int channel) {
                return k == 255 ? 0 : (255 - channel - k) * 255 / (255 - k);
            };
            const int inks[4] = {ink(qRed(colour)), ink(qGreen(colour)), ink(qBlue(colour)), k};
            for (int channel = 0; channel < 4; ++channel)
                row[4 * x + channel] = JSAMPLE(adobe ? 255 - inks[channel] : inks[channel]);
        }
    };
    return encode(image.size(), 4, JCS_CMYK, setUp, {}, rowAt);
}

} // namespace jpegwriter
