// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile player's drawing: shapes, pens, brushes, bitmaps, mapping modes, damaged and
// hostile files, and the drawing budget.
#include "hostilepictures.h"
#include "platform/workcontrol.h"
#include "wmftesting.h"

#include <functional>
#include <QPainter>
#include <QtTest>

using namespace wmftest;

class TestWmf : public QObject
{
    Q_OBJECT

private slots:
    void drawsPixels_data();
    void drawsPixels();
    void hatchedBrushes_data();
    void hatchedBrushes();
    void badHeaderIsRefused_data();
    void badHeaderIsRefused();
    void hostileRecordsAreSurvived_data();
    void hostileRecordsAreSurvived();
    void drawingBudget_stopsTheDrawingWhereItGot_data();
    void drawingBudget_stopsTheDrawingWhereItGot();
    void cancelledControl_stopsTheDrawing();
    void oversizedBoxIsRefused();
};

void TestWmf::drawsPixels_data()
{
    addProbeColumns();

    const QList<Probe> leftHalfRed = {{{25, 50}, red}, {{75, 50}, white}};

    // Headers and frames.
    QTest::newRow("plain header, frame from the window")
        << boxed().solid(red, 0).rectangle(0, 0, 50, 100).bytes() << box << leftHalfRed;
    QTest::newRow("placeable header, frame from its bounds")
        << Writer().placeable(0, 0, 100, 100).solid(red, 0).rectangle(0, 0, 50, 100).bytes() << box
        << leftHalfRed;
    QTest::newRow("placeable header away from the origin") << Writer()
                                                                  .placeable(1000, 2000, 1100, 2100)
                                                                  .solid(red, 0)
                                                                  .rectangle(1000, 2000, 1050, 2100)
                                                                  .bytes()
                                                           << box << leftHalfRed;
    QTest::newRow("window records win over placeable bounds") << Writer()
                                                                     .placeable(0, 0, 50, 50)
                                                                     .windowOrigin(0, 0)
                                                                     .windowExtent(200, 100)
                                                                     .solid(red, 0)
                                                                     .rectangle(0, 0, 100, 100)
                                                                     .bytes()
                                                              << box << leftHalfRed;
    QTest::newRow("no header frame nor window: the drawing's bounds")
        << Writer()
               .solid(red, 0)
               .rectangle(40, 40, 60, 80)
               .solid(blue, 2)
               .rectangle(60, 40, 80, 80)
               .bytes()
        << box << QList<Probe>{{{2, 2}, red}, {{97, 97}, blue}};
    QTest::newRow("stretched to a box of other proportions")
        << Writer().windowExtent(200, 50).solid(red, 0).rectangle(0, 0, 100, 25).bytes()
        << QSize(60, 120)
        << QList<Probe>{{{10, 10}, red}, {{29, 59}, red}, {{45, 30}, white}, {{10, 100}, white}};

    // A placeable file without a mapping mode fits its window onto the frame; a negative
    // extent flips the picture.
    QTest::newRow("placeable, window flipped upside down")
        << Writer()
               .placeable(0, 0, 100, 100)
               .windowOrigin(0, 100)
               .windowExtent(100, -100)
               .solid(red, 0)
               .rectangle(0, 0, 100, 40)
               .bytes()
        << box << QList<Probe>{{{50, 80}, red}, {{50, 30}, white}};
    QTest::newRow("placeable, window mirrored and scaled")
        << Writer()
               .placeable(0, 0, 50, 50)
               .windowOrigin(400, 0)
               .windowExtent(-400, 200)
               .solid(red, 0)
               .rectangle(0, 0, 100, 200)
               .bytes()
        << box << QList<Probe>{{{90, 50}, red}, {{60, 50}, white}, {{10, 50}, white}};
    QTest::newRow("placeable, window away from the bounds")
        << Writer()
               .placeable(-1000, 700, 700, 2400)
               .windowOrigin(-1000, 2400)
               .windowExtent(1700, -1700)
               .solid(red, 0)
               .rectangle(-1000, 700, -150, 1550)
               .bytes()
        << box << QList<Probe>{{{25, 75}, red}, {{75, 25}, white}, {{25, 25}, white}};

    // Mapping modes, changed after the frame is set by the first drawing.
    QTest::newRow("text mode ignores extents")
        << boxed()
               .mapMode(MapText)
               .solid(red, 0)
               .rectangle(0, 0, 100, 100)
               .windowExtent(200, 200)
               .solid(blue, 2)
               .rectangle(0, 0, 100, 100)
               .bytes()
        << box << QList<Probe>{{{25, 25}, blue}, {{75, 75}, blue}};
    QTest::newRow("anisotropic follows the window extent")
        << boxed()
               .mapMode(MapAnisotropic)
               .viewportExtent(100, 100)
               .solid(red, 0)
               .rectangle(0, 0, 100, 100)
               .windowExtent(200, 100)
               .solid(blue, 2)
               .rectangle(0, 0, 100, 100)
               .bytes()
        << box << QList<Probe>{{{25, 75}, blue}, {{75, 25}, red}};
    QTest::newRow("isotropic keeps units square")
        << boxed()
               .mapMode(MapIsotropic)
               .viewportExtent(100, 100)
               .solid(red, 0)
               .rectangle(0, 0, 100, 100)
               .windowExtent(200, 100)
               .solid(blue, 2)
               .rectangle(0, 0, 100, 100)
               .bytes()
        << box << QList<Probe>{{{25, 25}, blue}, {{25, 75}, red}, {{75, 25}, red}};
    QTest::newRow("anisotropic viewport origin moves the drawing")
        << boxed()
               .mapMode(MapAnisotropic)
               .viewportExtent(100, 100)
               .solid(red, 0)
               .rectangle(0, 0, 100, 100)
               .viewportOrigin(50, 0)
               .solid(blue, 2)
               .rectangle(0, 0, 50, 100)
               .bytes()
        << box << QList<Probe>{{{25, 50}, red}, {{75, 50}, blue}};
    QTest::newRow("offset window origin") << boxed()
                                                 .solid(red, 0)
                                                 .rectangle(0, 0, 100, 100)
                                                 .record(Writer::OffsetWindowOrg, {0, -50})
                                                 .solid(blue, 2)
                                                 .rectangle(0, 0, 50, 100)
                                                 .bytes()
                                          << box << QList<Probe>{{{25, 50}, red}, {{75, 50}, blue}};
    QTest::newRow("scale window extent") << boxed()
                                                .mapMode(MapAnisotropic)
                                                .viewportExtent(100, 100)
                                                .solid(red, 0)
                                                .rectangle(0, 0, 100, 100)
                                                .record(Writer::ScaleWindowExt, {1, 2, 1, 2})
                                                .solid(blue, 2)
                                                .rectangle(0, 0, 100, 100)
                                                .bytes()
                                         << box << QList<Probe>{{{25, 25}, blue}, {{75, 75}, red}};
    QTest::newRow("low metric counts y upwards")
        << Writer()
               .placeable(0, 0, 100, 100)
               .mapMode(MapLowMetric)
               .solid(red, 0)
               .rectangle(0, 0, 100, 50)
               .bytes()
        << box << QList<Probe>{{{50, 75}, red}, {{50, 25}, white}};

    // Pens and brushes.
    QTest::newRow("null brush leaves the inside")
        << boxed()
               .pen(0, 5, red)
               .select(0)
               .brush(nullBrush, 0)
               .select(1)
               .rectangle(10, 10, 90, 90)
               .bytes()
        << box << QList<Probe>{{{10, 50}, red}, {{50, 50}, white}};
    QTest::newRow("null pen leaves no outline")
        << boxed()
               .pen(nullPen, 5, red)
               .select(0)
               .brush(solidBrush, blue)
               .select(1)
               .rectangle(10, 10, 90, 90)
               .bytes()
        << box << QList<Probe>{{{11, 50}, blue}, {{50, 50}, blue}, {{8, 50}, white}};
    QTest::newRow("default pen and brush: black outline, white inside")
        << boxed().rectangle(10, 10, 90, 90).bytes() << box
        << QList<Probe>{{{10, 50}, black}, {{50, 50}, white}};

    // Fill modes.
    QTest::newRow("star, alternate fill leaves the centre")
        << boxed().solid(red, 0).polygon(star()).bytes() << box
        << QList<Probe>{{{50, 50}, white}, {{50, 20}, red}};
    QTest::newRow("star, winding fill fills the centre")
        << boxed().solid(red, 0).record(Writer::SetPolyFillMode, {2}).polygon(star()).bytes() << box
        << QList<Probe>{{{50, 50}, red}, {{50, 20}, red}};
    QTest::newRow("poly-polygon keeps its hole")
        << boxed()
               .solid(blue, 0)
               .polyPolygon({square(10, 10, 90, 90), square(30, 30, 70, 70)})
               .bytes()
        << box << QList<Probe>{{{20, 50}, blue}, {{50, 50}, white}};
    QTest::newRow("poly-polygon of two apart")
        << boxed()
               .solid(blue, 0)
               .polyPolygon({square(0, 0, 40, 40), square(60, 60, 100, 100)})
               .bytes()
        << box << QList<Probe>{{{20, 20}, blue}, {{80, 80}, blue}, {{50, 50}, white}};

    // Lines.
    QTest::newRow("polyline") << boxed()
                                     .pen(0, 3, red)
                                     .select(0)
                                     .polygon({{10, 10}, {90, 10}, {90, 90}}, Writer::Polyline)
                                     .bytes()
                              << box
                              << QList<Probe>{{{50, 10}, red}, {{90, 50}, red}, {{50, 50}, white}};
    QTest::newRow("move-to then line-to twice")
        << boxed().pen(0, 3, red).select(0).moveTo(10, 50).lineTo(90, 50).lineTo(90, 90).bytes()
        << box
        << QList<Probe>{{{50, 50}, red}, {{90, 70}, red}, {{50, 40}, white}, {{10, 70}, white}};

    // Ellipses and their parts; the quarter runs counter-clockwise from east to north.
    const QRect round(0, 0, 100, 100);
    QTest::newRow("ellipse") << boxed().solid(blue, 0).ellipse(0, 0, 100, 100).bytes() << box
                             << QList<Probe>{{{50, 50}, blue},
                                             {{50, 3}, blue},
                                             {{4, 4}, white},
                                             {{96, 96}, white}};
    QTest::newRow("pie")
        << boxed().solid(blue, 0).arcShape(Writer::Pie, round, {100, 50}, {50, 0}).bytes() << box
        << QList<Probe>{{{70, 30}, blue}, {{30, 30}, white}, {{70, 70}, white}};
    QTest::newRow("chord")
        << boxed().solid(blue, 0).arcShape(Writer::Chord, round, {100, 50}, {50, 0}).bytes() << box
        << QList<Probe>{{{80, 20}, blue}, {{60, 40}, white}, {{30, 30}, white}};
    QTest::newRow("arc")
        << boxed().pen(0, 3, red).select(0).arcShape(Writer::Arc, round, {100, 50}, {50, 0}).bytes()
        << box << QList<Probe>{{{85, 15}, red}, {{15, 85}, white}, {{50, 50}, white}};
    QTest::newRow("pie in low metric turns the same way on screen")
        << Writer()
               .placeable(0, 0, 100, 100)
               .mapMode(MapLowMetric)
               .solid(blue, 0)
               .arcShape(Writer::Pie, round, {100, 50}, {50, 100})
               .bytes()
        << box << QList<Probe>{{{70, 30}, blue}, {{30, 30}, white}, {{70, 70}, white}};
    QTest::newRow("rounded rectangle cuts its corners")
        << boxed().solid(blue, 0).roundRect(0, 0, 100, 100, 60, 60).bytes() << box
        << QList<Probe>{{{50, 50}, blue}, {{50, 2}, blue}, {{3, 3}, white}};

    // Saving and restoring the state.
    QTest::newRow("restore one level brings the brush back")
        << boxed()
               .solid(red, 0)
               .record(Writer::SaveDc, {})
               .brush(solidBrush, blue)
               .select(2)
               .record(Writer::RestoreDc, {-1})
               .rectangle(0, 0, 100, 100)
               .bytes()
        << box << QList<Probe>{{{50, 50}, red}};
    QTest::newRow("restore by number brings that save back")
        << boxed()
               .solid(red, 0)
               .record(Writer::SaveDc, {})
               .brush(solidBrush, blue)
               .select(2)
               .record(Writer::SaveDc, {})
               .brush(solidBrush, green)
               .select(3)
               .record(Writer::RestoreDc, {1})
               .rectangle(0, 0, 100, 100)
               .bytes()
        << box << QList<Probe>{{{50, 50}, red}};
    QTest::newRow("restore brings the mapping back") << boxed()
                                                            .mapMode(MapAnisotropic)
                                                            .viewportExtent(100, 100)
                                                            .solid(red, 0)
                                                            .rectangle(0, 0, 100, 100)
                                                            .record(Writer::SaveDc, {})
                                                            .windowExtent(400, 400)
                                                            .record(Writer::RestoreDc, {-1})
                                                            .solid(blue, 2)
                                                            .rectangle(0, 0, 100, 100)
                                                            .bytes()
                                                     << box << QList<Probe>{{{75, 75}, blue}};
    QTest::newRow("restore lifts the clipping")
        << boxed()
               .record(Writer::SaveDc, {})
               .record(Writer::IntersectClipRect, {100, 50, 0, 0})
               .record(Writer::RestoreDc, {-1})
               .solid(red, 0)
               .rectangle(0, 0, 100, 100)
               .bytes()
        << box << QList<Probe>{{{75, 50}, red}};

    // Objects through the table.
    QTest::newRow("a palette takes a slot") << boxed()
                                                   .objectCount(3)
                                                   .record(Writer::CreatePalette, {0x300, 0})
                                                   .brush(solidBrush, red)
                                                   .select(1)
                                                   .rectangle(0, 0, 100, 100)
                                                   .bytes()
                                            << box << QList<Probe>{{{50, 50}, red}};
    QTest::newRow("a deleted slot is reused first") << boxed()
                                                           .objectCount(3)
                                                           .brush(solidBrush, red)
                                                           .brush(solidBrush, blue)
                                                           .remove(0)
                                                           .brush(solidBrush, green)
                                                           .select(0)
                                                           .rectangle(0, 0, 100, 100)
                                                           .bytes()
                                                    << box << QList<Probe>{{{50, 50}, green}};
    QTest::newRow("a full table takes no more") << boxed()
                                                       .objectCount(1)
                                                       .brush(solidBrush, red)
                                                       .brush(solidBrush, blue)
                                                       .select(0)
                                                       .select(1)
                                                       .rectangle(0, 0, 100, 100)
                                                       .bytes()
                                                << box << QList<Probe>{{{50, 50}, red}};
    QTest::newRow("a deleted selected brush stays in use")
        << boxed().brush(solidBrush, red).select(0).remove(0).rectangle(0, 0, 100, 100).bytes()
        << box << QList<Probe>{{{50, 50}, red}};

    // Clipping and raster operations.
    QTest::newRow("intersect clip rectangle")
        << boxed()
               .record(Writer::IntersectClipRect, {100, 50, 0, 0})
               .solid(red, 0)
               .rectangle(0, 0, 100, 100)
               .bytes()
        << box << leftHalfRed;
    QTest::newRow("exclude clip rectangle")
        << boxed()
               .record(Writer::ExcludeClipRect, {75, 75, 25, 25})
               .solid(red, 0)
               .rectangle(0, 0, 100, 100)
               .bytes()
        << box << QList<Probe>{{{50, 50}, white}, {{10, 10}, red}, {{90, 90}, red}};
    QTest::newRow("raster operation not inverts")
        << boxed()
               .solid(red, 0)
               .rectangle(0, 0, 100, 100)
               .record(Writer::SetRop2, {6})
               .rectangle(0, 0, 50, 100)
               .bytes()
        << box << QList<Probe>{{{25, 50}, cyan}, {{75, 50}, red}};
    QTest::newRow("opaque text box fills with the background colour")
        << boxed()
               .record(Writer::SetBackgroundColor, {Writer::lowColor(green), 0})
               .extTextOut(0, 0, 0x0002, QRect(0, 0, 50, 100), QByteArray())
               .bytes()
        << box << QList<Probe>{{{25, 50}, green}, {{75, 50}, white}};
    QTest::newRow("unknown records are skipped") << boxed()
                                                        .record(0x0777, {1, 2, 3})
                                                        .record(Writer::Escape, {15, 4, 0, 0})
                                                        .solid(red, 0)
                                                        .rectangle(0, 0, 50, 100)
                                                        .bytes()
                                                 << box << leftHalfRed;
}

void TestWmf::drawsPixels()
{
    checkProbes();
}

void TestWmf::hatchedBrushes_data()
{
    QTest::addColumn<int>("hatch");
    QTest::addColumn<int>("backgroundMode");
    QTest::addColumn<QRgb>("gapColor");
    // The directions of the hatch's lines: every hatch pixel lies on a line of one of them,
    // and each of them has lines in the block.
    QTest::addColumn<QList<QPoint>>("directions");

    const QPoint horizontal{1, 0};
    const QPoint vertical{0, 1};
    const QPoint downward{1, 1};
    const QPoint upward{1, -1};
    using Directions = QList<QPoint>;
    QTest::newRow("horizontal") << 0 << 1 << red << Directions{horizontal};
    QTest::newRow("vertical") << 1 << 1 << red << Directions{vertical};
    QTest::newRow("forward diagonal, downward") << 2 << 1 << red << Directions{downward};
    QTest::newRow("backward diagonal, upward") << 3 << 1 << red << Directions{upward};
    QTest::newRow("cross") << 4 << 1 << red << Directions{horizontal, vertical};
    QTest::newRow("diagonal cross") << 5 << 1 << red << Directions{downward, upward};
    QTest::newRow("opaque background fills the gaps") << 0 << 2 << green << Directions{horizontal};
}

void TestWmf::hatchedBrushes()
{
    QFETCH(int, hatch);
    QFETCH(int, backgroundMode);
    QFETCH(QRgb, gapColor);
    QFETCH(QList<QPoint>, directions);

    const QByteArray data = boxed()
                                .solid(red, 0)
                                .rectangle(0, 0, 100, 100)
                                .record(Writer::SetBackgroundMode, {backgroundMode})
                                .record(Writer::SetBackgroundColor, {Writer::lowColor(green), 0})
                                .brush(hatchedBrush, blue, hatch)
                                .select(2)
                                .rectangle(0, 0, 100, 100)
                                .bytes();
    const pictures::Picture picture = render(data);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    const QImage& image = picture.image;
    const auto isHatch = [&image](QPoint at) { return image.pixel(at) == blue; };
    const QRect block(40, 40, 16, 16);
    int hatchPixels = 0;
    QList<int> onLines(directions.size(), 0);
    for (int y = block.top(); y <= block.bottom(); ++y) {
        for (int x = block.left(); x <= block.right(); ++x) {
            const QPoint at(x, y);
            const QRgb color = image.pixel(at);
            QVERIFY2(color == blue || color == gapColor, qPrintable(colorName(color)));
            if (color != blue) {
                continue;
            }
            ++hatchPixels;
            bool onALine = false;
            for (qsizetype index = 0; index < directions.size(); ++index) {
                const QPoint step = directions[index];
                if (isHatch(at + step) && isHatch(at - step)) {
                    ++onLines[index];
                    onALine = true;
                }
            }
            QVERIFY2(
                onALine,
                qPrintable(QStringLiteral("a hatch pixel on no line at %1, %2").arg(x).arg(y)));
        }
    }
    QVERIFY(hatchPixels > 0);
    QVERIFY(hatchPixels < block.width() * block.height() / 2);
    for (qsizetype index = 0; index < directions.size(); ++index) {
        QVERIFY2(onLines[index] >= block.width(), qPrintable(QStringLiteral("no lines along %1, %2")
                                                                 .arg(directions[index].x())
                                                                 .arg(directions[index].y())));
    }
}

void TestWmf::badHeaderIsRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");

    const QByteArray plain = boxed().solid(red, 0).rectangle(0, 0, 50, 100).bytes();
    const QByteArray placeable = Writer().placeable(0, 0, 100, 100).bytes();
    QByteArray wrongVersion = plain;
    wrongVersion[4] = 0x77;
    QByteArray wrongHeaderSize = plain;
    wrongHeaderSize[2] = 12;

    const QString cutShort = QStringLiteral("The metafile is damaged: its header is cut short.");
    const QString notAMetafile = QStringLiteral("The file is not a Windows metafile.");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("The metafile is empty.");
    QTest::newRow("a text file") << QByteArray("Dear diary, today I renamed a file.\n")
                                 << notAMetafile;
    QTest::newRow("placeable header cut short") << placeable.left(14) << cutShort;
    QTest::newRow("plain header after a placeable one cut short") << placeable.left(30) << cutShort;
    QTest::newRow("plain header cut short") << plain.left(10) << cutShort;
    QTest::newRow("unknown version") << wrongVersion << notAMetafile;
    QTest::newRow("wrong header size") << wrongHeaderSize << notAMetafile;
}

void TestWmf::badHeaderIsRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);

    const pictures::Picture picture = render(data);
    QVERIFY(!picture.ok());
    QCOMPARE(reasonOf(picture), error);
}

void TestWmf::hostileRecordsAreSurvived_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("partial");
    // Drawn before, or despite, the damage: the left half red, the right half white.
    QTest::addColumn<bool>("leftHalfDrawn");

    const auto drawn = [] { return boxed().solid(red, 0).rectangle(0, 0, 50, 100); };
    const QByteArray cutShort = drawn().rectangle(0, 0, 50, 100).bytes();

    QTest::newRow("record size zero")
        << drawn().recordWithSize(Writer::Rectangle, 0, QByteArray(8, '\0')).bytes() << true
        << true;
    QTest::newRow("record size past the end")
        << drawn().recordWithSize(Writer::Rectangle, 5000, QByteArray(8, '\0')).bytes() << true
        << true;
    QTest::newRow("record size at the largest")
        << drawn().recordWithSize(Writer::Rectangle, 0xFFFFFFFF, QByteArray(8, '\0')).bytes()
        << true << true;
    QTest::newRow("cut inside a record") << cutShort.left(cutShort.size() - 8) << true << true;
    QTest::newRow("no end record") << drawn().bytes(false) << true << true;
    QTest::newRow("object index out of range")
        << drawn().select(40000).select(-1).remove(60000).rectangle(0, 0, 50, 100).bytes() << false
        << true;
    QTest::newRow("point count larger than the record")
        << drawn().record(Writer::Polygon, {1000, 0, 0, 100, 0, 100, 100}).bytes() << false << true;
    QTest::newRow("negative point count")
        << drawn().record(Writer::Polygon, {-3, 0, 0, 100, 0, 100, 100}).bytes() << false << true;
    QTest::newRow("poly-polygon counts larger than the record")
        << drawn().record(Writer::PolyPolygon, {2, 30000, 30000, 0, 0, 100, 0}).bytes() << false
        << true;
    QTest::newRow("poly-polygon count larger than the record")
        << drawn().record(Writer::PolyPolygon, {60000, 3}).bytes() << false << true;
    QTest::newRow("DIB of 60000 x 60000 pixels")
        << drawn()
               .stretchDib(QRect(50, 0, 50, 100), QRect(0, 0, 60000, 60000),
                           [] {
                               QByteArray bitmap = quarterBitmap(24);
                               bitmap.replace(4, 8, QByteArray::fromHex("60ea000060ea0000"));
                               return bitmap;
                           }())
               .bytes()
        << false << true;
    QTest::newRow("DIB rows cut short")
        << drawn()
               .stretchDib(QRect(50, 0, 50, 100), QRect(0, 0, 2, 2), quarterBitmap(24).left(44))
               .bytes()
        << false << true;
    QTest::newRow("DIB colour table past the end")
        << drawn()
               .stretchDib(QRect(50, 0, 50, 100), QRect(0, 0, 2, 2),
                           [] {
                               QByteArray bitmap = quarterBitmap(8);
                               bitmap.replace(32, 4, QByteArray::fromHex("ffff0000"));
                               return bitmap;
                           }())
               .bytes()
        << false << true;
    QTest::newRow("DIB header size larger than the record")
        << drawn()
               .stretchDib(QRect(50, 0, 50, 100), QRect(0, 0, 2, 2),
                           QByteArray::fromHex("00100000") + QByteArray(40, '\1'))
               .bytes()
        << false << true;
    QTest::newRow("DIB source outside the bitmap")
        << drawn()
               .stretchDib(QRect(50, 0, 50, 100), QRect(-30000, 30000, 30000, -30000),
                           quarterBitmap(24))
               .bytes()
        << false << true;
    QTest::newRow("old pattern brush cut short")
        << drawn().record(Writer::CreatePatternBrush, {0, 8, 8, 2}).select(2).bytes() << false
        << true;
    QTest::newRow("old pattern brush larger than its record")
        << drawn()
               .record(Writer::CreatePatternBrush, {0, 30000, 30000, 3750, 0x0101})
               .select(2)
               .patBlt(QRect(50, 0, 0, 100))
               .bytes()
        << false << true;
    QTest::newRow("text length larger than the record")
        << drawn().record(Writer::TextOut, {30000, 0x4141, 0, 0}).bytes() << false << true;
    QTest::newRow("extended text-out without its box")
        << drawn().record(Writer::ExtTextOut, {0, 0, 5, 0x0006, 0x4141}).bytes() << false << true;
    QTest::newRow("font record cut short") << drawn()
                                                  .record(Writer::CreateFontIndirect, {-20000})
                                                  .select(2)
                                                  .textOut(0, 20000, "AB")
                                                  .bytes()
                                           << false << true;
    QTest::newRow("deep save chain") << [&drawn] {
        Writer writer = drawn();
        for (int save = 0; save < 20000; ++save) {
            writer.record(Writer::SaveDc, {});
        }
        return writer.record(Writer::RestoreDc, {-30000})
            .record(Writer::RestoreDc, {1})
            .record(Writer::RestoreDc, {30000})
            .bytes();
    }() << false << true;
    QTest::newRow("a million records and more") << [&drawn] {
        Writer writer = drawn();
        QByteArray same;
        Writer::appendDoubleWord(same, 4);
        Writer::appendWord(same, Writer::SetBackgroundMode);
        Writer::appendWord(same, 1);
        return writer.raw(same.repeated(1'000'001)).bytes();
    }() << true << true;
    QTest::newRow("huge extents") << drawn()
                                         .mapMode(MapAnisotropic)
                                         .windowExtent(1, 1)
                                         .viewportExtent(32767, 32767)
                                         .record(Writer::ScaleViewportExt, {1, 32767, 1, 32767})
                                         .rectangle(-32768, -32768, 32767, 32767)
                                         .ellipse(-32768, -32768, 32767, 32767)
                                         .pen(1, 32767, blue)
                                         .select(2)
                                         .polygon(star())
                                         .textOut(0, 0, "AB")
                                         .bytes()
                                  << false << true;
    QTest::newRow("zero extents are ignored") << Writer()
                                                     .mapMode(MapAnisotropic)
                                                     .windowExtent(0, 0)
                                                     .viewportExtent(0, 100)
                                                     .record(Writer::ScaleWindowExt, {0, 1, 0, 1})
                                                     .solid(red, 0)
                                                     .rectangle(0, 0, 50, 100)
                                                     .solid(white, 2)
                                                     .rectangle(50, 0, 100, 100)
                                                     .bytes()
                                              << false << true;
    QTest::newRow("tiny device frame") << Writer()
                                              .mapMode(MapAnisotropic)
                                              .windowExtent(32767, 32767)
                                              .solid(red, 0)
                                              .rectangle(0, 0, 16383, 32767)
                                              .bytes()
                                       << false << true;
    QTest::newRow("large coordinates within the scale limits")
        << drawn()
               .mapMode(MapAnisotropic)
               .windowExtent(1, 1)
               .viewportExtent(400, 400)
               .rectangle(-32768, -32768, 32767, 32767)
               .ellipse(-32768, -32768, 32767, 32767)
               .arcShape(Writer::Chord, QRect(-32768, -32768, 65535, 65535), {0, 0}, {1, 1})
               .pen(2, 1, blue)
               .select(4)
               .polygon({{-32768, -32768}, {32767, 0}, {0, 32767}})
               .moveTo(-32768, -32768)
               .lineTo(32767, 32767)
               .pixel(0, 0, green)
               .textOut(0, 0, "AB")
               .bytes()
        << false << false;
    QTest::newRow("object table as large as the header allows")
        << drawn().objectCount(65535).bytes() << false << true;
}

void TestWmf::hostileRecordsAreSurvived()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, partial);
    QFETCH(bool, leftHalfDrawn);

    keepAsSeed(data);
    QImage image(box, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const pictures::MetafileDrawing drawing =
        pictures::drawMetafile(data, painter, QRectF(QPointF(0, 0), box));
    painter.end();
    QVERIFY2(drawing.ok(), qPrintable(drawing.error));
    QCOMPARE(drawing.partial, partial);
    QCOMPARE(drawing.damage.isEmpty(), !partial);
    QCOMPARE(platform::asSentence(drawing.damage), drawing.damage);
    if (leftHalfDrawn) {
        QCOMPARE(colorName(image.pixel(25, 50)), colorName(red));
        QCOMPARE(colorName(image.pixel(75, 50)), colorName(white));
    }
}

void TestWmf::drawingBudget_stopsTheDrawingWhereItGot_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("damageHolds");

    // Each hostile part draws nothing that shows: exclusions, or fills that XOR black.
    constexpr int xorPen = 7;
    const auto hostileAfterRed = [](const std::function<void(Writer&)>& hostilePart) {
        Writer writer = boxed().solid(red, 0).rectangle(0, 0, 50, 100);
        writer.record(Writer::SaveDc, {});
        hostilePart(writer);
        writer.record(Writer::RestoreDc, {-1});
        return writer.solid(blue, 2).rectangle(50, 0, 100, 100).bytes();
    };
    QTest::newRow("clip region of too many rectangles") << hostileAfterRed([](Writer& writer) {
        for (int y = 0; y < 100; ++y) {
            for (int x = y % 2; x < 100; x += 2) {
                writer.record(Writer::ExcludeClipRect, {y + 1, x + 1, y, x});
            }
        }
    }) << "clip region";
    QTest::newRow("fills past the budget") << hostileAfterRed([](Writer& writer) {
        writer.pen(nullPen, 0, 0).select(2).brush(solidBrush, black).select(3);
        writer.record(Writer::SetRop2, {xorPen});
        for (int fill = 0; fill < 60'000; ++fill) {
            writer.rectangle(0, 0, 100, 100);
        }
    }) << "more drawing";
    QTest::newRow("polygons past the budget") << hostileAfterRed([](Writer& writer) {
        writer.pen(nullPen, 0, 0).select(2).brush(solidBrush, black).select(3);
        writer.record(Writer::SetRop2, {xorPen});
        QRandomGenerator random(99);
        for (int polygon = 0; polygon < 60; ++polygon) {
            QList<QPoint> points;
            for (int point = 0; point < 16'000; ++point) {
                points << QPoint(random.bounded(100), random.bounded(100));
            }
            writer.polygon(points);
        }
    }) << "more drawing";
    QTest::newRow("shape of too many points") << hostileAfterRed([](Writer& writer) {
        constexpr int perPolygon = 60'000;
        constexpr int polygons = 18;
        QByteArray parameters;
        Writer::appendWord(parameters, polygons);
        for (int polygon = 0; polygon < polygons; ++polygon) {
            Writer::appendWord(parameters, perPolygon);
        }
        parameters.append(QByteArray(4 * perPolygon * polygons, '\0'));
        writer.recordWithSize(Writer::PolyPolygon, quint32(3 + parameters.size() / 2), parameters);
    }) << "points";
}

// Past a budget the drawing stops: what came before it shows, nothing after it.
void TestWmf::drawingBudget_stopsTheDrawingWhereItGot()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, damageHolds);

    QImage image(box, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const pictures::MetafileDrawing drawing =
        pictures::drawMetafile(data, painter, QRectF(QPointF(0, 0), box));
    painter.end();
    QVERIFY2(drawing.ok(), qPrintable(drawing.error));
    QVERIFY(drawing.partial);
    QVERIFY2(drawing.damage.contains(damageHolds), qPrintable(drawing.damage));
    QCOMPARE(platform::asSentence(drawing.damage), drawing.damage);
    QCOMPARE(colorName(image.pixel(25, 50)), colorName(red));
    QCOMPARE(colorName(image.pixel(75, 50)), colorName(white));
}

void TestWmf::cancelledControl_stopsTheDrawing()
{
    platform::WorkControl control;
    control.cancel();
    const pictures::Picture picture =
        pictures::renderMetafile(hostile::clipRegionMetafile(0, 10'000), box, &control);
    QVERIFY(!picture.ok());
    QVERIFY2(reasonOf(picture).contains(QStringLiteral("cancelled")),
             qPrintable(reasonOf(picture)));
}

void TestWmf::oversizedBoxIsRefused()
{
    const QByteArray data = boxed().bytes();
    QVERIFY(!pictures::renderMetafile(data, QSize(100000, 100000)).ok());
    QVERIFY(!pictures::renderMetafile(data, QSize(0, 10)).ok());
    QVERIFY(pictures::renderMetafile(data, QSize(1, 1)).ok());
}

QTEST_MAIN(TestWmf)
#include "test_wmf.moc"
