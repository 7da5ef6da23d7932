// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF reader: the first frame drawn as Qt's reader draws it, sampled for the box, within
// its budget of work and memory, stopped by Cancel, and damaged files refused with a reason.
#include "gifwriter.h"
#include "hostilepictures.h"
#include "pictures/pictures.h"
#include "picturetesting.h"
#include "platform/workcontrol.h"

#include <functional>
#include <memory>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>
#include <thread>

using namespace picturetesting;
using gifwriter::Frame;
using gifwriter::Layout;

namespace {

using IndexAt = std::function<int(int x, int y)>;

// A table of distinct colours; `seed` makes another one.
QList<QRgb> tableOf(int count, int seed = 0)
{
    QList<QRgb> table;
    for (int index = 0; index < count; ++index)
        table.append(qRgb((index * 53 + seed) % 256, (index * 101 + 2 * seed) % 256,
                          255 - (index * 31 + seed) % 256));
    return table;
}

// Indices that differ between neighbours, so that a pixel from the wrong place shows.
IndexAt pattern(int count)
{
    return [count](int x, int y) { return (x * 3 + y * 5) % count; };
}

// The indices of a frame's rows in the order the file gives them; only the first `rows` of
// them when it is not negative, for a file cut short.
QByteArray frameIndices(const QSize& size, bool interlaced, const IndexAt& indexAt, int rows = -1)
{
    QList<int> order = interlaced ? gifwriter::interlacedRows(size.height()) : QList<int>();
    for (int y = 0; !interlaced && y < size.height(); ++y)
        order.append(y);
    if (rows >= 0)
        order.resize(rows);
    QByteArray indices;
    for (const int y : order)
        for (int x = 0; x < size.width(); ++x)
            indices.append(char(indexAt(x, y)));
    return indices;
}

// A frame at `place` of literal codes.
Frame frameOf(const QRect& place, const IndexAt& indexAt, int minCodeSize = 8,
              bool interlaced = false, int transparentIndex = -1)
{
    return Frame{
        place,
        {},
        interlaced,
        transparentIndex,
        minCodeSize,
        gifwriter::literalCodes(frameIndices(place.size(), interlaced, indexAt), minCodeSize)};
}

// A file of one frame whose codes stop after its first `rows` rows in the file's order: the
// file ends there, without the end code, the frame's end or the trailer.
QByteArray cutShort(Layout layout, int rows)
{
    Frame& frame = layout.frames.first();
    frame.codes = gifwriter::literalCodes(
        frameIndices(frame.place.size(), frame.interlaced, pattern(4), rows), frame.minCodeSize,
        false);
    return gifwriter::file(layout).chopped(2);
}

} // namespace

class TestGif : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void largeGif_staysWithinMemory();
    void ownReading_matchesQtReader_data();
    void ownReading_matchesQtReader();
    void sampledPicture_showsKeyPixels_data();
    void sampledPicture_showsKeyPixels();
    void damagedFile_isRefusedWithReason_data();
    void damagedFile_isRefusedWithReason();
    void largeBox_keepsTheSampleWithinTheLargestImage_data();
    void largeBox_keepsTheSampleWithinTheLargestImage();
    void slowGif_isDrawnAsFarAsItsBudgetGoes();
    void cancelledBeforeDrawing_isRefused();
    void cancelWhileDrawing_stopsTheDrawing();

private:
    QString write(const QString& name, const QByteArray& bytes) const
    {
        return m_folder->write(name, bytes);
    }

    std::unique_ptr<FixtureFolder> m_folder;
};

void TestGif::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    QVERIFY(m_folder->isValid());
}

// Only the sampled rows are kept: a 4000 x 3000 GIF takes far less than its 46 MB of pixels.
void TestGif::largeGif_staysWithinMemory()
{
    const QSize size(4000, 3000);
    const QString path = write(
        QStringLiteral("large.gif"),
        gifwriter::file(
            size, [](int index) { return qRgb(index, 255 - index, 0); },
            gifwriter::lzwCodes([&size](qint64 at) { return int(at % size.width()) / 16 % 256; },
                                qint64(size.width()) * size.height())));
    const long peakBefore = startPeakMeasure();
    const pictures::Picture picture = pictures::loadPicture(path, QSize(209, 265));
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    QVERIFY2(peakMemoryKilobytes() - peakBefore < 20 * 1024, "took more than 20 MiB");
}

void TestGif::ownReading_matchesQtReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("canvas");

    const QSize small(13, 7);
    const QRect whole(QPoint(0, 0), small);
    using gifwriter::file;
    QTest::newRow("256 colours") << file({small, tableOf(256), 0, {frameOf(whole, pattern(256))}})
                                 << small;
    QTest::newRow("16 colours, codes of 5 bits")
        << file({small, tableOf(16), 0, {frameOf(whole, pattern(16), 4)}}) << small;
    QTest::newRow("2 colours, codes of 3 bits")
        << file({small, tableOf(2), 0, {frameOf(whole, pattern(2), 2)}}) << small;
    Frame local = frameOf(whole, pattern(4), 2);
    local.localTable = tableOf(4, 77);
    QTest::newRow("local table over the global one")
        << file({small, tableOf(4), 0, {local}}) << small;
    QTest::newRow("local table alone") << file({small, {}, 0, {local}}) << small;
    QTest::newRow("transparent index")
        << file({small, tableOf(8), 0, {frameOf(whole, pattern(8), 3, false, 3)}}) << small;
    QTest::newRow("indices past the table")
        << file({small, tableOf(4), 0, {frameOf(whole, pattern(8), 3)}}) << small;

    const QSize screen(20, 15);
    const QRect inside(3, 4, 10, 6);
    QTest::newRow("frame inside the screen, background colour")
        << file({screen, tableOf(8), 5, {frameOf(inside, pattern(8), 3)}}) << screen;
    QTest::newRow("frame inside the screen, background index past the table")
        << file({screen, tableOf(4), 9, {frameOf(inside, pattern(4), 2)}}) << screen;
    QTest::newRow("frame inside the screen, transparent")
        << file({screen, tableOf(8), 5, {frameOf(inside, pattern(8), 3, false, 2)}}) << screen;
    Frame insideLocal = frameOf(inside, pattern(4), 2);
    insideLocal.localTable = tableOf(4, 77);
    QTest::newRow("frame inside the screen, no global table")
        << file({screen, {}, 5, {insideLocal}}) << screen;
    QTest::newRow("frame reaching past the screen")
        << file({QSize(10, 8), tableOf(8), 1, {frameOf(QRect(4, 3, 12, 9), pattern(8), 3)}})
        << QSize(10, 8);
    QTest::newRow("screen of no size, the frame's reach taken")
        << file({QSize(0, 0), tableOf(8), 1, {frameOf(QRect(2, 1, 8, 5), pattern(8), 3)}})
        << QSize(10, 6);

    const QSize tall(11, 13);
    const QRect tallWhole(QPoint(0, 0), tall);
    QTest::newRow("interlaced")
        << file({tall, tableOf(16), 0, {frameOf(tallWhole, pattern(16), 4, true)}}) << tall;
    // Codes of 9 bits, so that the bits that pad the last byte make no code of their own. The
    // rows of the passes that came stand for those that did not.
    QTest::newRow("interlaced, cut short in the third pass")
        << cutShort({tall, tableOf(4), 0, {frameOf(tallWhole, pattern(4), 8, true)}}, 5) << tall;
    QTest::newRow("interlaced with transparency, cut short")
        << cutShort({tall, tableOf(4), 0, {frameOf(tallWhole, pattern(4), 8, true, 1)}}, 5) << tall;
    QTest::newRow("cut short") << cutShort(
                                      {tall, tableOf(4), 0, {frameOf(tallWhole, pattern(4), 8)}}, 6)
                               << tall;
    QTest::newRow("cut after the last pixel")
        << cutShort({tall, tableOf(4), 0, {frameOf(tallWhole, pattern(4), 8)}}, tall.height())
        << tall;
    QTest::newRow("frame inside the screen, cut short")
        << cutShort({screen, tableOf(4), 2, {frameOf(inside, pattern(4), 8)}}, 3) << screen;

    QTest::newRow("second frame left out")
        << file({small,
                 tableOf(8),
                 0,
                 {frameOf(whole, pattern(8), 3),
                  frameOf(QRect(2, 2, 5, 4), pattern(3), 3, false, 0)}})
        << small;
    const QSize drawing(80, 60);
    QRandomGenerator noise(5);
    QTest::newRow("codes growing to 12 bits, then cleared")
        << gifwriter::file(
               drawing, [](int index) { return tableOf(256)[index]; },
               gifwriter::lzwCodes([&noise](qint64) { return int(noise.bounded(256)); }, 80 * 60))
        << drawing;
    QByteArray older = file({small, tableOf(8), 0, {frameOf(whole, pattern(8), 3)}});
    older.replace(0, 6, "GIF87a");
    QTest::newRow("GIF87a") << older << small;
}

// At its own size our reading gives Qt's pixels, transparency included (compared
// premultiplied: a transparent pixel's colour is never seen).
void TestGif::ownReading_matchesQtReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, canvas);

    const QString path = write(QStringLiteral("a.gif"), bytes);
    QImageReader reader(path, "gif");
    const QImage reference = reader.read();
    QVERIFY2(!reference.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(reference.size(), canvas);
    const pictures::Picture picture = pictures::loadPicture(path, canvas);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    QCOMPARE(picture.image.size(), canvas);
    QCOMPARE(picture.image.hasAlphaChannel(), reference.hasAlphaChannel());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb ours = picture.image.pixel(x, y);
            const QRgb theirs = reference.pixel(x, y);
            QVERIFY2(qPremultiply(ours) == qPremultiply(theirs),
                     qPrintable(QStringLiteral("at %1, %2: %3, Qt reads %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(colourText(ours), colourText(theirs))));
        }
}

void TestGif::sampledPicture_showsKeyPixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<KeyPixels>("expected");

    const QList<QRgb> colours(std::begin(quarterColours), std::end(quarterColours));
    const auto quarterAt = [](const QSize& size) {
        return [size](int x, int y) { return quarterIndex(size, x, y); };
    };
    const QSize box(209, 265);

    const QSize large(2400, 1800);
    const auto largeQuarters = [&](bool interlaced) {
        const QList<int> rows =
            interlaced ? gifwriter::interlacedRows(large.height()) : QList<int>();
        const IndexAt index = quarterAt(large);
        const auto indexAt = [&](qint64 at) {
            const int row = int(at / large.width());
            return index(int(at % large.width()), interlaced ? rows[row] : row);
        };
        Frame frame{QRect(QPoint(0, 0), large),
                    {},
                    interlaced,
                    -1,
                    8,
                    gifwriter::lzwCodes(indexAt, qint64(large.width()) * large.height())};
        return gifwriter::file({large, colours, 0, {frame}});
    };
    QTest::newRow("far larger than the box")
        << "a.gif" << largeQuarters(false) << box << quarterCentres(box);
    QTest::newRow("interlaced, far larger than the box")
        << "a.gif" << largeQuarters(true) << box << quarterCentres(box);
    QTest::newRow("under another extension")
        << "a.jpg"
        << gifwriter::file(
               {QSize(30, 20), colours, 0, {frameOf(QRect(0, 0, 30, 20), quarterAt({30, 20}), 2)}})
        << box << quarterCentres(box);

    // Rows in the passes' order even where a pass has no row (Qt's reader misplaces them).
    const IndexAt rowColour = [](int, int y) { return y % 4; };
    QTest::newRow("interlaced frame of three rows")
        << "a.gif"
        << gifwriter::file(
               {QSize(4, 3), colours, 0, {frameOf(QRect(0, 0, 4, 3), rowColour, 2, true)}})
        << QSize(4, 3) << KeyPixels{{{1, 0}, red}, {{1, 1}, green}, {{1, 2}, blue}};
    // Passes over the frame's own rows, not the part the screen shows.
    QTest::newRow("interlaced frame taller than the screen")
        << "a.gif"
        << gifwriter::file(
               {QSize(4, 6), colours, 0, {frameOf(QRect(0, 0, 4, 16), rowColour, 2, true)}})
        << QSize(4, 6) << KeyPixels{{{1, 0}, red},    {{1, 1}, green}, {{1, 2}, blue},
                                    {{1, 3}, yellow}, {{1, 4}, red},   {{1, 5}, green}};

    // The top half in literal codes, then a code that no table holds yet.
    const QSize damaged(40, 40);
    gifwriter::CodePacker codes;
    const QByteArray top = frameIndices({40, 20}, false, quarterAt(damaged));
    for (qsizetype at = 0; at < top.size(); ++at) {
        if (at % 254 == 0)
            codes.put(256);
        codes.put(quint8(top[at]));
    }
    codes.put(256);
    codes.put(0);
    codes.put(500);
    codes.put(257);
    QTest::newRow("codes going wrong halfway, drawn as far as they went")
        << "a.gif"
        << gifwriter::file({damaged,
                            colours,
                            0,
                            {Frame{QRect(QPoint(0, 0), damaged), {}, false, -1, 8, codes.bytes()}}})
        << QSize(40, 40)
        << KeyPixels{{{10, 10}, red},
                     {{30, 10}, green},
                     {{10, 30}, qRgb(0, 0, 0)},
                     {{30, 30}, qRgb(0, 0, 0)}};
}

void TestGif::sampledPicture_showsKeyPixels()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    QFETCH(KeyPixels, expected);

    const pictures::Picture picture = pictures::loadPicture(write(name, bytes), box);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    QCOMPARE(picture.image.size(), box);
    for (const auto& [point, colour] : expected) {
        const QRgb actual = picture.image.pixel(point);
        QVERIFY2(actual == colour, qPrintable(QStringLiteral("at %1, %2: %3, expected %4")
                                                  .arg(point.x())
                                                  .arg(point.y())
                                                  .arg(colourText(actual), colourText(colour))));
    }
}

void TestGif::damagedFile_isRefusedWithReason_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reasonHolds");

    const QSize size(8, 6);
    const QByteArray whole =
        gifwriter::file({size, tableOf(4), 0, {frameOf(QRect(QPoint(0, 0), size), pattern(4), 2)}});
    const qsizetype frameAt = whole.indexOf(',', 13 + 12);
    QTest::newRow("cut in the screen's descriptor") << whole.left(9) << "cut short";
    QTest::newRow("cut in the colour table") << whole.left(17) << "cut short";
    QTest::newRow("cut in the frame's descriptor") << whole.left(frameAt + 5) << "cut short";
    // The descriptor and the smallest code size, but no block of pixels.
    QTest::newRow("cut before the pixels") << whole.left(frameAt + 11) << "cut short";
    QTest::newRow("trailer before any frame") << whole.left(13 + 12) + ';' << "holds no picture";
    QTest::newRow("unknown record before the frame") << whole.left(13 + 12) + 'x' << "damaged";
    QTest::newRow("extension cut short") << whole.left(13 + 12) + QByteArray("\x21\xfe\x10"
                                                                             "comment",
                                                                             10)
                                         << "cut short";
    QTest::newRow("screen and frame of no size")
        << gifwriter::file({QSize(0, 0), tableOf(4), 0, {frameOf(QRect(), pattern(4), 2)}})
        << "no pixels";
}

void TestGif::damagedFile_isRefusedWithReason()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reasonHolds);

    const QString path = write(QStringLiteral("damaged.gif"), bytes);
    const pictures::Picture picture = pictures::loadPicture(path, QSize(209, 265));
    QVERIFY(!picture.ok());
    QVERIFY(picture.image.isNull());
    QCOMPARE(picture.failure->paths, QStringList{path});
    const QString reason = reasonOf(picture);
    QVERIFY2(reason.contains(reasonHolds), qPrintable(reason));
    QCOMPARE(platform::asSentence(reason), reason);
}

void TestGif::largeBox_keepsTheSampleWithinTheLargestImage_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("shown");

    QTest::newRow("twice the box too large, the box sampled") << QSize(3000, 3000) << true;
    QTest::newRow("the box too large") << QSize(5000, 5000) << false;
}

// A screen of 8000 x 8000 pixels with one drawn in its corner.
void TestGif::largeBox_keepsTheSampleWithinTheLargestImage()
{
    QFETCH(QSize, box);
    QFETCH(bool, shown);

    const QString path =
        write(QStringLiteral("screen.gif"),
              gifwriter::file(
                  {QSize(8000, 8000), tableOf(4), 1, {frameOf(QRect(0, 0, 1, 1), pattern(4), 2)}}));
    const pictures::Picture picture = pictures::loadPicture(path, box);
    QCOMPARE(picture.ok(), shown);
    if (shown)
        QCOMPARE(picture.image.size(), box);
    else
        QVERIFY2(reasonOf(picture).contains(QStringLiteral("box is too large")),
                 qPrintable(reasonOf(picture)));
}

// The slow GIF's frame would take giflib over half a minute: it is drawn as far as its budget
// went, the rows below left black.
void TestGif::slowGif_isDrawnAsFarAsItsBudgetGoes()
{
    const QString path = write(QStringLiteral("slow.gif"), hostile::slowGif());
    platform::WorkControl control;
    const pictures::Picture picture = pictures::loadPicture(path, hostile::boxSize, &control);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    QCOMPARE(picture.image.size(), hostile::boxSize);
    QCOMPARE(control.total(), qint64(65535));
    QVERIFY(control.done() > 0);
    QVERIFY(control.done() < control.total());
    QCOMPARE(picture.image.pixel(100, 0), red);
    QCOMPARE(picture.image.pixel(100, hostile::boxSize.height() - 1), qRgb(0, 0, 0));
}

void TestGif::cancelledBeforeDrawing_isRefused()
{
    const QString path = write(
        QStringLiteral("a.gif"),
        gifwriter::file({QSize(8, 6), tableOf(4), 0, {frameOf(QRect(0, 0, 8, 6), pattern(4), 2)}}));
    platform::WorkControl control;
    control.cancel();
    const pictures::Picture picture = pictures::loadPicture(path, QSize(20, 20), &control);
    QVERIFY(!picture.ok());
    QVERIFY2(reasonOf(picture).contains(QStringLiteral("cancelled")),
             qPrintable(reasonOf(picture)));
}

// Cancel, pressed once the first lines are drawn, is seen between lines: the drawing is
// refused long before its budget would have ended it.
void TestGif::cancelWhileDrawing_stopsTheDrawing()
{
    const QString path = write(QStringLiteral("slow.gif"), hostile::slowGif());
    platform::WorkControl control;
    std::thread canceller([&control] {
        while (control.done() == 0)
            std::this_thread::yield();
        control.cancel();
    });
    const pictures::Picture picture = pictures::loadPicture(path, hostile::boxSize, &control);
    canceller.join();
    QVERIFY(!picture.ok());
    QVERIFY2(reasonOf(picture).contains(QStringLiteral("cancelled")),
             qPrintable(reasonOf(picture)));
    QVERIFY(control.done() < control.total());
}

QTEST_GUILESS_MAIN(TestGif)
#include "test_gif.moc"
