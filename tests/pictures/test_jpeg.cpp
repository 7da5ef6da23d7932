// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG files beyond the plain ones: photographs turned upright by their Exif orientation (and
// Exif data that can't be trusted), large progressive photographs, and the refusals of files
// not shown, in our own words.
#include "jpegwriter.h"
#include "pictures/exif.h"
#include "pictures/pictures.h"
#include "picturetesting.h"

#include <QTemporaryDir>
#include <QTest>

using namespace picturetesting;
using pictures::Orientation;

namespace {

// Where the pixel seen at x, y of a picture of size `seen` is stored under the orientation: the
// tag's definitions, written out pixel by pixel.
QPoint storedAt(int orientation, const QSize& seen, int x, int y)
{
    const int right = seen.width() - 1 - x;
    const int bottom = seen.height() - 1 - y;
    switch (orientation) {
    case 2:
        return {right, y};
    case 3:
        return {right, bottom};
    case 4:
        return {x, bottom};
    case 5:
        return {y, x};
    case 6:
        return {y, right};
    case 7:
        return {bottom, right};
    case 8:
        return {bottom, x};
    default:
        return {x, y};
    }
}

// The stored pixels of a photograph that is seen as quarters() of `seen` once turned.
QImage storedQuarters(int orientation, const QSize& seen)
{
    const QImage upright = quarters(seen);
    QImage stored(orientation >= 5 ? seen.transposed() : seen, QImage::Format_RGB32);
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            stored.setPixel(storedAt(orientation, seen, x, y), upright.pixel(x, y));
    return stored;
}

QByteArray orientedJpeg(int orientation, const QSize& seen, bool bigEndian)
{
    return jpegwriter::ofImage(storedQuarters(orientation, seen),
                               {.subsampled = false,
                                .quality = 95,
                                .exif = jpegwriter::exifSegment(orientation, bigEndian)});
}

// The bytes of an Exif segment's TIFF structure after its signature, little-endian, with the
// fields given.
QByteArray exifWith(const QByteArray& tiff)
{
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray littleEndian(const QList<QPair<quint32, int>>& fields)
{
    QByteArray bytes;
    for (const auto& [value, size] : fields) {
        char field[4];
        qToLittleEndian<quint32>(value, field);
        bytes.append(field, size);
    }
    return bytes;
}

// A directory of one entry: tag, type, count, value.
QByteArray oneEntry(quint16 tag, quint16 type, quint32 count, quint32 value)
{
    return QByteArray("II*\0", 4) +
           littleEndian({{8, 4}, {1, 2}, {tag, 2}, {type, 2}, {count, 4}, {value, 4}, {0, 4}});
}

} // namespace

class TestJpeg : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void orientation_showsThePhotographUpright_data();
    void orientation_showsThePhotographUpright();
    void untrustworthyExif_leavesThePixelsAsStored_data();
    void untrustworthyExif_leavesThePixelsAsStored();
    void hostileExifInAFile_isIgnored();
    void largeProgressivePhotograph_isShown();
    void fileNotShown_isRefusedInOurWords_data();
    void fileNotShown_isRefusedInOurWords();

private:
    std::unique_ptr<FixtureFolder> m_folder;
};

void TestJpeg::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    QVERIFY(m_folder->isValid());
}

void TestJpeg::orientation_showsThePhotographUpright_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");

    const QSize seen(64, 48);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        QTest::addRow("orientation %d", orientation)
            << orientedJpeg(orientation, seen, false) << QSize(80, 60);
        QTest::addRow("orientation %d, big-endian Exif", orientation)
            << orientedJpeg(orientation, seen, true) << QSize(80, 60);
    }
    // Decoded at an eighth of the box turned as the pixels are stored.
    QTest::newRow("orientation 6, a large photograph in a small box")
        << orientedJpeg(6, {2400, 1600}, false) << QSize(60, 40);
    QTest::newRow("orientation 8, a box of other proportions")
        << orientedJpeg(8, {160, 120}, false) << QSize(209, 265);
}

// Each of the eight orientations shows the picture as it was seen, stretched to the box.
void TestJpeg::orientation_showsThePhotographUpright()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);

    const QString fault = faultOfShown(m_folder->write(QStringLiteral("photo.jpg"), bytes), box,
                                       quarterCentres(box), 24);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestJpeg::untrustworthyExif_leavesThePixelsAsStored_data()
{
    QTest::addColumn<QByteArray>("segment");
    QTest::addColumn<int>("orientation");

    QTest::newRow("the camera's tag") << jpegwriter::exifSegment(6, false) << 6;
    QTest::newRow("other data than Exif") << QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) << 1;
    QTest::newRow("the signature alone") << exifWith({}) << 1;
    QTest::newRow("no byte order") << exifWith(QByteArray("XX*\0\x08\0\0\0", 8)) << 1;
    QTest::newRow("the directory past the end")
        << exifWith(QByteArray("II*\0", 4) + littleEndian({{0xfffffff0, 4}})) << 1;
    QTest::newRow("the directory on the last byte")
        << exifWith(QByteArray("II*\0", 4) + littleEndian({{8, 4}, {1, 1}})) << 1;
    QTest::newRow("65535 entries, none there")
        << exifWith(QByteArray("II*\0", 4) + littleEndian({{8, 4}, {0xffff, 2}})) << 1;
    QTest::newRow("an entry cut short") << exifWith(oneEntry(0x0112, 3, 1, 6).left(8 + 2 + 6)) << 1;
    QTest::newRow("the value 0") << exifWith(oneEntry(0x0112, 3, 1, 0)) << 1;
    QTest::newRow("the value 9") << exifWith(oneEntry(0x0112, 3, 1, 9)) << 1;
    QTest::newRow("the value as a long") << exifWith(oneEntry(0x0112, 4, 1, 6)) << 1;
    QTest::newRow("two values") << exifWith(oneEntry(0x0112, 3, 2, 6)) << 1;
    QTest::newRow("another tag") << exifWith(oneEntry(0x0110, 3, 1, 6)) << 1;
    QTest::newRow("one entry of a directory claiming more")
        << exifWith(QByteArray("II*\0", 4) +
                    littleEndian({{8, 4}, {500, 2}, {0x0112, 2}, {3, 2}, {1, 4}, {8, 4}}))
        << 8;
}

// Only the orientation tag of the first directory is read, and only from bytes that are there.
void TestJpeg::untrustworthyExif_leavesThePixelsAsStored()
{
    QFETCH(QByteArray, segment);
    QFETCH(int, orientation);

    QCOMPARE(int(pictures::exifOrientation(segment)), orientation);
}

// A file whose Exif data points far past its end shows its pixels as stored.
void TestJpeg::hostileExifInAFile_isIgnored()
{
    const QByteArray exif =
        exifWith(QByteArray("MM\0*", 4) + QByteArray("\xff\xff\xff\x00", 4) + QByteArray(40, 'x'));
    const QByteArray bytes =
        jpegwriter::ofImage(quarters({64, 48}), {.subsampled = false, .exif = exif});
    const QSize box(64, 48);
    const QString fault = faultOfShown(m_folder->write(QStringLiteral("photo.jpg"), bytes), box,
                                       quarterCentres(box), 24);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// A progressive photograph of 7000 x 5000 pixels whose colours are not subsampled needs 210 MB
// of coefficients: shown, within the machine's memory.
void TestJpeg::largeProgressivePhotograph_isShown()
{
    const QSize size(7000, 5000);
    const QByteArray bytes = jpegwriter::rgb(size,
                                             [size](int y, JSAMPLE* row) {
                                                 for (int x = 0; x < size.width(); ++x) {
                                                     const QRgb colour =
                                                         quarterColours[quarterIndex(size, x, y)];
                                                     row[3 * x] = JSAMPLE(qRed(colour));
                                                     row[3 * x + 1] = JSAMPLE(qGreen(colour));
                                                     row[3 * x + 2] = JSAMPLE(qBlue(colour));
                                                 }
                                             },
                                             {.progressive = true, .subsampled = false});
    const QSize box(209, 265);
    const QString fault = faultOfShown(m_folder->write(QStringLiteral("large.jpg"), bytes), box,
                                       quarterCentres(box), 24);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestJpeg::fileNotShown_isRefusedInOurWords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray plain = jpegwriter::ofImage(quarters({32, 32}));
    const qsizetype frame = plain.indexOf("\xff\xc0");
    QVERIFY(frame > 0);
    QByteArray twelveBits = plain;
    twelveBits[frame + 4] = 12;
    QTest::newRow("12 bits a sample")
        << twelveBits << QStringLiteral("This is a 12-bit JPEG picture, which is not shown.");
    QByteArray lossless = plain;
    lossless[frame + 1] = char(0xc3);
    QTest::newRow("lossless coding")
        << lossless
        << QStringLiteral("The JPEG picture is coded in a way that is not shown (lossless or "
                          "hierarchical).");
    QByteArray badLength = plain;
    badLength[frame + 2] = 0;
    badLength[frame + 3] = 3;
    QTest::newRow("a frame header of a wrong length")
        << badLength << QStringLiteral("The JPEG picture is damaged.");
    QTest::newRow("no picture at all") << QByteArray("\xff\xd8\xff\xd9", 4)
                                       << QStringLiteral("The file ends before the picture does.");
    QTest::newRow("cut before its frame")
        << plain.left(frame) << QStringLiteral("The file ends before the picture does.");
}

void TestJpeg::fileNotShown_isRefusedInOurWords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const pictures::Picture picture =
        pictures::loadPicture(m_folder->write(QStringLiteral("bad.jpg"), bytes), {20, 20});
    QVERIFY(!picture.ok());
    QCOMPARE(reasonOf(picture), reason);
}

QTEST_GUILESS_MAIN(TestJpeg)
#include "test_jpeg.moc"
