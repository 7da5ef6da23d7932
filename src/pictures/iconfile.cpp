// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/iconfile.h"

#include "pictures/bitmaprows.h"
#include "pictures/dib.h"
#include "pictures/pngfile.h"
#include "pictures/reasons.h"
#include "platform/failure.h"
#include "platform/workcontrol.h"

#include <algorithm>
#include <optional>
#include <QCoreApplication>
#include <QHash>
#include <QtEndian>
#include <utility>
#include <vector>

namespace pictures {

namespace {

constexpr qint64 directoryHeaderBytes = 6;
constexpr qint64 directoryEntryBytes = 16;

// An icon file can list up to 65535 images; real ones have a handful.
constexpr int largestEntryCount = 256;

// The entries decoded at most, the best first: each may cost a picture's budget, and a file can
// list the same damaged picture hundreds of times.
constexpr int largestDecodedEntries = 3;

// Enough for the largest bitmap header, its masks and a full palette, or a PNG's header.
constexpr qint64 entryHeadBytes = 124 + 16 + 256 * 4;

// One entry, as its own header describes it.
struct Entry
{
    qint64 offset = 0; // of its picture in the file
    QSize size;
    int depth = 0;
    bool png = false;
    dib::Format colours; // of a bitmap entry: its colour (XOR) bitmap, at the entry's height
    qint64 coloursAt = 0;
    dib::Format mask; // its one-bit AND mask, right after the colours
    qint64 maskAt = 0;
};

// Why an entry could not be used.
enum class Flaw
{
    None,
    CutShort,
    Damaged
};

struct Examined
{
    Flaw flaw = Flaw::None;
    Entry entry;
};

Examined flawed(Flaw flaw)
{
    return {flaw, {}};
}

// A bitmap entry's header gives twice its height: its colours, then its mask.
Examined examineBitmap(Entry entry, QByteArrayView head, qint64 fileSize)
{
    dib::Parsed parsed = dib::parseHeader(head, dib::ColorTable::Colors);
    if (parsed.outcome != dib::Parsed::Outcome::Read) {
        const bool headerCut =
            head.size() < 4 || (qFromLittleEndian<quint32>(head.data()) <= entryHeadBytes &&
                                qFromLittleEndian<quint32>(head.data()) > head.size());
        return flawed(headerCut ? Flaw::CutShort : Flaw::Damaged);
    }
    dib::Format& colours = parsed.format;
    if (colours.height < 2)
        return flawed(Flaw::Damaged);
    colours.height /= 2;
    // An icon's 32-bit pixels carry alpha in their fourth byte.
    if (colours.bitsPerPixel == 32 && colours.compression == dib::Compression::None) {
        colours.alpha = dib::Channel(0xff000000);
        colours.hasAlpha = true;
    }

    dib::Format& mask = entry.mask;
    mask.width = colours.width;
    mask.height = colours.height;
    mask.topDown = colours.topDown;
    mask.bitsPerPixel = 1;
    mask.rowStride = (qint64(colours.width) + 31) / 32 * 4;
    mask.palette = {qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 0)}; // a set bit shows what is behind
    mask.hasAlpha = true;

    entry.coloursAt = entry.offset + colours.pixelsAfterTable;
    const qint64 colourBytes = dib::pixelBytes(colours);
    const qint64 maskBytes = dib::pixelBytes(mask);
    if (colourBytes < 0 || maskBytes < 0 || entry.coloursAt > fileSize ||
        colourBytes > fileSize - entry.coloursAt ||
        maskBytes > fileSize - entry.coloursAt - colourBytes)
        return flawed(Flaw::CutShort);
    entry.maskAt = entry.coloursAt + colourBytes;
    entry.size = QSize(colours.width, colours.height);
    entry.depth = colours.bitsPerPixel;
    entry.colours = colours;
    return {Flaw::None, entry};
}

// The first bytes of the entries' pictures, read once for all the entries that share them.
class EntryHeads
{
public:
    explicit EntryHeads(QFile& file) : m_file(file) {}

    // As many bytes of the picture at offset as the file holds, up to entryHeadBytes.
    QByteArray at(qint64 offset)
    {
        const auto known = m_heads.constFind(offset);
        if (known != m_heads.constEnd())
            return *known;
        const QByteArray head = m_file.seek(offset) ? m_file.read(entryHeadBytes) : QByteArray();
        m_heads.insert(offset, head);
        return head;
    }

private:
    QFile& m_file;
    QHash<qint64, QByteArray> m_heads;
};

// The entry whose directory fields are given.
Examined examine(QByteArrayView fields, qint64 directoryBytes, qint64 fileSize, EntryHeads& heads)
{
    Entry entry;
    entry.offset = qFromLittleEndian<quint32>(fields.data() + 12);
    if (entry.offset < directoryBytes)
        return flawed(Flaw::Damaged);
    if (entry.offset >= fileSize)
        return flawed(Flaw::CutShort);
    const QByteArray head = heads.at(entry.offset);
    if (isPng(head)) {
        entry.png = true;
        entry.size = pngSize(head);
        entry.depth = 32;
        if (entry.size.isValid())
            return {Flaw::None, entry};
        return flawed(head.size() < entryHeadBytes ? Flaw::CutShort : Flaw::Damaged);
    }
    return examineBitmap(entry, head, fileSize);
}

// Whether the sampled pixels hold any alpha at all: 32-bit entries written before alpha
// channels existed leave it zero, and are drawn through their masks instead.
bool anyAlpha(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; }))
            return true;
    }
    return false;
}

Picture readBitmapEntry(QFile& file, const Entry& entry, const QSize& boxSize,
                        platform::WorkControl* control)
{
    const QSize sampledSize = sampledSizeFor(entry.size, boxSize);
    Picture colours = readSampledRows(file, entry.colours, entry.coloursAt, sampledSize, control);
    if (!colours.ok() || (entry.colours.hasAlpha && anyAlpha(colours.image)))
        return colours;
    const Picture mask = readSampledRows(file, entry.mask, entry.maskAt, sampledSize, control);
    if (!mask.ok())
        return mask;
    QImage image = std::move(colours.image);
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* shown = reinterpret_cast<const QRgb*>(mask.image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qAlpha(shown[x]) != 0 ? line[x] | 0xff000000 : qRgba(0, 0, 0, 0);
    }
    return {image, std::nullopt};
}

} // namespace

bool isIcon(const QByteArray& head)
{
    if (head.size() < directoryHeaderBytes)
        return false;
    const quint16 reserved = qFromLittleEndian<quint16>(head.constData());
    const quint16 type = qFromLittleEndian<quint16>(head.constData() + 2);
    const quint16 count = qFromLittleEndian<quint16>(head.constData() + 4);
    return reserved == 0 && (type == 1 || type == 2) && count > 0;
}

Picture readIconForBox(QFile& file, const QSize& boxSize, platform::WorkControl* control)
{
    if (!file.seek(4))
        return refusedPicture(reasons::notRead(platform::asSentence(file.errorString())));
    const QByteArray countField = file.read(2);
    if (countField.size() < 2)
        return refusedPicture(reasons::cutShort());
    const int count =
        qMin<int>(qFromLittleEndian<quint16>(countField.constData()), largestEntryCount);
    const qint64 directoryBytes = directoryHeaderBytes + count * directoryEntryBytes;
    const QByteArray directory = file.read(count * directoryEntryBytes);

    std::vector<Entry> usable;
    Flaw worstCause = Flaw::None; // of the entries not used: cut short when any was
    EntryHeads heads(file);
    const qint64 fileSize = file.size();
    for (int index = 0; index < count; ++index) {
        const Examined examined =
            (index + 1) * directoryEntryBytes > directory.size()
                ? flawed(Flaw::CutShort)
                : examine(QByteArrayView(directory).sliced(index * directoryEntryBytes),
                          directoryBytes, fileSize, heads);
        if (examined.flaw == Flaw::None)
            usable.push_back(examined.entry);
        else if (worstCause != Flaw::CutShort)
            worstCause = examined.flaw;
    }
    std::stable_sort(usable.begin(), usable.end(), [](const Entry& one, const Entry& other) {
        const qint64 oneArea = qint64(one.size.width()) * one.size.height();
        const qint64 otherArea = qint64(other.size.width()) * other.size.height();
        return oneArea != otherArea ? oneArea > otherArea : one.depth > other.depth;
    });

    // The best entry that can be read; when none can, the reason of the best.
    std::optional<Picture> firstRefusal;
    for (size_t index = 0; index < usable.size() && index < largestDecodedEntries; ++index) {
        const Entry& entry = usable[index];
        Picture picture = entry.png ? readPng(file, entry.offset)
                                    : readBitmapEntry(file, entry, boxSize, control);
        if (picture.ok() || (control && control->cancelled()))
            return picture;
        if (!firstRefusal)
            firstRefusal = picture;
    }
    if (firstRefusal)
        return *firstRefusal;
    if (worstCause == Flaw::CutShort)
        return refusedPicture(reasons::cutShort());
    return refusedPicture(
        QCoreApplication::translate("pictures", "This icon's entries are all damaged."));
}

} // namespace pictures
