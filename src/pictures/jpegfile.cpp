// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/jpegfile.h"

#include "pictures/jpegscans.h"
#include "pictures/limits.h"
#include "pictures/reasons.h"
#include "platform/failure.h"
#include "platform/systemmemory.h"
#include "platform/workcontrol.h"

#include <array>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jerror.h>
#include <jpeglib.h>
#include <memory>
#include <QCoreApplication>

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to
// decode() with longjmp. So that no destructor is skipped, everything that outlives a jump
// lives in a Decoding made before the jump point, and no object with a destructor is alive
// in the frames a jump leaves (decode() and libjpeg's callbacks) when it is made.

namespace pictures {

namespace {

// The decoder's working memory is mostly the coefficients of every block, which a progressive
// or multi-scan file makes it keep whole: 2 bytes for each of 64 a block, 3 bytes a pixel for
// usual colour photographs (300 MB for 100 megapixels), 6 for those whose colours are not
// subsampled. It may take the smaller of 1 GiB and an eighth of the machine's memory, or the
// old fixed 192 MB where the system doesn't say how much there is.
constexpr qint64 largestWorkingMemory = qint64(1) << 30;
constexpr qint64 workingMemoryWithoutMachine = qint64(192) * 1024 * 1024;

long workingMemoryLimit()
{
    const qint64 machine = platform::physicalMemoryBytes();
    return long(machine > 0 ? qMin(largestWorkingMemory, machine / 8)
                            : workingMemoryWithoutMachine);
}

// Each scan of a progressive file goes over every block of the image again: the scans times
// the claimed pixels are bounded, about a second of decoding at most. Real files have about
// ten scans.
constexpr qint64 scanPixelBudget = qint64(4) * 1000 * 1000 * 1000;
constexpr int scanLimit = 1000;

// The longest segment: its length is 16 bits.
constexpr int largestSegmentBytes = 65535;

// What libjpeg can claim at all: 65500 x 65500. The size decoded, after scaling, must also
// fit the largest image.
constexpr qint64 largestClaimedPixels = qint64(1) << 30;

constexpr qint64 readChunkBytes = 64 * 1024;

struct Decoding;

struct ErrorManager
{
    jpeg_error_mgr manager; // first, so that libjpeg's pointer is ours
    Decoding* decoding;
};

struct SourceManager
{
    jpeg_source_mgr manager;
    Decoding* decoding;
};

struct ProgressMonitor
{
    jpeg_progress_mgr manager;
    Decoding* decoding;
};

struct Decoding
{
    QFile* file = nullptr;
    platform::WorkControl* control = nullptr;
    std::jmp_buf jump;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    SourceManager source{};
    ProgressMonitor progress{};
    std::unique_ptr<JOCTET[]> buffer;
    std::unique_ptr<JSAMPLE[]> row; // for colours that need converting
    QImage image;
    QString refusal; // set before a jump that our own checks make
    bool sawExif = false;
    Orientation orientation = Orientation::AsStored; // the first Exif segment's
    std::array<JOCTET, largestSegmentBytes> segment{};
};

Decoding& decodingOf(j_common_ptr info)
{
    return *reinterpret_cast<ErrorManager*>(info->err)->decoding;
}

[[noreturn]] void exitWithError(j_common_ptr info)
{
    std::longjmp(decodingOf(info).jump, 1);
}

// Warnings (damaged data the decoder gets over) are not shown anywhere.
void ignoreMessage(j_common_ptr)
{
}

void initSource(j_decompress_ptr)
{
}

// At the file's end the decoder is given an end-of-image marker, as if the file had one, so
// that a file cut short shows what it holds.
boolean fillInputBuffer(j_decompress_ptr info)
{
    Decoding& decoding = *reinterpret_cast<SourceManager*>(info->src)->decoding;
    qint64 read =
        decoding.file->read(reinterpret_cast<char*>(decoding.buffer.get()), readChunkBytes);
    if (read <= 0) {
        WARNMS(info, JWRN_JPEG_EOF);
        decoding.buffer[0] = JOCTET(0xFF);
        decoding.buffer[1] = JOCTET(JPEG_EOI);
        read = 2;
    }
    info->src->next_input_byte = decoding.buffer.get();
    info->src->bytes_in_buffer = size_t(read);
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& source = *info->src;
    while (count > long(source.bytes_in_buffer)) {
        count -= long(source.bytes_in_buffer);
        fillInputBuffer(info);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= size_t(count);
    }
}

void termSource(j_decompress_ptr)
{
}

int nextByte(j_decompress_ptr info)
{
    jpeg_source_mgr& source = *info->src;
    if (source.bytes_in_buffer == 0)
        fillInputBuffer(info); // never suspends: at the file's end it gives an end marker
    --source.bytes_in_buffer;
    return GETJOCTET(*source.next_input_byte++);
}

// Reads each APP1 segment in place of libjpeg, which would keep them all: only the first Exif
// one is looked at, for its orientation.
boolean readApplicationSegment(j_decompress_ptr info)
{
    Decoding& decoding = decodingOf(reinterpret_cast<j_common_ptr>(info));
    const int high = nextByte(info);
    const int length = qMax(0, (high << 8 | nextByte(info)) - 2);
    for (int index = 0; index < length; ++index)
        decoding.segment[size_t(index)] = JOCTET(nextByte(info));
    const QByteArrayView bytes(decoding.segment.data(), length);
    if (!decoding.sawExif && bytes.startsWith(QByteArrayView("Exif\0\0", 6))) {
        decoding.sawExif = true;
        decoding.orientation = exifOrientation(bytes);
    }
    return TRUE;
}

int scansAllowed(const jpeg_decompress_struct& info)
{
    const qint64 pixels = qMax<qint64>(1, qint64(info.image_width) * info.image_height);
    return int(qMin<qint64>(scanLimit, scanPixelBudget / pixels));
}

QString tooManyScans()
{
    return QCoreApplication::translate(
        "pictures", "The JPEG picture has more scans than a picture may take the time to decode.");
}

// A file of several scans is checked before the decoder takes the memory of every block: its
// scans are counted, and its coded data must hold at least the bits of its first scans, which
// give each block of each component a code of at least one bit (arithmetic coding can take
// less). A file that claims a huge picture in a few bytes would otherwise cost all that memory,
// its missing blocks decoded as zeros. False, with decoding.refusal set, when it is refused.
bool scansFit(Decoding& decoding)
{
    jpeg_decompress_struct& info = decoding.info;
    if (!jpeg_has_multiple_scans(&info))
        return true;
    const int allowed = scansAllowed(info);
    const JpegScans scans = countJpegScans(*decoding.file, allowed);
    if (scans.count > allowed) {
        decoding.refusal = tooManyScans();
        return false;
    }
    qint64 blocks = 0;
    for (int index = 0; index < info.num_components; ++index)
        blocks +=
            qint64(info.comp_info[index].width_in_blocks) * info.comp_info[index].height_in_blocks;
    if (!info.arith_code && scans.codedBytes < blocks / 8) {
        decoding.refusal = reasons::cutShort();
        return false;
    }
    return true;
}

void monitorProgress(j_common_ptr common)
{
    Decoding& decoding = decodingOf(common);
    const jpeg_decompress_struct& info = decoding.info;
    if (decoding.control) {
        decoding.control->setProgress(decoding.file->pos(), decoding.file->size());
        if (decoding.control->cancelled()) {
            decoding.refusal = reasons::cancelled();
            exitWithError(common);
        }
    }
    if (info.input_scan_number > scansAllowed(info)) {
        decoding.refusal = tooManyScans();
        exitWithError(common);
    }
}

// The smallest of libjpeg's scales that still covers the box, so that the stretch to the box
// only ever shrinks or barely enlarges.
unsigned int scaleDenominator(const jpeg_decompress_struct& info, const QSize& boxSize)
{
    for (const unsigned int denominator : {8u, 4u, 2u}) {
        const qint64 width = (qint64(info.image_width) + denominator - 1) / denominator;
        const qint64 height = (qint64(info.image_height) + denominator - 1) / denominator;
        if (width >= boxSize.width() && height >= boxSize.height())
            return denominator;
    }
    return 1;
}

// Adobe writes CMYK inverted, and most CMYK JPEG files come from Adobe's programs.
void convertCmykRow(const JSAMPLE* cmyk, int width, bool inverted, QRgb* out)
{
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0];
        int m = cmyk[1];
        int y = cmyk[2];
        int k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

QString tooLarge(const jpeg_decompress_struct& info)
{
    return reasons::tooLarge(info.image_width, info.image_height);
}

// What the decoder's error means, in our words: its own are for programmers.
QString reasonOfError(const jpeg_error_mgr& errors)
{
    switch (errors.msg_code) {
    case JERR_NO_BACKING_STORE:
    case JERR_OUT_OF_MEMORY:
        return QCoreApplication::translate(
            "pictures", "The JPEG picture would take more memory to decode than a picture is "
                        "allowed.");
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
    case JERR_NO_IMAGE:
        return reasons::cutShort();
    case JERR_BAD_PRECISION:
        return QCoreApplication::translate("pictures",
                                           "This is a %1-bit JPEG picture, which is not shown.")
            .arg(errors.msg_parm.i[0]);
    case JERR_SOF_UNSUPPORTED:
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
        return QCoreApplication::translate(
            "pictures", "The JPEG picture is coded in a way that is not shown (lossless or "
                        "hierarchical).");
    default:
        return QCoreApplication::translate("pictures", "The JPEG picture is damaged.");
    }
}

// Runs libjpeg from the header to the last row; false, with decoding.refusal set or the
// decoder's error in decoding.errors, when it was refused.
bool decode(Decoding& decoding, const QSize& boxSize)
{
    jpeg_decompress_struct& info = decoding.info;
    if (setjmp(decoding.jump))
        return false;

    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = workingMemoryLimit();
    jpeg_set_marker_processor(&info, JPEG_APP0 + 1, readApplicationSegment);
    jpeg_source_mgr& source = decoding.source.manager;
    source.init_source = initSource;
    source.fill_input_buffer = fillInputBuffer;
    source.skip_input_data = skipInputData;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;
    info.src = &source;
    info.progress = &decoding.progress.manager;

    jpeg_read_header(&info, TRUE);
    if (qint64(info.image_width) * info.image_height > largestClaimedPixels) {
        decoding.refusal = tooLarge(info);
        return false;
    }
    if (!scansFit(decoding))
        return false;
    info.scale_num = 1;
    info.scale_denom = scaleDenominator(info, storedSize(boxSize, decoding.orientation));
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Straight into the image's 32-bit pixels, alpha 0xFF, in the order memory holds them.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
#else
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_ARGB;
#endif
    jpeg_calc_output_dimensions(&info);
    if (qint64(info.output_width) * info.output_height > largestImagePixels) {
        decoding.refusal = tooLarge(info);
        return false;
    }

    jpeg_start_decompress(&info);
    decoding.image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (decoding.image.isNull()) {
        decoding.refusal = reasons::notEnoughMemory();
        return false;
    }
    if (cmyk)
        decoding.row = std::make_unique<JSAMPLE[]>(size_t(info.output_width) * 4);
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        auto* line = reinterpret_cast<QRgb*>(decoding.image.scanLine(y));
        JSAMPROW target = cmyk ? decoding.row.get() : reinterpret_cast<JSAMPROW>(line);
        if (jpeg_read_scanlines(&info, &target, 1) != 1)
            break;
        if (cmyk)
            convertCmykRow(decoding.row.get(), int(info.output_width), inverted, line);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool isJpeg(const QByteArray& head)
{
    return head.startsWith("\xFF\xD8");
}

JpegRead readJpegForBox(QFile& file, const QSize& boxSize, platform::WorkControl* control)
{
    if (!file.seek(0))
        return {QImage(), Orientation::AsStored,
                reasons::notRead(platform::asSentence(file.errorString()))};
    auto decoding = std::make_unique<Decoding>();
    decoding->file = &file;
    decoding->control = control;
    decoding->buffer = std::make_unique<JOCTET[]>(readChunkBytes);
    decoding->info.err = jpeg_std_error(&decoding->errors.manager);
    decoding->errors.manager.error_exit = exitWithError;
    decoding->errors.manager.output_message = ignoreMessage;
    decoding->errors.decoding = decoding.get();
    decoding->source.decoding = decoding.get();
    decoding->progress.manager.progress_monitor = monitorProgress;
    decoding->progress.decoding = decoding.get();

    const bool decoded = decode(*decoding, boxSize);
    jpeg_destroy_decompress(&decoding->info);
    if (decoded)
        return {decoding->image, decoding->orientation, QString()};
    // A refusal of ours, or what the decoder's error means.
    return {QImage(), Orientation::AsStored,
            decoding->refusal.isEmpty() ? reasonOfError(decoding->errors.manager)
                                        : decoding->refusal};
}

} // namespace pictures
