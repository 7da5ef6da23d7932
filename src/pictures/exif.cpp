// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/exif.h"

#include <QtEndian>
#include <QTransform>

namespace pictures {

namespace {

constexpr QByteArrayView exifSignature("Exif\0\0", 6);
constexpr quint16 orientationTag = 0x0112;
constexpr quint16 shortType = 3;
constexpr qsizetype directoryEntryBytes = 12;

// The TIFF structure inside the segment, read in the byte order its header names.
class TiffData
{
public:
    explicit TiffData(QByteArrayView bytes) : m_bytes(bytes)
    {
        m_valid = bytes.size() >= 8 && (bytes.startsWith(QByteArrayView("II*\0", 4)) ||
                                        bytes.startsWith(QByteArrayView("MM\0*", 4)));
        m_bigEndian = m_valid && bytes[0] == 'M';
    }

    bool valid() const { return m_valid; }
    bool holds(qint64 at, qint64 length) const
    {
        return at >= 0 && length >= 0 && at <= m_bytes.size() - length;
    }
    quint16 word(qint64 at) const
    {
        return m_bigEndian ? qFromBigEndian<quint16>(m_bytes.data() + at)
                           : qFromLittleEndian<quint16>(m_bytes.data() + at);
    }
    quint32 doubleWord(qint64 at) const
    {
        return m_bigEndian ? qFromBigEndian<quint32>(m_bytes.data() + at)
                           : qFromLittleEndian<quint32>(m_bytes.data() + at);
    }

private:
    QByteArrayView m_bytes;
    bool m_valid = false;
    bool m_bigEndian = false;
};

} // namespace

Orientation exifOrientation(QByteArrayView segment)
{
    if (!segment.startsWith(exifSignature))
        return Orientation::AsStored;
    const TiffData tiff(segment.sliced(exifSignature.size()));
    if (!tiff.valid())
        return Orientation::AsStored;
    const qint64 directory = tiff.doubleWord(4);
    if (!tiff.holds(directory, 2))
        return Orientation::AsStored;
    const int count = tiff.word(directory);
    for (int index = 0; index < count; ++index) {
        const qint64 entry = directory + 2 + index * directoryEntryBytes;
        if (!tiff.holds(entry, directoryEntryBytes))
            break;
        if (tiff.word(entry) != orientationTag)
            continue;
        // One short, kept in the first two bytes of the entry's value field.
        const quint16 value = tiff.word(entry + 8);
        if (tiff.word(entry + 2) != shortType || tiff.doubleWord(entry + 4) != 1 || value < 1 ||
            value > 8)
            return Orientation::AsStored;
        return Orientation(value);
    }
    return Orientation::AsStored;
}

bool swapsSides(Orientation orientation)
{
    return int(orientation) >= int(Orientation::Transpose);
}

QSize storedSize(const QSize& seen, Orientation orientation)
{
    return swapsSides(orientation) ? seen.transposed() : seen;
}

QImage turnedUpright(const QImage& stored, Orientation orientation)
{
    // Turns by quarters move pixels exactly: Qt rotates them without resampling.
    const auto turned = [&stored](qreal degrees) {
        return stored.transformed(QTransform().rotate(degrees));
    };
    switch (orientation) {
    case Orientation::AsStored:
        return stored;
    case Orientation::MirrorLeftRight:
        return stored.mirrored(true, false);
    case Orientation::TurnHalfway:
        return stored.mirrored(true, true);
    case Orientation::MirrorTopBottom:
        return stored.mirrored(false, true);
    case Orientation::Transpose:
        return turned(90).mirrored(true, false);
    case Orientation::TurnClockwise:
        return turned(90);
    case Orientation::Transverse:
        return turned(90).mirrored(false, true);
    case Orientation::TurnAnticlockwise:
        return turned(270);
    }
    return stored;
}

} // namespace pictures
