// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/bitmaprows.h"

#include "pictures/reasons.h"
#include "platform/failure.h"
#include "platform/workcontrol.h"

#include <algorithm>
#include <vector>

namespace pictures {

namespace {

// The byte ranges of a row that hold the sampled columns. Columns closer than gapBytes are
// read together, so that a row sampled densely is read in one piece and one sampled sparsely
// (a very wide picture in a small box) costs only the bytes of its sampled pixels.
struct Span
{
    qint64 rowOffset = 0; // where the span starts in a row
    qint64 length = 0;
    qint64 bufferOffset = 0; // where it is kept in the buffer of a row's spans
};

constexpr qint64 gapBytes = 512;

std::vector<Span> spansOf(const dib::Format& format, const QList<int>& columns,
                          QList<qint64>& bufferOffsets)
{
    std::vector<Span> spans;
    qint64 buffered = 0;
    const int pixelBytes = dib::pixelByteCount(format);
    bufferOffsets.resize(columns.size());
    for (qsizetype index = 0; index < columns.size(); ++index) {
        const qint64 start = dib::pixelByte(format, columns[index]);
        const qint64 end = start + pixelBytes;
        if (spans.empty() || start > spans.back().rowOffset + spans.back().length + gapBytes) {
            spans.push_back({start, 0, buffered});
        }
        Span& span = spans.back();
        const qint64 grown = std::max(span.length, end - span.rowOffset);
        buffered += grown - span.length;
        span.length = grown;
        bufferOffsets[index] = span.bufferOffset + (start - span.rowOffset);
    }
    return spans;
}

} // namespace

Picture readSampledRows(QFile& file, const dib::Format& format, qint64 pixelOffset,
                        const QSize& sampledSize, platform::WorkControl* control)
{
    QImage image(sampledSize, format.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return refusedPicture(reasons::notEnoughMemory());
    const QList<int> columns = samplePositions(format.width, sampledSize.width());
    const QList<int> rows = samplePositions(format.height, sampledSize.height());
    QList<qint64> bufferOffsets;
    const std::vector<Span> spans = spansOf(format, columns, bufferOffsets);
    const qint64 bufferBytes = spans.back().bufferOffset + spans.back().length;
    QByteArray buffer(bufferBytes, Qt::Uninitialized);
    const auto* bytes = reinterpret_cast<const uchar*>(buffer.constData());
    // Reads past the file's own buffer, so that a sparse row's pieces cost only themselves.
    QFile unbuffered;
    QFile& source =
        file.handle() >= 0 &&
                unbuffered.open(file.handle(), QIODevice::ReadOnly | QIODevice::Unbuffered,
                                QFileDevice::DontCloseHandle)
            ? unbuffered
            : file;
    const bool wholeRows = sampledSize.width() == format.width;
    for (int y = 0; y < sampledSize.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (y > 0 && rows[y] == rows[y - 1]) {
            std::copy_n(reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)),
                        sampledSize.width(), line);
            continue;
        }
        if (control) {
            control->setProgress(y, sampledSize.height());
            if (control->cancelled())
                return refusedPicture(reasons::cancelled());
        }
        const qint64 fileRow = format.topDown ? rows[y] : format.height - 1 - rows[y];
        const qint64 rowStart = pixelOffset + fileRow * format.rowStride;
        for (const Span& span : spans) {
            if (!source.seek(rowStart + span.rowOffset) ||
                source.read(buffer.data() + span.bufferOffset, span.length) != span.length)
                return refusedPicture(reasons::notRead(platform::asSentence(source.errorString())));
        }
        if (wholeRows) {
            dib::decodeRow(format, bytes, line);
            continue;
        }
        for (int x = 0; x < sampledSize.width(); ++x)
            line[x] = dib::pixel(format, bytes + bufferOffsets[x], columns[x]);
    }
    return {image, std::nullopt};
}

} // namespace pictures
