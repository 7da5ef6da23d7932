// SPDX-License-Identifier: GPL-3.0-or-later
// Icon and cursor files: the entry shown (the largest by its own header, then the deepest), the
// AND masks of entries without alpha, PNG entries within the memory budget, PNG files whatever
// their names, and the refusals of icons none of whose entries can be shown.
#include "hostilepictures.h"
#include "iconwriter.h"
#include "pictures/pictures.h"
#include "picturetesting.h"
#include "pngwriter.h"

#include <QTemporaryDir>
#include <QTest>

using namespace picturetesting;
using iconwriter::Entry;

namespace {

// A bitmap entry of one colour.
Entry bitmap(const QSize& size, int depth, QRgb colour)
{
    Entry entry;
    entry.size = size;
    entry.depth = depth;
    entry.colour = colour;
    return entry;
}

// A PNG entry of one opaque colour.
Entry png(const QSize& size, QRgb colour)
{
    Entry entry = bitmap(size, 32, colour);
    entry.png = pngwriter::rgba(size, [size, colour](int, uchar* row) {
        for (int x = 0; x < size.width(); ++x) {
            row[4 * x] = uchar(qRed(colour));
            row[4 * x + 1] = uchar(qGreen(colour));
            row[4 * x + 2] = uchar(qBlue(colour));
            row[4 * x + 3] = 255;
        }
    });
    return entry;
}

// A PNG entry of 16 bits a channel, of one opaque colour.
Entry deepPng(const QSize& size)
{
    Entry entry = bitmap(size, 32, qRgb(200, 100, 50));
    entry.png = pngwriter::rgba(
        size,
        [size](int, uchar* row) {
            for (int x = 0; x < size.width(); ++x)
                for (const auto& [channel, value] :
                     {std::pair{0, 200}, {1, 100}, {2, 50}, {3, 255}}) {
                    row[8 * x + 2 * channel] = uchar(value);
                    row[8 * x + 2 * channel + 1] = uchar(value);
                }
        },
        16);
    return entry;
}

// The left half of an entry masked out.
bool leftHalf(int x, int)
{
    return x < 8;
}

// A pixel's colour, all transparent ones alike.
QString shownColour(QRgb pixel)
{
    return colourText(qAlpha(pixel) == 0 ? qRgba(0, 0, 0, 0) : pixel);
}

} // namespace

Q_DECLARE_METATYPE(Entry)

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void bestEntry_isShown_data();
    void bestEntry_isShown();
    void mask_makesItsPixelsTransparent_data();
    void mask_makesItsPixelsTransparent();
    void pngFile_isShownWhateverItsName_data();
    void pngFile_isShownWhateverItsName();
    void entryOverTheBudget_isRefusedBeforeDecoding_data();
    void entryOverTheBudget_isRefusedBeforeDecoding();
    void noEntryShown_isRefusedNamingWhy_data();
    void noEntryShown_isRefusedNamingWhy();

private:
    std::unique_ptr<FixtureFolder> m_folder;
};

void TestIcons::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    QVERIFY(m_folder->isValid());
}

void TestIcons::bestEntry_isShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("expected");

    const QSize size(48, 48);
    QTest::newRow("4, 8 and 32 bits, the deepest last")
        << iconwriter::file({bitmap(size, 4, red), bitmap(size, 8, green), bitmap(size, 32, blue)})
        << blue;
    QTest::newRow("32, 8 and 4 bits, the deepest first")
        << iconwriter::file({bitmap(size, 32, blue), bitmap(size, 8, green), bitmap(size, 4, red)})
        << blue;
    QTest::newRow("8, 32 and 24 bits")
        << iconwriter::file({bitmap(size, 8, green), bitmap(size, 32, blue), bitmap(size, 24, red)})
        << blue;
    QTest::newRow("1 and 16 bits")
        << iconwriter::file({bitmap(size, 1, red), bitmap(size, 16, green)}) << green;
    QTest::newRow("a larger entry of fewer bits")
        << iconwriter::file({bitmap({32, 32}, 32, blue), bitmap(size, 4, red)}) << red;
    QTest::newRow("a PNG entry counts as 32 bits")
        << iconwriter::file({bitmap(size, 8, red), png(size, green)}) << green;
    QTest::newRow("a PNG entry and a 32-bit one: the first")
        << iconwriter::file({bitmap(size, 32, blue), png(size, green)}) << blue;
    Entry small = bitmap({16, 16}, 32, red);
    small.claimed = {256, 256};
    Entry large = bitmap(size, 32, blue);
    large.claimed = {16, 16};
    QTest::newRow("the sizes of the entries, not of the directory")
        << iconwriter::file({small, large}) << blue;
    QTest::newRow("a cursor") << iconwriter::file({bitmap({32, 32}, 24, yellow)}, 2) << yellow;
}

void TestIcons::bestEntry_isShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, expected);

    const QSize box(60, 40);
    const KeyPixels everywhere{{{2, 2}, expected}, {{30, 20}, expected}, {{57, 37}, expected}};
    const QString fault =
        faultOfShown(m_folder->write(QStringLiteral("a.ico"), bytes), box, everywhere, 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestIcons::mask_makesItsPixelsTransparent_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("maskApplies");

    for (const int depth : {1, 4, 8, 16, 24}) {
        Entry entry = bitmap({16, 16}, depth, red);
        entry.masked = leftHalf;
        QTest::addRow("%d bits", depth) << entry << true;
    }
    Entry withoutAlpha = bitmap({16, 16}, 32, red);
    withoutAlpha.masked = leftHalf;
    withoutAlpha.alphaChannel = false;
    QTest::newRow("32 bits whose alpha is all zero") << withoutAlpha << true;
    // Its alpha says the left half is transparent as well; a mask set everywhere is ignored.
    Entry withAlpha = bitmap({16, 16}, 32, red);
    withAlpha.masked = leftHalf;
    QTest::newRow("32 bits with alpha") << withAlpha << true;
    Entry maskIgnored = bitmap({16, 16}, 32, red);
    maskIgnored.masked = [](int, int) { return false; };
    QTest::newRow("32 bits with alpha, no mask bit") << maskIgnored << false;
}

// Where the mask is set the entry shows what is behind it; elsewhere its colour, opaque.
void TestIcons::mask_makesItsPixelsTransparent()
{
    QFETCH(Entry, entry);
    QFETCH(bool, maskApplies);

    const pictures::Picture picture = pictures::loadPicture(
        m_folder->write(QStringLiteral("m.ico"), iconwriter::file({entry})), entry.size);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb expected = maskApplies && leftHalf(x, y) ? qRgba(0, 0, 0, 0) : red;
            QCOMPARE(shownColour(picture.image.pixel(x, y)), colourText(expected));
        }
}

void TestIcons::pngFile_isShownWhateverItsName_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("named as an icon") << QStringLiteral("favicon.ico");
    QTest::newRow("named as a JPEG") << QStringLiteral("photo.jpg");
    QTest::newRow("named as a PNG") << QStringLiteral("picture.png");
}

void TestIcons::pngFile_isShownWhateverItsName()
{
    QFETCH(QString, name);

    const QSize box(209, 265);
    const QString fault = faultOfShown(m_folder->write(name, encoded(quarters({64, 32}), "png")),
                                       box, quarterCentres(box), 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestIcons::entryOverTheBudget_isRefusedBeforeDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal"); // empty: shown
    QTest::addColumn<QRgb>("expected");

    QTest::newRow("a PNG of 4000 x 4000 under a directory of 256 x 256")
        << hostile::hugePngIcon() << QString() << qRgb(220, 200, 90);
    Entry huge = png({5000, 5000}, red);
    huge.claimed = {256, 256};
    QTest::newRow("a PNG of 5000 x 5000 alone")
        << iconwriter::file({huge})
        << QStringLiteral("The picture is too large to show: 5000 × 5000 pixels.") << QRgb(0);
    QTest::newRow("a PNG of 5000 x 5000 beside a 32 x 32 entry")
        << iconwriter::file({huge, bitmap({32, 32}, 32, blue)}) << QString() << blue;
    // Decoded at 8 bytes a pixel: 62.7 MB, and 72 MB.
    QTest::newRow("a 16-bit PNG of 2800 x 2800")
        << iconwriter::file({deepPng({2800, 2800})}) << QString() << qRgb(200, 100, 50);
    QTest::newRow("a 16-bit PNG of 3000 x 3000")
        << iconwriter::file({deepPng({3000, 3000})})
        << QStringLiteral("The picture is too large to show: 3000 × 3000 pixels.") << QRgb(0);
}

// An entry's real size is checked before it is decoded: the largest that fits the budget is
// shown, within the memory that the largest image may take.
void TestIcons::entryOverTheBudget_isRefusedBeforeDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    QFETCH(QRgb, expected);

    const QString path = m_folder->write(QStringLiteral("huge.ico"), bytes);
    bytes.clear();
    const long peakBefore = startPeakMeasure();
    const pictures::Picture picture = pictures::loadPicture(path, {30, 20});
    QVERIFY2(peakMemoryKilobytes() - peakBefore < 100 * 1024, "took more than 100 MB");
    if (!refusal.isEmpty()) {
        QCOMPARE(reasonOf(picture), refusal);
        return;
    }
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    QCOMPARE(picture.image.size(), QSize(30, 20));
    QCOMPARE(colourText(picture.image.pixel(3, 3)), colourText(expected));
}

void TestIcons::noEntryShown_isRefusedNamingWhy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QString allDamaged = QStringLiteral("This icon's entries are all damaged.");
    const QString cutShort = QStringLiteral("The file ends before the picture does.");
    QByteArray insideDirectory = iconwriter::file({bitmap({16, 16}, 8, red)});
    qToLittleEndian<quint32>(6, insideDirectory.data() + 6 + 12);
    QTest::newRow("an entry inside the directory") << insideDirectory << allDamaged;
    QByteArray badHeader = iconwriter::file({bitmap({16, 16}, 8, red), bitmap({8, 8}, 8, red)});
    for (const int at : {6 + 16 * 2, 6 + 16 * 2 + 40 + 1024 + 256 + 64})
        qToLittleEndian<quint32>(7, badHeader.data() + at); // no header is 7 bytes long
    QTest::newRow("headers of no known length") << badHeader << allDamaged;
    QByteArray twoBits = iconwriter::file({bitmap({16, 16}, 8, red)});
    qToLittleEndian<quint16>(2, twoBits.data() + 6 + 16 + 14);
    QTest::newRow("an entry of 2 bits a pixel") << twoBits << allDamaged;
    const QByteArray whole = iconwriter::file({bitmap({16, 16}, 24, red)});
    QTest::newRow("cut inside its pixels") << whole.left(whole.size() - 40) << cutShort;
    QTest::newRow("cut inside its directory") << whole.left(12) << cutShort;
    QByteArray past = whole;
    qToLittleEndian<quint32>(quint32(whole.size() + 100), past.data() + 6 + 12);
    QTest::newRow("an entry past the end") << past << cutShort;
}

void TestIcons::noEntryShown_isRefusedNamingWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const pictures::Picture picture =
        pictures::loadPicture(m_folder->write(QStringLiteral("bad.ico"), bytes), {20, 20});
    QVERIFY(!picture.ok());
    QCOMPARE(reasonOf(picture), reason);
}

QTEST_GUILESS_MAIN(TestIcons)
#include "test_icons.moc"
