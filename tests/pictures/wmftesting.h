// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the metafile tests share: colours, the 100 x 100 box, rendering a test's metafile
// (kept as a fuzzer seed on the way) and the plain metafile whose logical units are pixels.

#include "metafilewriter.h"
#include "pictures/wmf/wmf.h"
#include "platform/failure.h"
#include "testhelpers.h"

#include <QSize>
#include <QtTest>

using Writer = MetafileWriter;

namespace wmftest {

constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb black = 0xFF000000;
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb green = 0xFF00FF00;
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb yellow = 0xFFFFFF00;
constexpr QRgb cyan = 0xFF00FFFF;

inline const QSize box(100, 100);

// The tests' metafiles double as the fuzzer's seed corpus: with WMF_SEED_CORPUS naming a
// folder, each one up to 16 KB is written there under its test row's name.
inline void keepAsSeed(const QByteArray& data)
{
    keepAsFuzzSeed(data, "WMF_SEED_CORPUS", ".wmf");
}

inline pictures::Picture render(const QByteArray& data, QSize size = box)
{
    keepAsSeed(data);
    return pictures::renderMetafile(data, size);
}

inline QString reasonOf(const pictures::Picture& picture)
{
    return picture.failure ? picture.failure->reason : QString();
}

// A plain metafile whose window is the 100 x 100 box, so logical units are pixels.
inline Writer boxed()
{
    Writer writer;
    writer.windowOrigin(0, 0).windowExtent(100, 100);
    return writer;
}

constexpr int nullPen = 5;
constexpr int solidBrush = 0;
constexpr int nullBrush = 1;
constexpr int hatchedBrush = 2;

enum MapMode
{
    MapText = 1,
    MapLowMetric = 2,
    MapIsotropic = 7,
    MapAnisotropic = 8
};

struct Probe
{
    QPoint at;
    QRgb color;
};

} // namespace wmftest

Q_DECLARE_METATYPE(wmftest::Probe)

namespace wmftest {

inline QString colorName(QRgb color)
{
    return QColor(color).name();
}

inline QList<QPoint> star()
{
    return {{50, 2}, {79, 95}, {2, 38}, {98, 38}, {21, 95}};
}

inline QList<QPoint> square(int left, int top, int right, int bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// Two by two pixels: red and green on top, blue and yellow below.
inline QList<QList<uint>> quarterColors()
{
    return {{red, green}, {blue, yellow}};
}

inline QByteArray quarterBitmap(int bits, bool topDown = false)
{
    if (bits <= 8) {
        return Writer::bitmap(bits, {red, green, blue, yellow}, {{0, 1}, {2, 3}}, topDown);
    }
    return Writer::bitmap(bits, {}, quarterColors(), topDown);
}

inline const QList<Probe> quarters = {
    {{25, 25}, red}, {{75, 25}, green}, {{25, 75}, blue}, {{75, 75}, yellow}};

// The columns of a table of metafiles and the pixels each must draw.
inline void addProbeColumns()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<Probe>>("probes");
}

// Draws the row's metafile at its size and compares the probed pixels.
inline void checkProbes()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QList<Probe>, probes);

    const pictures::Picture picture = render(data, size);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    QCOMPARE(picture.image.size(), size);
    for (const Probe& probe : probes) {
        QCOMPARE(colorName(picture.image.pixel(probe.at)), colorName(probe.color));
    }
}

} // namespace wmftest
