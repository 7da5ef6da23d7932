// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF reader: giflib's decoder fed from the open file through our own read callback (so
// that every byte it takes is charged and Cancel is seen while it reads), its lines sampled
// for the box as they come. The first frame is drawn as Qt's reader draws it, which is what
// the viewer showed before: on a canvas of the logical screen's size, the parts the frame
// leaves filled with the transparent colour or the background colour.
#include "pictures/giffile.h"

#include "pictures/limits.h"
#include "pictures/reasons.h"
#include "pictures/sampling.h"
#include "platform/failure.h"
#include "platform/workcontrol.h"

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <memory>
#include <QCoreApplication>
#include <vector>

namespace pictures {

namespace {

// The work a GIF may take, in estimated nanoseconds of a desktop computer: the second or so
// that a metafile may take too, whatever the frame claims (giflib takes over half a minute to
// decode a 65535 x 65535 frame). giflib decodes 8 to 10 ns a pixel, drawings and long runs of
// one colour alike (giflib 5.2 on a busy desktop computer); the costs are on the high side, so
// that a hostile file stops early rather than late: about 120 million pixels are decoded.
constexpr double workBudget = 1.5e9;
constexpr double pixelWork = 12; // a pixel decoded
constexpr double lineWork = 200; // a line asked of the decoder and placed
constexpr double sampleWork = 3; // a sampled pixel looked up and written
constexpr double readWork = 50; // a read giflib asks for (records of three bytes take 17 ns a byte)
constexpr double byteWork = 1;  // a byte read from the file

// Qt's reader shows the indices past the colour table as transparent white; so does this one.
constexpr QRgb pastTable = 0x00ffffff;

using Palette = std::array<QRgb, 256>;

// What the read callback and the line loop share: the file, the control and the budget.
struct Reading
{
    QFile* file = nullptr;
    platform::WorkControl* control = nullptr;
    double workLeft = workBudget;
    qint64 bytesRead = 0;
    bool cancelled = false;
    bool overBudget = false;
    bool endReached = false; // giflib asked for more than the file holds
    QString readError;       // the system's reason, when the file could not be read

    // Whether `work` may be done: false from the moment Cancel is pressed or the budget can't
    // pay for it.
    bool charge(double work)
    {
        if (cancelled || overBudget)
            return false;
        if (control && control->cancelled()) {
            cancelled = true;
            return false;
        }
        if (work > workLeft) {
            overBudget = true;
            return false;
        }
        workLeft -= work;
        return true;
    }
};

// giflib's input function. Returning fewer bytes than asked makes giflib report a read
// failure, which is how Cancel and the budget stop it in the middle of its work.
int readFromFile(GifFileType* gif, GifByteType* buffer, int length)
{
    Reading& reading = *static_cast<Reading*>(gif->UserData);
    if (length <= 0 || !reading.charge(readWork + length * byteWork))
        return 0;
    const qint64 read = reading.file->read(reinterpret_cast<char*>(buffer), length);
    if (read < 0) {
        reading.readError = reading.file->errorString();
        return 0;
    }
    reading.bytesRead += read;
    if (read < length)
        reading.endReached = true;
    return int(read);
}

struct GifCloser
{
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Why the file was refused when reading stopped before its frame's pixels began; gifError is
// giflib's code, which tells a file cut short from a damaged one only at some places.
QString refusalBeforePixels(const Reading& reading, int gifError)
{
    if (reading.cancelled)
        return reasons::cancelled();
    if (reading.overBudget)
        return QCoreApplication::translate(
            "pictures", "The GIF file takes longer to read than a picture is allowed.");
    if (!reading.readError.isEmpty())
        return reasons::notRead(platform::asSentence(reading.readError));
    if (reading.endReached)
        return QCoreApplication::translate(
            "pictures", "The GIF file is cut short: it ends before the pixels of its picture.");
    if (gifError == D_GIF_ERR_NOT_ENOUGH_MEM)
        return reasons::notEnoughMemory();
    return QCoreApplication::translate(
        "pictures", "The GIF file is damaged: it holds no picture that can be read.");
}

enum class Records
{
    FrameFound, // gif->Image describes the first frame, whose pixels come next
    NoFrame,    // the trailer came first
    Failed      // gif->Error says why
};

// Reads the records up to the first frame's descriptor, keeping the transparent index that
// the last graphic control block before it gives (-1 for none).
Records readUpToFrame(GifFileType* gif, int& transparentIndex)
{
    transparentIndex = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return Records::Failed;
        if (type == TERMINATE_RECORD_TYPE)
            return Records::NoFrame;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) == GIF_ERROR ? Records::Failed : Records::FrameFound;
        if (type != EXTENSION_RECORD_TYPE) {
            gif->Error = D_GIF_ERR_WRONG_RECORD;
            return Records::Failed;
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return Records::Failed;
        // A graphic control block: its length, packed fields, delay (2 bytes), the index.
        if (code == GRAPHICS_EXT_FUNC_CODE && block)
            transparentIndex = block[0] >= 4 && (block[1] & 0x01) ? block[4] : -1;
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return Records::Failed;
        }
    }
}

// The colours of the 256 indices, as Qt's reader gives them: the table's colours, past the
// table transparent white, the transparent index made transparent. Opaque when the picture
// has no transparent index; black throughout when the file has no table at all.
Palette paletteOf(const ColorMapObject* table, int transparentIndex)
{
    Palette palette;
    palette.fill(table ? pastTable : 0);
    const int count = table ? std::min(table->ColorCount, 256) : 0;
    for (int index = 0; index < count; ++index) {
        const GifColorType& colour = table->Colors[index];
        palette[size_t(index)] = qRgb(colour.Red, colour.Green, colour.Blue);
    }
    if (transparentIndex >= 0)
        palette[size_t(transparentIndex)] &= 0x00ffffff;
    else
        for (QRgb& colour : palette)
            colour |= 0xff000000;
    return palette;
}

// Where the frame goes: on a canvas of the logical screen's size (or just large enough for
// the frame when the screen claims none), which the sampled image stands for.
struct Layout
{
    QSize canvas;
    QRect frame; // may reach past the canvas, whose part alone is drawn
    bool interlaced = false;
};

Layout layoutOf(const GifFileType& gif)
{
    const GifImageDesc& frame = gif.Image;
    const int width = gif.SWidth > 0 ? gif.SWidth : frame.Left + frame.Width;
    const int height = gif.SHeight > 0 ? gif.SHeight : frame.Top + frame.Height;
    return {QSize(width, height), QRect(frame.Left, frame.Top, frame.Width, frame.Height),
            frame.Interlace};
}

// What shows where the frame's pixels don't come: when the frame leaves part of the canvas,
// the transparent colour, else the global table's background colour; otherwise, and for
// pixels of a file cut short, black (transparent when the picture has transparency).
QRgb backgroundOf(const GifFileType& gif, const Layout& layout, int transparentIndex)
{
    const bool covers = layout.frame.topLeft() == QPoint(0, 0) &&
                        layout.frame.width() >= layout.canvas.width() &&
                        layout.frame.height() >= layout.canvas.height();
    if (transparentIndex >= 0)
        return covers ? 0
                      : paletteOf(gif.Image.ColorMap ? gif.Image.ColorMap : gif.SColorMap,
                                  transparentIndex)[size_t(transparentIndex)];
    if (covers || !gif.SColorMap)
        return 0xff000000;
    return paletteOf(gif.SColorMap, -1)[size_t(gif.SBackGroundColor & 0xff)];
}

// The sampled image of the canvas, into which the frame's lines are drawn as they come.
class SampledCanvas
{
public:
    SampledCanvas(const Layout& layout, const QSize& sampledSize, bool transparent, QRgb background)
        : m_image(sampledSize, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32),
          m_rows(samplePositions(layout.canvas.height(), sampledSize.height()))
    {
        if (m_image.isNull())
            return;
        m_image.fill(background);
        const QList<int> columns = samplePositions(layout.canvas.width(), sampledSize.width());
        const int left = layout.frame.left();
        const auto first = std::lower_bound(columns.begin(), columns.end(), left);
        const auto end = std::lower_bound(first, columns.end(), left + layout.frame.width());
        m_firstColumn = int(first - columns.begin());
        for (auto column = first; column != end; ++column)
            m_frameColumns.push_back(*column - left);
    }

    bool isNull() const { return m_image.isNull(); }
    QImage image() const { return m_image; }
    // The last canvas row that any sampled row shows.
    int lastSampledRow() const { return m_rows.back(); }
    // Sampled pixels drawn for each line that reaches a sampled row.
    qsizetype sampledWidth() const { return qsizetype(m_frameColumns.size()); }

    // Draws a line of the frame (palette indices) onto the canvas rows from `row` to
    // `lastRow`; an interlaced picture's early passes stand for the rows that later ones fill.
    void draw(const GifPixelType* line, int row, int lastRow, const Palette& palette)
    {
        const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), row);
        const auto end = std::upper_bound(first, m_rows.end(), lastRow);
        if (first == end || m_frameColumns.empty())
            return;
        QRgb* target =
            reinterpret_cast<QRgb*>(m_image.scanLine(int(first - m_rows.begin()))) + m_firstColumn;
        for (size_t x = 0; x < m_frameColumns.size(); ++x)
            target[x] = palette[line[m_frameColumns[x]]];
        for (auto copy = first + 1; copy != end; ++copy)
            std::copy_n(target, m_frameColumns.size(),
                        reinterpret_cast<QRgb*>(m_image.scanLine(int(copy - m_rows.begin()))) +
                            m_firstColumn);
    }

private:
    QImage m_image;
    QList<int> m_rows;               // the canvas row of each sampled row
    std::vector<int> m_frameColumns; // the frame's column of each sampled column inside it
    int m_firstColumn = 0;           // the first sampled column inside the frame
};

// The order in which an interlaced GIF gives its rows: four passes, each drawn over the rows
// that the passes after it will fill (as Qt's reader shows a picture cut short), unless the
// picture has transparency.
struct Pass
{
    int start;
    int step;
    int extent;
};
constexpr std::array<Pass, 4> interlacedPasses{{{0, 8, 8}, {4, 8, 4}, {2, 4, 2}, {1, 2, 1}}};
constexpr std::array<Pass, 1> plainPass{{{0, 1, 1}}};

// giflib reads on to the frame's end once the last pixel is decoded, and reports a file cut
// short there as a failure of the last line; so the last pixel is asked for apart, and the
// line counts whatever follows it.
bool readLine(GifFileType* gif, std::vector<GifPixelType>& line, bool last)
{
    const int width = int(line.size());
    const int first = last ? width - 1 : width;
    if (first > 0 && DGifGetLine(gif, line.data(), first) == GIF_ERROR)
        return false;
    if (last)
        DGifGetLine(gif, line.data() + first, 1);
    return true;
}

// Whether the frame has pixels on the canvas at all.
bool frameShows(const Layout& layout)
{
    return !layout.frame.isEmpty() && layout.frame.intersects(QRect(QPoint(0, 0), layout.canvas));
}

// Decodes the frame line by line into the canvas until its end, a failure, Cancel or the
// budget; `reading` says whether one of the last two stopped it. Returns the lines decoded.
int drawFrame(GifFileType* gif, const Layout& layout, const Palette& palette, bool transparent,
              SampledCanvas& canvas, Reading& reading)
{
    const QRect& frame = layout.frame;
    const int lastVisibleRow = std::min(frame.bottom(), layout.canvas.height() - 1);
    const double work = lineWork + frame.width() * pixelWork + canvas.sampledWidth() * sampleWork;
    std::vector<GifPixelType> line(size_t(frame.width()));
    int decoded = 0;
    const auto drawPasses = [&](const auto& passes) {
        for (const Pass& pass : passes) {
            for (int row = pass.start; row < frame.height(); row += pass.step) {
                const int canvasRow = frame.top() + row;
                if (!layout.interlaced && canvasRow > canvas.lastSampledRow())
                    return; // nothing below can show
                if (!reading.charge(work) || !readLine(gif, line, decoded + 1 == frame.height()))
                    return;
                ++decoded;
                if (canvasRow <= lastVisibleRow) {
                    const int extent = transparent ? 1 : pass.extent;
                    canvas.draw(line.data(), canvasRow,
                                std::min(canvasRow + extent - 1, lastVisibleRow), palette);
                }
                if (reading.control)
                    reading.control->setProgress(decoded, frame.height());
            }
        }
    };
    if (layout.interlaced)
        drawPasses(interlacedPasses);
    else
        drawPasses(plainPass);
    return decoded;
}

} // namespace

bool isGif(const QByteArray& head)
{
    return head.startsWith("GIF87a") || head.startsWith("GIF89a");
}

Picture readGifForBox(QFile& file, const QSize& boxSize, platform::WorkControl* control)
{
    if (!file.seek(0))
        return refusedPicture(reasons::notRead(platform::asSentence(file.errorString())));
    Reading reading;
    reading.file = &file;
    reading.control = control;
    int openError = 0;
    const GifHandle gif(DGifOpen(&reading, readFromFile, &openError));
    if (!gif)
        return refusedPicture(refusalBeforePixels(reading, openError));
    int transparentIndex = -1;
    switch (readUpToFrame(gif.get(), transparentIndex)) {
    case Records::Failed:
        return refusedPicture(refusalBeforePixels(reading, gif->Error));
    case Records::NoFrame:
        return refusedPicture(
            QCoreApplication::translate("pictures", "The GIF file holds no picture."));
    case Records::FrameFound:
        break;
    }

    const Layout layout = layoutOf(*gif);
    if (layout.canvas.isEmpty())
        return refusedPicture(QCoreApplication::translate(
            "pictures", "The GIF file is damaged: its picture has no pixels."));
    const Palette palette =
        paletteOf(gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap, transparentIndex);
    const QSize sampledSize = sampledSizeFor(layout.canvas, boxSize);
    if (qint64(sampledSize.width()) * sampledSize.height() > largestImagePixels)
        return refusedPicture(reasons::boxTooLarge(boxSize));
    SampledCanvas canvas(layout, sampledSize, transparentIndex >= 0,
                         backgroundOf(*gif, layout, transparentIndex));
    if (canvas.isNull())
        return refusedPicture(reasons::notEnoughMemory());

    if (!frameShows(layout))
        return {canvas.image(), std::nullopt};
    const qint64 pixelsStart = reading.bytesRead;
    const int decoded =
        drawFrame(gif.get(), layout, palette, transparentIndex >= 0, canvas, reading);
    if (reading.cancelled)
        return refusedPicture(reasons::cancelled());
    // A file damaged or cut short shows what it holds once its pixels have begun: the size of
    // their first block and a byte of it.
    if (decoded == 0 && !reading.overBudget && reading.bytesRead < pixelsStart + 2)
        return refusedPicture(refusalBeforePixels(reading, gif->Error));
    return {canvas.image(), std::nullopt};
}

} // namespace pictures
