// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile player's bitmaps: device-independent bitmaps in every depth and record,
// blits, an enhanced metafile's bitmaps, pattern brushes and bitmaps that abut.
#include "wmftesting.h"

#include <QtTest>

using namespace wmftest;

class TestWmfBitmaps : public QObject
{
    Q_OBJECT

private slots:
    void drawsBitmaps_data();
    void drawsBitmaps();
};

void TestWmfBitmaps::drawsBitmaps_data()
{
    addProbeColumns();

    // Bitmaps.
    const QRect whole(0, 0, 100, 100);
    QTest::newRow("stretch-DIB, 8 bits with palette, bottom-up")
        << boxed().stretchDib(whole, QRect(0, 0, 2, 2), quarterBitmap(8)).bytes() << box
        << quarters;
    QTest::newRow("stretch-DIB, 24 bits, bottom-up")
        << boxed().stretchDib(whole, QRect(0, 0, 2, 2), quarterBitmap(24)).bytes() << box
        << quarters;
    QTest::newRow("stretch-DIB, 24 bits, top-down")
        << boxed().stretchDib(whole, QRect(0, 0, 2, 2), quarterBitmap(24, true)).bytes() << box
        << quarters;
    QTest::newRow("stretch-DIB, 1 bit")
        << boxed()
               .stretchDib(whole, QRect(0, 0, 2, 2),
                           Writer::bitmap(1, {black, yellow}, {{0, 1}, {1, 0}}))
               .bytes()
        << box
        << QList<Probe>{
               {{25, 25}, black}, {{75, 25}, yellow}, {{25, 75}, yellow}, {{75, 75}, black}};
    QTest::newRow("stretch-DIB, 4 bits")
        << boxed().stretchDib(whole, QRect(0, 0, 2, 2), quarterBitmap(4)).bytes() << box
        << quarters;
    QTest::newRow("stretch-DIB, 32 bits")
        << boxed().stretchDib(whole, QRect(0, 0, 2, 2), quarterBitmap(32)).bytes() << box
        << quarters;
    QTest::newRow("stretch-DIB source rows count from the bottom")
        << boxed().stretchDib(whole, QRect(0, 0, 1, 1), quarterBitmap(24)).bytes() << box
        << QList<Probe>{{{25, 25}, blue}, {{75, 75}, blue}};
    QTest::newRow("stretch-DIB with a negative height is mirrored")
        << boxed()
               .stretchDib(QRect(0, 100, 100, -100), QRect(0, 0, 2, 2), quarterBitmap(24))
               .bytes()
        << box
        << QList<Probe>{{{25, 25}, blue}, {{75, 25}, yellow}, {{25, 75}, red}, {{75, 75}, green}};
    QTest::newRow("DIB-stretch-blt")
        << boxed().dibStretchBlt(whole, QRect(0, 0, 2, 2), quarterBitmap(24)).bytes() << box
        << quarters;
    QTest::newRow("DIB-bit-blt") << Writer()
                                        .windowExtent(2, 2)
                                        .dibBitBlt(QPoint(0, 0), QRect(0, 0, 2, 2),
                                                   quarterBitmap(8))
                                        .bytes()
                                 << box << quarters;
    QTest::newRow("bit-blt of an old monochrome bitmap")
        << Writer()
               .windowExtent(2, 2)
               .record(0x0922, {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0},
                       QByteArray::fromHex("000002000200020001014000"
                                           "8000"))
               .bytes()
        << box
        << QList<Probe>{{{25, 25}, black}, {{75, 25}, white}, {{25, 75}, white}, {{75, 75}, black}};
    QTest::newRow("stretch-blt without a bitmap paints the brush")
        << boxed()
               .brush(solidBrush, green)
               .select(0)
               .record(0x0B23, {0x0021, 0x00F0, 0, 0, 0, 0, 0, 100, 50, 0, 50})
               .bytes()
        << box << QList<Probe>{{{75, 50}, green}, {{25, 50}, white}};
    QTest::newRow("DIB-bit-blt without a bitmap paints the brush")
        << boxed()
               .brush(solidBrush, green)
               .select(0)
               .record(Writer::DibBitBlt, {0x0021, 0x00F0, 0, 0, 0, 100, 50, 0, 50})
               .bytes()
        << box << QList<Probe>{{{75, 50}, green}, {{25, 50}, white}};
    // Blits without a bitmap paint only through raster operations that use the pattern.
    const auto redThenBlit = [](quint32 rop) {
        return boxed()
            .solid(red, 0)
            .rectangle(0, 0, 100, 100)
            .brush(solidBrush, green)
            .select(2)
            .patBlt(QRect(50, 0, 50, 100), rop)
            .bytes();
    };
    const QList<Probe> untouched = {{{25, 50}, red}, {{75, 50}, red}};
    QTest::newRow("pattern blit, no-op operation") << redThenBlit(0x00AA0029) << box << untouched;
    QTest::newRow("pattern blit, destination inverted")
        << redThenBlit(0x00550009) << box << QList<Probe>{{{25, 50}, red}, {{75, 50}, cyan}};
    QTest::newRow("pattern blit, black")
        << redThenBlit(0x00000042) << box << QList<Probe>{{{25, 50}, red}, {{75, 50}, black}};
    QTest::newRow("pattern blit, pattern and destination")
        << redThenBlit(0x00A000C9) << box << QList<Probe>{{{25, 50}, red}, {{75, 50}, black}};
    QTest::newRow("pattern blit, pattern or destination")
        << redThenBlit(0x00FA0089) << box << QList<Probe>{{{25, 50}, red}, {{75, 50}, yellow}};
    QTest::newRow("pattern blit, source copy without a source")
        << redThenBlit(0x00CC0020) << box << untouched;
    QTest::newRow("stretch-blt without a bitmap, no-op operation")
        << boxed()
               .solid(red, 0)
               .rectangle(0, 0, 100, 100)
               .brush(solidBrush, green)
               .select(2)
               .record(0x0B23, {0x0029, 0x00AA, 0, 0, 0, 0, 0, 100, 50, 0, 50})
               .bytes()
        << box << untouched;
    // An enhanced metafile in the comments: its bitmaps are drawn when the file draws nothing
    // of its own.
    const QByteArray enhanced = Writer::enhancedMetafile(
        QRect(0, 0, 200, 200),
        {Writer::emfStretchDiBits(QRect(0, 0, 200, 200), QRect(0, 0, 2, 2), quarterBitmap(24))});
    QTest::newRow("embedded picture's bitmap")
        << boxed().embedded(enhanced).bytes() << box << quarters;
    QTest::newRow("embedded picture in three comments")
        << Writer().placeable(0, 0, 100, 100).embedded(enhanced, 3).bytes() << box << quarters;
    QTest::newRow("embedded bitmap in part of the picture")
        << boxed()
               .embedded(Writer::enhancedMetafile(
                   QRect(0, 0, 200, 200),
                   {Writer::emfStretchDiBits(QRect(100, 0, 100, 200), QRect(0, 0, 2, 2),
                                             quarterBitmap(8), 4)}))
               .bytes()
        << box
        << QList<Probe>{{{25, 50}, white}, {{62, 25}, red}, {{87, 25}, green}, {{87, 75}, yellow}};
    QTest::newRow("embedded picture left when the file draws its own")
        << boxed().embedded(enhanced).solid(blue, 0).rectangle(0, 0, 50, 100).bytes() << box
        << QList<Probe>{{{25, 50}, blue}, {{75, 25}, white}};
    const QList<Probe> blank = {{{25, 25}, white}, {{75, 75}, white}};
    QTest::newRow("embedded picture with a part missing")
        << boxed().embedded(enhanced, 3, 1).bytes() << box << blank;
    QTest::newRow("embedded picture without its last part")
        << boxed().embedded(enhanced, 3, 2).bytes() << box << blank;
    QTest::newRow("embedded picture cut inside a record")
        << boxed().embedded(enhanced.left(100)).bytes() << box << blank;
    QTest::newRow("pattern blit with the brush")
        << boxed().brush(solidBrush, green).select(0).patBlt(QRect(50, 0, 50, 100)).bytes() << box
        << QList<Probe>{{{75, 50}, green}, {{25, 50}, white}};
    QTest::newRow("pixel covers its logical unit")
        << Writer().windowExtent(10, 10).pixel(2, 2, red).pixel(9, 9, blue).bytes() << box
        << QList<Probe>{{{25, 25}, red}, {{95, 95}, blue}, {{15, 15}, white}};

    // Pattern brushes: a one-bit pattern paints its 0 bits in the text colour and its 1 bits in
    // the background colour of the moment it is drawn with; a colour pattern keeps its own.
    const QList<QList<uint>> checker = {{0, 1}, {1, 0}};
    const QByteArray monochrome = Writer::bitmap(1, {black, white}, checker);
    const auto patterned = [](Writer writer) {
        return writer.pen(nullPen, 0, 0).select(1).rectangle(0, 0, 100, 100).bytes();
    };
    const QList<Probe> redOnBlue = {{{10, 10}, red}, {{11, 10}, blue}, {{10, 11}, blue}};
    constexpr int patternBrush = 3;
    constexpr int dibPatternBrush = 5;
    QTest::newRow("one-bit pattern brush in the text and background colours")
        << patterned(boxed()
                         .textColor(red)
                         .backgroundColor(blue)
                         .dibPatternBrush(patternBrush, monochrome)
                         .select(0))
        << box << redOnBlue;
    QTest::newRow("one-bit pattern brush takes the colours of when it is used")
        << patterned(boxed()
                         .dibPatternBrush(patternBrush, monochrome)
                         .select(0)
                         .textColor(red)
                         .backgroundColor(blue))
        << box << redOnBlue;
    QTest::newRow("old monochrome pattern brush in the text and background colours")
        << patterned(boxed().textColor(red).backgroundColor(blue).patternBrush16(checker).select(0))
        << box << redOnBlue;
    QTest::newRow("one-bit DIB pattern brush keeps its own colours")
        << patterned(
               boxed()
                   .textColor(red)
                   .backgroundColor(blue)
                   .dibPatternBrush(dibPatternBrush, Writer::bitmap(1, {yellow, green}, checker))
                   .select(0))
        << box << QList<Probe>{{{10, 10}, yellow}, {{11, 10}, green}};
    QTest::newRow("colour pattern brush keeps its own colours")
        << patterned(boxed()
                         .textColor(red)
                         .backgroundColor(blue)
                         .dibPatternBrush(patternBrush, Writer::bitmap(24, {}, {{yellow, green}}))
                         .select(0))
        << box << QList<Probe>{{{10, 10}, yellow}, {{11, 10}, green}};

    // Bitmaps that abut share their edge on the device; rules thinner than a pixel keep one.
    // A band of 16 rows over rows 27 to 42 of a window of 121, another band below it: Qt's own
    // rounding of a stretched image opens a seam between them at this scale.
    const auto band = [](QRgb color) {
        return Writer::bitmap(24, {}, QList<QList<uint>>(16, {color}));
    };
    const auto strips = [&band](Writer writer) {
        return writer.stretchDib(QRect(0, 27, 121, 16), QRect(0, 0, 1, 16), band(blue))
            .stretchDib(QRect(0, 43, 121, 78), QRect(0, 0, 1, 16), band(red))
            .bytes();
    };
    QTest::newRow("abutting bitmap strips leave no seam")
        << strips(Writer().windowExtent(121, 121)) << box
        << QList<Probe>{{{50, 21}, white}, {{50, 22}, blue}, {{50, 35}, blue}, {{50, 36}, red}};
    QTest::newRow("abutting mirrored strips leave no seam")
        << strips(Writer()
                      .mapMode(MapAnisotropic)
                      .windowOrigin(0, 121)
                      .windowExtent(121, -121)
                      .viewportExtent(121, 121))
        << box
        << QList<Probe>{{{50, 78}, white}, {{50, 77}, blue}, {{50, 64}, blue}, {{50, 63}, red}};
    QTest::newRow("abutting embedded strips leave no seam")
        << boxed()
               .embedded(Writer::enhancedMetafile(
                   QRect(0, 0, 121, 121),
                   {Writer::emfStretchDiBits(QRect(0, 27, 121, 16), QRect(0, 0, 1, 16), band(blue)),
                    Writer::emfStretchDiBits(QRect(0, 43, 121, 78), QRect(0, 0, 1, 16),
                                             band(red))}))
               .bytes()
        << box
        << QList<Probe>{{{50, 21}, white}, {{50, 22}, blue}, {{50, 35}, blue}, {{50, 36}, red}};
    const QList<Probe> ruleAtRowTen = {{{50, 10}, black}, {{50, 9}, white}, {{50, 11}, white}};
    QTest::newRow("rule thinner than a pixel keeps one")
        << Writer().windowExtent(1000, 1000).solid(black, 0).rectangle(100, 106, 900, 107).bytes()
        << box << ruleAtRowTen;
    QTest::newRow("upright rule thinner than a pixel keeps one")
        << Writer().windowExtent(1000, 1000).solid(black, 0).rectangle(106, 100, 107, 900).bytes()
        << box << QList<Probe>{{{10, 50}, black}, {{9, 50}, white}, {{11, 50}, white}};
    QTest::newRow("line thinner than a pixel keeps one")
        << Writer()
               .windowExtent(1000, 1000)
               .pen(0, 3, red)
               .select(0)
               .moveTo(100, 504)
               .lineTo(900, 504)
               .bytes()
        << box << QList<Probe>{{{50, 50}, red}, {{50, 48}, white}, {{50, 52}, white}};
    QTest::newRow("empty rectangle and pattern blit stay empty")
        << Writer()
               .windowExtent(1000, 1000)
               .solid(black, 0)
               .rectangle(100, 106, 900, 106)
               .patBlt(QRect(500, 100, 0, 800))
               .bytes()
        << box << QList<Probe>{{{50, 10}, white}, {{50, 11}, white}, {{50, 50}, white}};
    QTest::newRow("pattern blit thinner than a pixel keeps one")
        << Writer()
               .windowExtent(1000, 1000)
               .brush(solidBrush, black)
               .select(0)
               .patBlt(QRect(100, 106, 800, 1))
               .bytes()
        << box << ruleAtRowTen;
}

void TestWmfBitmaps::drawsBitmaps()
{
    checkProbes();
}

QTEST_MAIN(TestWmfBitmaps)
#include "test_wmfbitmaps.moc"
