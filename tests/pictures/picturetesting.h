// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the picture tests share: pictures encoded by Qt's writers, colour comparisons, the
// reason of a refusal, and the memory and reading a load took.

#include "pictures/pictures.h"
#include "testhelpers.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

namespace picturetesting {

using namespace testpictures;

// The palette index of quarters() at a pixel: red, green, blue, yellow.
inline int quarterIndex(const QSize& size, int x, int y)
{
    return (y >= size.height() / 2 ? 2 : 0) + (x >= size.width() / 2 ? 1 : 0);
}

inline constexpr QRgb quarterColours[4] = {red, green, blue, yellow};

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("Qt has no %s writer", format);
    return bytes;
}

inline QImage filled(const QSize& size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

inline bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

inline QString colourText(QRgb colour)
{
    return QStringLiteral("(%1, %2, %3, alpha %4)")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .arg(qAlpha(colour));
}

inline QString reasonOf(const pictures::Picture& picture)
{
    return picture.failure ? picture.failure->reason : QString();
}

using KeyPixels = QList<QPair<QPoint, QRgb>>;

// The quarters' centres in a box of the given size.
inline KeyPixels quarterCentres(const QSize& box)
{
    const int left = box.width() / 4;
    const int right = box.width() * 3 / 4;
    const int top = box.height() / 4;
    const int bottom = box.height() * 3 / 4;
    return {{{left, top}, red},
            {{right, top}, green},
            {{left, bottom}, blue},
            {{right, bottom}, yellow}};
}

// Where the picture differs from the key pixels by more than the tolerance, or empty.
inline QString keyPixelsDiffer(const QImage& image, const KeyPixels& expected, int tolerance)
{
    for (const auto& [point, colour] : expected) {
        const QRgb actual = image.pixel(point);
        if (!near(actual, colour, tolerance))
            return QStringLiteral("at %1, %2: %3, expected %4")
                .arg(point.x())
                .arg(point.y())
                .arg(colourText(actual), colourText(colour));
    }
    return {};
}

// The tests' BMP, icon and JPEG files double as the picture fuzzer's seed corpus, their GIF
// files as the GIF fuzzer's: with PICTURE_SEED_CORPUS or GIF_SEED_CORPUS naming a folder, each
// one up to 16 KB is written there under its test row's name (a GIF's ending in ".gif").
inline void keepAsSeed(const QByteArray& bytes)
{
    if (bytes.startsWith("GIF8")) {
        keepAsFuzzSeed(bytes, "GIF_SEED_CORPUS", ".gif");
        return;
    }
    const bool read = bytes.startsWith("BM") || bytes.startsWith("\xff\xd8") ||
                      bytes.startsWith(QByteArray("\0\0\1\0", 4)) ||
                      bytes.startsWith(QByteArray("\0\0\2\0", 4));
    if (read)
        keepAsFuzzSeed(bytes, "PICTURE_SEED_CORPUS", "");
}

// A fresh folder for a test's files; each file written is kept as a fuzzer seed as well.
class FixtureFolder
{
public:
    bool isValid() const { return m_folder.isValid(); }
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // Writes the file whole and gives its path; ends the test program when it can't.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        keepAsSeed(bytes);
        const QString file = path(name);
        if (!writeBytes(file, bytes))
            qFatal("can't write the fixture %s", qPrintable(file));
        return file;
    }

private:
    QTemporaryDir m_folder;
};

// What is wrong with the picture of the file shown in the box: refused, of another size, or a
// key pixel off by more than the tolerance; empty when nothing is.
inline QString faultOfShown(const QString& path, const QSize& box, const KeyPixels& expected,
                            int tolerance)
{
    const pictures::Picture picture = pictures::loadPicture(path, box);
    if (!picture.ok())
        return reasonOf(picture);
    if (picture.image.size() != box)
        return QStringLiteral("%1 x %2 pixels")
            .arg(picture.image.width())
            .arg(picture.image.height());
    return keyPixelsDiffer(picture.image, expected, tolerance);
}

// The bytes this process has read from files so far (Linux), or -1.
inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A line of this process's status (Linux), in kilobytes, or -1.
inline long statusKilobytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The most memory this process has held since the last startPeakMeasure().
inline long peakMemoryKilobytes()
{
    const long peak = statusKilobytes("VmHWM");
    if (peak >= 0)
        return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Starts a new peak at the memory held now, which it gives, so that a load's peak is its own
// and not an earlier test's (Linux clears the high-water mark on request).
inline long startPeakMeasure()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return peakMemoryKilobytes();
}

} // namespace picturetesting
