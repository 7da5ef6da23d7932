// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmapwriter.h"
#include "gifwriter.h"
#include "jpegwriter.h"
#include "metafilewriter.h"
#include "pictures/pictures.h"
#include "pictures/wmf/wmf.h"
#include "picturetesting.h"
#include "platform/failure.h"

#include <bit>
#include <cmath>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <QTest>

using namespace picturetesting;
using bitmapwriter::appendDoubleWord;
using bitmapwriter::appendWord;

namespace {

// A BMP file written field by field, so that every header kind and pixel depth can be made.
struct BitmapLayout
{
    int headerSize = 40; // 12, 40 or 108
    int depth = 24;
    quint32 compression = 0;
    bool topDown = false;
    QSize size{13, 7};
    std::array<quint32, 4> masks{}; // for compression 3 (bit fields)
};

} // namespace

Q_DECLARE_METATYPE(BitmapLayout)

namespace {

QRgb paletteEntry(int index)
{
    return qRgb((index * 53) % 256, (index * 101) % 256, 255 - (index * 31) % 256);
}

// A colour for every pixel, different between neighbours, so that a pixel read from the wrong
// place shows.
QRgb patternColour(int x, int y)
{
    return qRgb((x * 19 + y * 7) % 256, (y * 37 + 11) % 256, (x * y * 5) % 256);
}

quint32 packed(QRgb colour, const std::array<quint32, 4>& masks)
{
    quint32 pixel = 0;
    const int channels[4] = {qRed(colour), qGreen(colour), qBlue(colour), 255};
    for (int index = 0; index < 4; ++index) {
        const quint32 mask = masks[index];
        if (mask == 0)
            continue;
        const int shift = std::countr_zero(mask);
        const quint32 largest = mask >> shift;
        pixel |= ((quint32(channels[index]) * largest / 255) << shift) & mask;
    }
    return pixel;
}

QByteArray bitmapBytes(const BitmapLayout& layout)
{
    const int width = layout.size.width();
    const int height = layout.size.height();
    const int paletteCount = layout.depth <= 8 ? 1 << layout.depth : 0;
    const int stride = (width * layout.depth + 31) / 32 * 4;
    bitmapwriter::Header header{.headerSize = layout.headerSize,
                                .width = width,
                                .height = height,
                                .topDown = layout.topDown,
                                .depth = layout.depth,
                                .compression = layout.compression,
                                .masks = layout.masks};
    for (int index = 0; index < paletteCount; ++index)
        header.palette.append(paletteEntry(index));

    std::array<quint32, 4> masks = layout.masks;
    if (layout.compression == 0)
        masks = layout.depth == 16 ? std::array<quint32, 4>{0x7c00, 0x03e0, 0x001f, 0}
                                   : std::array<quint32, 4>{0xff0000, 0xff00, 0xff, 0};
    QByteArray pixels;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const int y = layout.topDown ? fileRow : height - 1 - fileRow;
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb colour = patternColour(x, y);
            const int index = (x + 2 * y) % qMax(1, paletteCount);
            switch (layout.depth) {
            case 1:
                row[x / 8] = char(row[x / 8] | (index << (7 - x % 8)));
                break;
            case 4:
                row[x / 2] = char(row[x / 2] | (index << (x % 2 ? 0 : 4)));
                break;
            case 8:
                row[x] = char(index);
                break;
            case 16:
                qToLittleEndian<quint16>(quint16(packed(colour, masks)), row.data() + 2 * x);
                break;
            case 24:
                row[3 * x] = char(qBlue(colour));
                row[3 * x + 1] = char(qGreen(colour));
                row[3 * x + 2] = char(qRed(colour));
                break;
            default:
                qToLittleEndian<quint32>(packed(colour, masks), row.data() + 4 * x);
            }
        }
        pixels.append(row);
    }
    return bitmapwriter::file(header, pixels);
}

// A run-length BMP of quarters(), 8 bits a pixel, whose codes draw the given size (at most the
// declared one) and then end the picture.
QByteArray runLengthBitmap(const QSize& declared, const QSize& drawn)
{
    bitmapwriter::RunLengthCodes codes;
    for (int fileRow = 0; fileRow < drawn.height(); ++fileRow) {
        const int y = drawn.height() - 1 - fileRow;
        const int half = drawn.width() / 2;
        codes.run(half, quarterIndex(drawn, 0, y));
        codes.run(drawn.width() - half, quarterIndex(drawn, half, y));
        codes.endOfLine();
    }
    codes.endOfPicture();
    bitmapwriter::Header header{.width = declared.width(),
                                .height = declared.height(),
                                .depth = 8,
                                .compression = bitmapwriter::runLength8};
    header.palette = {std::begin(quarterColours), std::end(quarterColours)};
    return bitmapwriter::file(header, codes.bytes());
}

// A GIF of quarters() in literal codes, which any decoder reads.
QByteArray quartersGif(const QSize& size)
{
    QByteArray indices;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            indices.append(char(quarterIndex(size, x, y)));
    return gifwriter::file(
        size, [](int index) { return quarterColours[index % 4]; },
        gifwriter::literalCodes(indices));
}

// One icon file holding every image: Qt's writer makes one-image files, joined here.
QByteArray iconBytes(const QList<QImage>& images)
{
    QList<QByteArray> entries;
    QList<QByteArray> data;
    for (const QImage& image : images) {
        const QByteArray single = encoded(image, "ico");
        const quint32 offset = qFromLittleEndian<quint32>(single.constData() + 6 + 12);
        const quint32 length = qFromLittleEndian<quint32>(single.constData() + 6 + 8);
        entries.append(single.mid(6, 16));
        data.append(single.mid(offset, length));
    }
    QByteArray bytes;
    appendWord(bytes, 0);
    appendWord(bytes, 1);
    appendWord(bytes, quint16(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (int index = 0; index < images.size(); ++index) {
        QByteArray entry = entries[index];
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        bytes.append(entry);
        offset += quint32(data[index].size());
    }
    for (const QByteArray& image : data)
        bytes.append(image);
    return bytes;
}

// The smallest metafile: the placeable header, the plain header and the end record.
QByteArray emptyMetafile(bool placeable)
{
    QByteArray bytes;
    if (placeable) {
        appendDoubleWord(bytes, 0x9AC6CDD7);
        appendWord(bytes, 0);
        for (const int value : {0, 0, 100, 100})
            appendWord(bytes, quint16(value));
        appendWord(bytes, 1440);
        appendDoubleWord(bytes, 0);
        quint16 checksum = 0;
        for (int at = 0; at < 20; at += 2)
            checksum ^= qFromLittleEndian<quint16>(bytes.constData() + at);
        appendWord(bytes, checksum);
    }
    appendWord(bytes, 1);
    appendWord(bytes, 9);
    appendWord(bytes, 0x0300);
    appendDoubleWord(bytes, 9 + 3);
    appendWord(bytes, 0);
    appendDoubleWord(bytes, 3);
    appendWord(bytes, 0);
    appendDoubleWord(bytes, 3); // the end record
    appendWord(bytes, 0);
    return bytes;
}

// A 16-bit bit-field BMP of one row whose pixel x holds x in every channel (cut to each
// channel's width), so that every value of a channel is widened once.
QByteArray channelRampBitmap(const std::array<quint32, 3>& masks, int width)
{
    const int stride = (width * 16 + 31) / 32 * 4;
    const bitmapwriter::Header header{.width = width,
                                      .height = 1,
                                      .depth = 16,
                                      .compression = bitmapwriter::bitFields,
                                      .masks = {masks[0], masks[1], masks[2], 0}};
    QByteArray row(stride, '\0');
    for (int x = 0; x < width; ++x) {
        quint32 pixel = 0;
        for (const quint32 mask : masks)
            pixel |= (quint32(x) << std::countr_zero(mask)) & mask;
        qToLittleEndian<quint16>(quint16(pixel), row.data() + 2 * x);
    }
    return bitmapwriter::file(header, row);
}

// The same bitmap as a metafile's stretch-DIB record drawn at its own size, one logical unit
// a pixel: the record carries the file's bytes after its 14-byte file header.
pictures::Picture bitmapThroughMetafile(const QByteArray& bitmapFile, const QSize& size)
{
    const QRect whole(QPoint(0, 0), size);
    const QByteArray metafile = MetafileWriter()
                                    .windowOrigin(0, 0)
                                    .windowExtent(size.width(), size.height())
                                    .stretchDib(whole, whole, bitmapFile.mid(14))
                                    .bytes();
    return pictures::renderMetafile(metafile, size);
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void shownPicture_fillsBoxWithKeyPixels_data();
    void shownPicture_fillsBoxWithKeyPixels();
    void ownBitmapReading_matchesQtReader_data();
    void ownBitmapReading_matchesQtReader();
    void bitmapInMetafile_givesBitmapFilePixels_data();
    void bitmapInMetafile_givesBitmapFilePixels();
    void packedChannels_widenToNearest_data();
    void packedChannels_widenToNearest();
    void badFile_isRefusedWithReason_data();
    void badFile_isRefusedWithReason();
    void jpegCutInHalf_isDrawnPartlyOrRefused();
    void metafile_isRecognisedByContent_data();
    void metafile_isRecognisedByContent();
    void missingFile_isRefusedWithReason();
    void iconDeclaringHugeImage_staysBounded();
    void hugeMetafile_isRefusedUnread();

private:
    std::unique_ptr<FixtureFolder> m_folder;
};

void TestPictures::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    QVERIFY(m_folder->isValid());
}

void TestPictures::shownPicture_fillsBoxWithKeyPixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<KeyPixels>("expected");
    QTest::addColumn<int>("tolerance");

    const QSize box(209, 265);
    const QSize wide(400, 100);
    QTest::newRow("bmp 24 bits, shrunk")
        << "a.bmp" << encoded(quarters({800, 600}), "bmp") << box << quarterCentres(box) << 0;
    QTest::newRow("bmp wider than the box, distorted")
        << "a.bmp" << encoded(quarters(wide), "bmp") << box << quarterCentres(box) << 0;
    QTest::newRow("bmp small, enlarged")
        << "a.bmp" << encoded(quarters({6, 4}), "bmp") << box << quarterCentres(box) << 0;
    QTest::newRow("bmp far larger than the box")
        << "a.bmp" << encoded(quarters({3000, 2000}), "bmp") << QSize(20, 30)
        << quarterCentres({20, 30}) << 0;
    QTest::newRow("bmp run-length")
        << "a.bmp" << runLengthBitmap({40, 20}, {40, 20}) << box << quarterCentres(box) << 0;
    QTest::newRow("jpeg") << "a.jpg" << encoded(quarters({160, 120}), "jpeg") << box
                          << quarterCentres(box) << 24;
    QTest::newRow("jpeg decoded at an eighth") << "a.jpg" << encoded(quarters({2400, 1600}), "jpeg")
                                               << QSize(40, 30) << quarterCentres({40, 30}) << 24;
    QTest::newRow("jpeg of CMYK, inverted with Adobe's marker")
        << "a.jpg" << jpegwriter::cmyk(quarters({160, 120}), true) << box << quarterCentres(box)
        << 24;
    QTest::newRow("jpeg of CMYK, plain") << "a.jpg" << jpegwriter::cmyk(quarters({160, 120}), false)
                                         << box << quarterCentres(box) << 24;
    QTest::newRow("jpeg of greys")
        << "a.jpg"
        << encoded(filled({64, 48}, qRgb(90, 90, 90)).convertToFormat(QImage::Format_Grayscale8),
                   "jpeg")
        << box << KeyPixels{{{100, 100}, qRgb(90, 90, 90)}} << 4;
    QTest::newRow("jpeg under another extension")
        << "a.bmp.gif" << encoded(quarters({160, 120}), "jpeg") << box << quarterCentres(box) << 24;
    QTest::newRow("gif") << "a.gif" << quartersGif({30, 20}) << box << quarterCentres(box) << 0;
    QTest::newRow("icon") << "a.ico" << encoded(quarters({32, 32}), "ico") << box
                          << quarterCentres(box) << 0;
    const KeyPixels allBlue{{{5, 5}, blue}, {{30, 20}, blue}, {{55, 35}, blue}};
    QTest::newRow("icon of several sizes, largest chosen")
        << "a.ico"
        << iconBytes({filled({16, 16}, red), filled({48, 48}, blue), filled({32, 32}, green)})
        << QSize(60, 40) << allBlue << 0;
}

void TestPictures::shownPicture_fillsBoxWithKeyPixels()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    QFETCH(KeyPixels, expected);
    QFETCH(int, tolerance);

    const QString fault = faultOfShown(m_folder->write(name, bytes), box, expected, tolerance);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestPictures::ownBitmapReading_matchesQtReader_data()
{
    QTest::addColumn<BitmapLayout>("layout");
    QTest::addColumn<int>("tolerance");

    const std::array<quint32, 4> masks565{0xf800, 0x07e0, 0x001f, 0};
    const std::array<quint32, 4> masks32{0x0000ff00, 0x00ff0000, 0xff000000, 0};
    for (const int depth : {1, 4, 8, 24})
        QTest::addRow("%d bits", depth) << BitmapLayout{40, depth, 0, false, {13, 7}, {}} << 0;
    QTest::newRow("16 bits 5-5-5") << BitmapLayout{40, 16, 0, false, {13, 7}, {}} << 8;
    QTest::newRow("16 bits 5-6-5 masks") << BitmapLayout{40, 16, 3, false, {13, 7}, masks565} << 8;
    QTest::newRow("32 bits") << BitmapLayout{40, 32, 0, false, {13, 7}, {}} << 0;
    QTest::newRow("32 bits, moved masks") << BitmapLayout{40, 32, 3, false, {13, 7}, masks32} << 0;
    QTest::newRow("32 bits, masks in a version 4 header")
        << BitmapLayout{108, 32, 3, false, {13, 7}, masks32} << 0;
    QTest::newRow("top-down rows") << BitmapLayout{40, 24, 0, true, {13, 7}, {}} << 0;
    QTest::newRow("OS/2 header, 8 bits") << BitmapLayout{12, 8, 0, false, {13, 7}, {}} << 0;
    QTest::newRow("OS/2 header, 24 bits") << BitmapLayout{12, 24, 0, false, {13, 7}, {}} << 0;
    QTest::newRow("one pixel wide") << BitmapLayout{40, 4, 0, false, {1, 9}, {}} << 0;
}

// At its own size our reading of a BMP gives Qt's pixels; only how 5- and 6-bit channels
// widen to 8 bits may differ.
void TestPictures::ownBitmapReading_matchesQtReader()
{
    QFETCH(BitmapLayout, layout);
    QFETCH(int, tolerance);

    const QString path = m_folder->write(QStringLiteral("a.bmp"), bitmapBytes(layout));
    const QImage reference = QImage(path, "bmp").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!reference.isNull());
    const pictures::Picture picture = pictures::loadPicture(path, layout.size);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    const QImage ours = picture.image.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(ours.size(), layout.size);
    for (int y = 0; y < layout.size.height(); ++y)
        for (int x = 0; x < layout.size.width(); ++x)
            QVERIFY2(near(ours.pixel(x, y), reference.pixel(x, y), tolerance),
                     qPrintable(QStringLiteral("at %1, %2: %3, Qt reads %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(colourText(ours.pixel(x, y)),
                                         colourText(reference.pixel(x, y)))));
}

void TestPictures::bitmapInMetafile_givesBitmapFilePixels_data()
{
    QTest::addColumn<BitmapLayout>("layout");

    const std::array<quint32, 4> masks565{0xf800, 0x07e0, 0x001f, 0};
    const std::array<quint32, 4> masks444{0x0f00, 0x00f0, 0x000f, 0};
    const std::array<quint32, 4> masks32{0x0000ff00, 0x00ff0000, 0xff000000, 0};
    const std::array<quint32, 4> masks10{0x3ff00000, 0x000ffc00, 0x000003ff, 0};
    for (const int depth : {1, 4, 8, 24})
        QTest::addRow("%d bits", depth) << BitmapLayout{40, depth, 0, false, {13, 7}, {}};
    QTest::newRow("16 bits 5-5-5") << BitmapLayout{40, 16, 0, false, {13, 7}, {}};
    QTest::newRow("16 bits 5-6-5 masks") << BitmapLayout{40, 16, 3, false, {13, 7}, masks565};
    QTest::newRow("16 bits 4-4-4 masks") << BitmapLayout{40, 16, 3, false, {13, 7}, masks444};
    QTest::newRow("32 bits") << BitmapLayout{40, 32, 0, false, {13, 7}, {}};
    QTest::newRow("32 bits, moved masks") << BitmapLayout{40, 32, 3, false, {13, 7}, masks32};
    QTest::newRow("32 bits, 10-bit masks") << BitmapLayout{40, 32, 3, false, {13, 7}, masks10};
    QTest::newRow("32 bits, masks in a version 4 header")
        << BitmapLayout{108, 32, 3, false, {13, 7}, masks32};
    QTest::newRow("top-down rows") << BitmapLayout{40, 8, 0, true, {13, 7}, {}};
    QTest::newRow("OS/2 header, 8 bits") << BitmapLayout{12, 8, 0, false, {13, 7}, {}};
}

// One decoder for both: the same bits give the same pixels, whichever way they come.
void TestPictures::bitmapInMetafile_givesBitmapFilePixels()
{
    QFETCH(BitmapLayout, layout);

    const QByteArray bytes = bitmapBytes(layout);
    const pictures::Picture fromFile =
        pictures::loadPicture(m_folder->write(QStringLiteral("a.bmp"), bytes), layout.size);
    const pictures::Picture fromMetafile = bitmapThroughMetafile(bytes, layout.size);
    QVERIFY2(fromFile.ok(), qPrintable(reasonOf(fromFile)));
    QVERIFY2(fromMetafile.ok(), qPrintable(reasonOf(fromMetafile)));
    const QImage file = fromFile.image.convertToFormat(QImage::Format_RGB32);
    const QImage metafile = fromMetafile.image.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(file.size(), layout.size);
    QCOMPARE(metafile.size(), layout.size);
    for (int y = 0; y < layout.size.height(); ++y)
        for (int x = 0; x < layout.size.width(); ++x)
            QVERIFY2(file.pixel(x, y) == metafile.pixel(x, y),
                     qPrintable(
                         QStringLiteral("at %1, %2: %3 from the file, %4 from the metafile")
                             .arg(x)
                             .arg(y)
                             .arg(colourText(file.pixel(x, y)), colourText(metafile.pixel(x, y)))));
}

void TestPictures::packedChannels_widenToNearest_data()
{
    QTest::addColumn<QList<quint32>>("masks");

    QTest::newRow("5-5-5") << QList<quint32>{0x7c00, 0x03e0, 0x001f};
    QTest::newRow("5-6-5") << QList<quint32>{0xf800, 0x07e0, 0x001f};
    QTest::newRow("4-4-4") << QList<quint32>{0x0f00, 0x00f0, 0x000f};
    QTest::newRow("1-bit red, 3-bit green, 2-bit blue") << QList<quint32>{0x0020, 0x001c, 0x0003};
}

// A channel of largest value m widens its value v to v * 255 / m, rounded to the nearest: a
// 5-bit 16 is 131.6, so 132.
void TestPictures::packedChannels_widenToNearest()
{
    QFETCH(QList<quint32>, masks);

    constexpr int width = 64;
    const QByteArray bytes = channelRampBitmap({masks[0], masks[1], masks[2]}, width);
    const QSize size(width, 1);
    const pictures::Picture fromFile =
        pictures::loadPicture(m_folder->write(QStringLiteral("ramp.bmp"), bytes), size);
    const pictures::Picture fromMetafile = bitmapThroughMetafile(bytes, size);
    QVERIFY2(fromFile.ok(), qPrintable(reasonOf(fromFile)));
    QVERIFY2(fromMetafile.ok(), qPrintable(reasonOf(fromMetafile)));
    for (int x = 0; x < width; ++x) {
        int expected[3];
        for (int channel = 0; channel < 3; ++channel) {
            const quint32 largest = masks[channel] >> std::countr_zero(masks[channel]);
            const quint32 value = quint32(x) & largest;
            expected[channel] = int(std::lround(value * 255.0 / largest));
        }
        const QRgb wanted = qRgb(expected[0], expected[1], expected[2]);
        for (const QImage& image : {fromFile.image, fromMetafile.image})
            QVERIFY2((image.pixel(x, 0) & 0xffffff) == (wanted & 0xffffff),
                     qPrintable(QStringLiteral("value %1: %2, expected %3")
                                    .arg(x)
                                    .arg(colourText(image.pixel(x, 0)), colourText(wanted))));
    }
}

void TestPictures::badFile_isRefusedWithReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reasonHolds");

    const QByteArray text("Dear diary,\r\ntoday I renamed a letter to a picture.\r\n");
    QTest::newRow("text as bmp") << "letter.bmp" << text << "not a BMP";
    QTest::newRow("text as jpg") << "letter.jpg" << text << "not a BMP";
    QTest::newRow("text beginning like a bmp")
        << "letter.bmp" << QByteArray("BMW and other cars, a list.\r\n") << "damaged";
    QTest::newRow("zero bytes") << "empty.gif" << QByteArray() << "empty";

    const QByteArray fullBitmap = bitmapBytes({40, 24, 0, false, {100, 100}, {}});
    QTest::newRow("bmp cut short")
        << "cut.bmp" << fullBitmap.left(fullBitmap.size() / 2) << "ends before";
    QByteArray hugeBitmap = bitmapBytes({40, 24, 0, false, {4, 4}, {}});
    qToLittleEndian<qint32>(60000, hugeBitmap.data() + 18);
    qToLittleEndian<qint32>(60000, hugeBitmap.data() + 22);
    QTest::newRow("bmp declaring 60000 x 60000") << "huge.bmp" << hugeBitmap << "ends before";
}

void TestPictures::badFile_isRefusedWithReason()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reasonHolds);

    const QString path = m_folder->write(name, bytes);
    const long peakBefore = startPeakMeasure();
    const pictures::Picture picture = pictures::loadPicture(path, QSize(209, 265));
    QVERIFY(!picture.ok());
    QVERIFY(picture.image.isNull());
    QCOMPARE(picture.failure->action, QStringLiteral("The picture could not be shown."));
    QCOMPARE(picture.failure->paths, QStringList{path});
    const QString reason = reasonOf(picture);
    QVERIFY2(reason.contains(reasonHolds), qPrintable(reason));
    QCOMPARE(platform::asSentence(reason), reason);
    QVERIFY2(peakMemoryKilobytes() - peakBefore < 100 * 1024, "took more than 100 MB");
}

void TestPictures::jpegCutInHalf_isDrawnPartlyOrRefused()
{
    // Cut in the middle of the coded pixels, after the start-of-scan marker.
    const QByteArray whole = encoded(quarters({160, 120}), "jpeg");
    const qsizetype scanStart = whole.indexOf("\xff\xda");
    QVERIFY(scanStart > 0);
    const QByteArray cut = whole.left(scanStart + (whole.size() - scanStart) / 2);
    const QString path = m_folder->write(QStringLiteral("cut.jpg"), cut);
    const pictures::Picture picture = pictures::loadPicture(path, QSize(50, 40));
    if (picture.ok()) {
        QCOMPARE(picture.image.size(), QSize(50, 40));
        QVERIFY(near(picture.image.pixel(12, 10), red, 24));
    } else {
        QVERIFY(!reasonOf(picture).isEmpty());
    }
}

void TestPictures::metafile_isRecognisedByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("placeable header") << "drawing.wmf" << emptyMetafile(true);
    QTest::newRow("plain header") << "drawing.wmf" << emptyMetafile(false);
    QTest::newRow("placeable header under another extension")
        << "drawing.jpg" << emptyMetafile(true);
}

// Whatever the renderer makes of the bytes is what the loader gives.
void TestPictures::metafile_isRecognisedByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);

    const QSize box(60, 40);
    const pictures::Picture loaded = pictures::loadPicture(m_folder->write(name, bytes), box);
    const pictures::Picture rendered = pictures::renderMetafile(bytes, box);
    QCOMPARE(loaded.ok(), rendered.ok());
    QCOMPARE(reasonOf(loaded), reasonOf(rendered));
    QCOMPARE(loaded.image, rendered.image);
}

void TestPictures::missingFile_isRefusedWithReason()
{
    const pictures::Picture picture =
        pictures::loadPicture(m_folder->path(QStringLiteral("gone.bmp")), QSize(20, 20));
    QVERIFY(!picture.ok());
    QCOMPARE(picture.failure->action, QStringLiteral("The picture could not be shown."));
    QCOMPARE(picture.failure->paths, QStringList{m_folder->path(QStringLiteral("gone.bmp"))});
    QCOMPARE(platform::asSentence(reasonOf(picture)), reasonOf(picture));
}

// An icon's image header may claim any size; showing it must stay within bounds all the same.
void TestPictures::iconDeclaringHugeImage_staysBounded()
{
    QByteArray icon = iconBytes({filled({16, 16}, red)});
    const quint32 imageAt = qFromLittleEndian<quint32>(icon.constData() + 6 + 12);
    qToLittleEndian<qint32>(60000, icon.data() + imageAt + 4);
    qToLittleEndian<qint32>(2 * 60000, icon.data() + imageAt + 8);
    const QString path = m_folder->write(QStringLiteral("huge.ico"), icon);
    const long peakBefore = startPeakMeasure();
    const pictures::Picture picture = pictures::loadPicture(path, QSize(30, 20));
    QVERIFY(peakMemoryKilobytes() - peakBefore < 100 * 1024);
    if (picture.ok())
        QCOMPARE(picture.image.size(), QSize(30, 20));
    else
        QVERIFY(!reasonOf(picture).isEmpty());
}

void TestPictures::hugeMetafile_isRefusedUnread()
{
    const QString path = m_folder->write(QStringLiteral("huge.wmf"), emptyMetafile(true));
    QFile file(path);
    QVERIFY(file.resize(qint64(64) * 1024 * 1024)); // sparse: no test writes 64 MB
    const long peakBefore = startPeakMeasure();
    const pictures::Picture picture = pictures::loadPicture(path, QSize(20, 20));
    QVERIFY(!picture.ok());
    QVERIFY2(reasonOf(picture).contains(QStringLiteral("too large")),
             qPrintable(reasonOf(picture)));
    QVERIFY(peakMemoryKilobytes() - peakBefore < 32 * 1024);
}

QTEST_GUILESS_MAIN(TestPictures)
#include "test_pictures.moc"
