// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files of the kinds beyond plain rows: run-length coded pixels (8-bit, 4-bit and OS/2's
// 24-bit), OS/2 headers of every length, short palettes, and the refusals of the kinds not
// shown, each naming its cause.
#include "bitmapwriter.h"
#include "pictures/pictures.h"
#include "picturetesting.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace picturetesting;
using bitmapwriter::RunLengthCodes;

namespace {

// The colours of the coded pictures: index 0 is a grey that no test expects, so that a pixel
// the file skips can't pass for one drawn with it.
const QList<QRgb> palette{qRgb(9, 9, 9), red, green, blue, yellow};
constexpr QRgb skipped = 0; // transparent

enum class Kind
{
    RunLength8,
    RunLength4,
    RunLength24
};

// Codes runs of palette indexes for one kind: its runs, and its pixels one by one.
class Coder
{
public:
    explicit Coder(Kind kind) : m_kind(kind) {}

    // count pixels of the index, or of the two in turn where the kind holds two (4 bits).
    Coder& run(int count, int index, int second = -1)
    {
        if (m_kind == Kind::RunLength24)
            m_codes.run24(count, palette[index]);
        else if (m_kind == Kind::RunLength4)
            m_codes.run(count, index << 4 | (second < 0 ? index : second));
        else
            m_codes.run(count, index);
        return *this;
    }

    Coder& absolute(const QList<int>& indexes)
    {
        QByteArray packed;
        for (qsizetype at = 0; at < indexes.size(); ++at) {
            const int index = indexes[at];
            if (m_kind == Kind::RunLength24)
                packed.append(char(qBlue(palette[index])))
                    .append(char(qGreen(palette[index])))
                    .append(char(qRed(palette[index])));
            else if (m_kind == Kind::RunLength8)
                packed.append(char(index));
            else if (at % 2 == 0)
                packed.append(char(index << 4));
            else
                packed.back() = char(packed.back() | index);
        }
        m_codes.absolute(int(indexes.size()), packed);
        return *this;
    }

    Coder& endOfLine()
    {
        m_codes.endOfLine();
        return *this;
    }
    Coder& endOfPicture()
    {
        m_codes.endOfPicture();
        return *this;
    }
    Coder& move(int right, int down)
    {
        m_codes.move(right, down);
        return *this;
    }

    QByteArray file(const QSize& size, int headerSize = 40) const
    {
        const bool os2 = m_kind == Kind::RunLength24;
        bitmapwriter::Header header{
            .headerSize = os2 ? 64 : headerSize,
            .width = size.width(),
            .height = size.height(),
            .depth = m_kind == Kind::RunLength8   ? 8
                     : m_kind == Kind::RunLength4 ? 4
                                                  : 24,
            .compression = m_kind == Kind::RunLength8   ? bitmapwriter::runLength8
                           : m_kind == Kind::RunLength4 ? bitmapwriter::runLength4
                                                        : bitmapwriter::os2RunLength24};
        if (!os2)
            header.palette = palette;
        return bitmapwriter::file(header, m_codes.bytes());
    }

private:
    Kind m_kind;
    RunLengthCodes m_codes;
};

// A 9 x 5 picture coded with every kind of code: runs, pixels one by one (an odd count, so
// padded), a move along a row, a run past the row's end, a move down into the next row, and
// an end of the picture before its last row is full. Rows from the bottom, as BMP files hold
// them.
QByteArray everyCode(Kind kind)
{
    return Coder(kind)
        .run(3, 1)
        .absolute({2, 3, 4, 2, 3})
        .run(1, 1)
        .endOfLine()
        .run(2, 2)
        .move(3, 0)
        .run(4, 3)
        .endOfLine()
        .run(11, 4, 3)
        .endOfLine()
        .run(3, 1)
        .move(2, 1)
        .run(2, 2)
        .endOfPicture()
        .file({9, 5});
}

// What everyCode() shows, top row first: each letter a palette index ('.' skipped).
QImage everyCodeShown(Kind kind)
{
    const QStringList rows{
        QStringLiteral(".....22.."),
        QStringLiteral("111......"),
        kind == Kind::RunLength4 ? QStringLiteral("434343434") : QStringLiteral("444444444"),
        QStringLiteral("22...3333"),
        QStringLiteral("111234231"),
    };
    QImage image(9, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            const QChar letter = rows[y][x];
            image.setPixel(x, y, letter == u'.' ? skipped : palette[letter.digitValue()]);
        }
    return image;
}

// Where the two pictures differ, or empty.
QString differences(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("%1 x %2 pixels").arg(actual.width()).arg(actual.height());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("at %1, %2: %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(colourText(actual.pixel(x, y)), colourText(expected.pixel(x, y)));
    return {};
}

// A plain 8-bit picture of 5 x 3 whose pixel x, y has the index x + y (of seven colours).
struct PlainIndexes
{
    static constexpr QSize size{5, 3};
    static int indexAt(int x, int y) { return x + y; }

    // Its rows, bottom first, each padded to 32 bits.
    static QByteArray rows()
    {
        QByteArray pixels;
        for (int fileRow = 0; fileRow < size.height(); ++fileRow) {
            QByteArray row(8, '\0');
            for (int x = 0; x < size.width(); ++x)
                row[x] = char(indexAt(x, size.height() - 1 - fileRow));
            pixels.append(row);
        }
        return pixels;
    }
};

QList<QRgb> tableColours()
{
    return {red, green, blue, yellow, qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(128, 64, 32)};
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestBitmaps : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void runLength_givesEveryCodesPixels_data();
    void runLength_givesEveryCodesPixels();
    void runLength_givesTheSamePixelsWhateverTheHeapHeld();
    void runLength_isSampledForTheBox_data();
    void runLength_isSampledForTheBox();
    void largeBox_keepsTheSampleWithinTheLargestImage();
    void os2Header_ofAnyLength_givesItsPixels_data();
    void os2Header_ofAnyLength_givesItsPixels();
    void shortPalette_leavesTheOtherIndexesBlack_data();
    void shortPalette_leavesTheOtherIndexesBlack();
    void kindNotShown_isRefusedNamingIt_data();
    void kindNotShown_isRefusedNamingIt();

private:
    std::unique_ptr<FixtureFolder> m_folder;
};

void TestBitmaps::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    QVERIFY(m_folder->isValid());
}

void TestBitmaps::runLength_givesEveryCodesPixels_data()
{
    QTest::addColumn<Kind>("kind");

    QTest::newRow("8 bits") << Kind::RunLength8;
    QTest::newRow("4 bits") << Kind::RunLength4;
    QTest::newRow("24 bits, OS/2") << Kind::RunLength24;
}

// Every pixel as the codes give it, and those they skip transparent, never memory's leftovers.
void TestBitmaps::runLength_givesEveryCodesPixels()
{
    QFETCH(Kind, kind);

    const pictures::Picture picture = pictures::loadPicture(
        m_folder->write(QStringLiteral("codes.bmp"), everyCode(kind)), {9, 5});
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    const QString differ = differences(picture.image, everyCodeShown(kind));
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
}

// The pixels the file skips are the same whatever the memory they are made in held before: the
// test above runs again in processes whose allocations come filled with other bytes.
void TestBitmaps::runLength_givesTheSamePixelsWhateverTheHeapHeld()
{
    for (const char* perturb : {"85", "170"}) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MALLOC_PERTURB_"), QString::fromLatin1(perturb));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("runLength_givesEveryCodesPixels")});
        QVERIFY(child.waitForFinished(60'000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(QStringLiteral("MALLOC_PERTURB_=%1: %2")
                                .arg(QString::fromLatin1(perturb),
                                     QString::fromLocal8Bit(child.readAllStandardOutput()))));
    }
}

void TestBitmaps::runLength_isSampledForTheBox_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("box");

    QTest::newRow("8 bits, shrunk") << Kind::RunLength8 << QSize(3000, 2000) << QSize(60, 40);
    QTest::newRow("4 bits, shrunk") << Kind::RunLength4 << QSize(1001, 999) << QSize(209, 265);
    QTest::newRow("24 bits, shrunk") << Kind::RunLength24 << QSize(800, 600) << QSize(209, 265);
    QTest::newRow("8 bits, enlarged") << Kind::RunLength8 << QSize(6, 4) << QSize(209, 265);
}

// A picture of quarters coded in runs of at most 255 pixels shows its quarters in any box.
void TestBitmaps::runLength_isSampledForTheBox()
{
    QFETCH(Kind, kind);
    QFETCH(QSize, size);
    QFETCH(QSize, box);

    Coder coder(kind);
    for (int fileRow = 0; fileRow < size.height(); ++fileRow) {
        const int y = size.height() - 1 - fileRow;
        for (int x = 0; x < size.width();) {
            const int half = size.width() / 2;
            const int count = qMin(255, (x < half ? half : size.width()) - x);
            coder.run(count, 1 + quarterIndex(size, x, y));
            x += count;
        }
        coder.endOfLine();
    }
    const QByteArray bytes = coder.endOfPicture().file(size);
    const QString fault =
        faultOfShown(m_folder->write(QStringLiteral("q.bmp"), bytes), box, quarterCentres(box), 0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// A run-length BMP claiming 8000 x 8000 pixels, its first row drawn, in a box twice which would
// pass the largest image: the picture kept for it is the box's size, not twice it.
void TestBitmaps::largeBox_keepsTheSampleWithinTheLargestImage()
{
    const QSize box(3000, 3000);
    const QString path =
        m_folder->write(QStringLiteral("large.bmp"),
                        Coder(Kind::RunLength8).run(255, 1).endOfPicture().file({8000, 8000}));
    const long peakBefore = startPeakMeasure();
    const pictures::Picture picture = pictures::loadPicture(path, box);
    const long peak = peakMemoryKilobytes() - peakBefore;
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    QCOMPARE(picture.image.size(), box);
    QVERIFY2(peak < 100 * 1024, qPrintable(QStringLiteral("took %1 MB").arg(peak / 1024)));
}

void TestBitmaps::os2Header_ofAnyLength_givesItsPixels_data()
{
    QTest::addColumn<int>("headerSize");

    for (const int size : {12, 16, 20, 24, 36, 40, 42, 48, 60, 64})
        QTest::addRow("%d-byte header", size) << size;
}

// OS/2 2's header may end after any of its fields, those left out counting as zero; all give
// the pixels of the Windows header, as does OS/2 1's (whose table has 3-byte entries).
void TestBitmaps::os2Header_ofAnyLength_givesItsPixels()
{
    QFETCH(int, headerSize);

    const bitmapwriter::Header header{.headerSize = headerSize,
                                      .width = PlainIndexes::size.width(),
                                      .height = PlainIndexes::size.height(),
                                      .depth = 8,
                                      .palette = tableColours()};
    const QString path = m_folder->write(QStringLiteral("os2.bmp"),
                                         bitmapwriter::file(header, PlainIndexes::rows()));
    const pictures::Picture picture = pictures::loadPicture(path, PlainIndexes::size);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    for (int y = 0; y < PlainIndexes::size.height(); ++y)
        for (int x = 0; x < PlainIndexes::size.width(); ++x)
            QCOMPARE(colourText(picture.image.pixel(x, y)),
                     colourText(tableColours()[PlainIndexes::indexAt(x, y)]));
}

void TestBitmaps::shortPalette_leavesTheOtherIndexesBlack_data()
{
    QTest::addColumn<int>("headerSize");
    QTest::addColumn<int>("coloursGiven");
    QTest::addColumn<quint32>("coloursUsed");

    QTest::newRow("Windows header, the table ends where the pixels start") << 40 << 3 << 0u;
    QTest::newRow("Windows header, fewer colours than it counts") << 40 << 3 << 6u;
    QTest::newRow("OS/2 1 header") << 12 << 3 << 0u;
    QTest::newRow("OS/2 2 header of 16 bytes") << 16 << 3 << 0u;
    QTest::newRow("no colours at all") << 40 << 0 << 0u;
}

// A table shorter than the depth indexes (the pixels start where it ends) colours the indexes
// it holds; the others are black.
void TestBitmaps::shortPalette_leavesTheOtherIndexesBlack()
{
    QFETCH(int, headerSize);
    QFETCH(int, coloursGiven);
    QFETCH(quint32, coloursUsed);

    const bitmapwriter::Header header{.headerSize = headerSize,
                                      .width = PlainIndexes::size.width(),
                                      .height = PlainIndexes::size.height(),
                                      .depth = 8,
                                      .coloursUsed = coloursUsed,
                                      .palette = tableColours().first(coloursGiven)};
    const QString path = m_folder->write(QStringLiteral("short.bmp"),
                                         bitmapwriter::file(header, PlainIndexes::rows()));
    const pictures::Picture picture = pictures::loadPicture(path, PlainIndexes::size);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    for (int y = 0; y < PlainIndexes::size.height(); ++y)
        for (int x = 0; x < PlainIndexes::size.width(); ++x) {
            const int index = PlainIndexes::indexAt(x, y);
            const QRgb expected = index < coloursGiven ? tableColours()[index] : qRgb(0, 0, 0);
            QCOMPARE(colourText(picture.image.pixel(x, y)), colourText(expected));
        }
}

void TestBitmaps::kindNotShown_isRefusedNamingIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const auto headed = [](int headerSize, int depth, quint32 compression) {
        return bitmapwriter::file({.headerSize = headerSize,
                                   .width = 4,
                                   .height = 4,
                                   .depth = depth,
                                   .compression = compression},
                                  QByteArray(64, '\x11'));
    };
    const QString cutShort = QStringLiteral("The file ends before the picture does.");
    const QString damaged = QStringLiteral(
        "The BMP file is damaged: its headers give sizes that don't fit in the file.");
    QTest::newRow("2 bits a pixel")
        << headed(40, 2, 0) << QStringLiteral("This is a 2-bit BMP, which is not shown.");
    QTest::newRow("64 bits a pixel")
        << headed(40, 64, 0) << QStringLiteral("This is a 64-bit BMP, which is not shown.");
    QTest::newRow("a PNG picture inside")
        << headed(40, 0, bitmapwriter::embeddedPng)
        << QStringLiteral("The BMP holds a PNG picture, which is not shown.");
    QTest::newRow("a JPEG picture inside")
        << headed(40, 0, bitmapwriter::embeddedJpeg)
        << QStringLiteral("The BMP holds a JPEG picture, which is not shown.");
    QTest::newRow("OS/2's Huffman coding")
        << headed(64, 1, 3)
        << QStringLiteral("The BMP is compressed with OS/2's Huffman coding, which is not shown.");
    QTest::newRow("an unknown compression")
        << headed(40, 8, 9)
        << QStringLiteral("The BMP is compressed by a method that is not known here.");

    const QByteArray rows = bitmapwriter::file({.width = 40, .height = 40}, QByteArray(4800, 'x'));
    QTest::newRow("rows cut short") << rows.left(rows.size() - 100) << cutShort;
    const QByteArray runs = Coder(Kind::RunLength8).run(40, 1).endOfLine().run(40, 2).file({40, 4});
    QTest::newRow("runs cut short") << runs.left(runs.size() - 1) << cutShort;
    QTest::newRow("headers cut short") << QByteArray("BM\x10\0\0\0\0\0\0\0", 10) << cutShort;
    QTest::newRow("no pixels after the headers")
        << bitmapwriter::headerBytes({.width = 4, .height = 4}, 0) << cutShort;
    QTest::newRow("a header of no known length (14 bytes)") << headed(14, 8, 0) << damaged;
    QTest::newRow("8-bit runs of 4-bit pixels")
        << headed(40, 4, bitmapwriter::runLength8) << damaged;
    bitmapwriter::Header inside{.width = 4, .height = 4};
    inside.pixelOffset = 30;
    QTest::newRow("pixels inside the header")
        << bitmapwriter::file(inside, QByteArray(64, 'x')) << damaged;
}

// Each kind not shown, and each damage, is named in a sentence of its own; no reader's own
// words pass through.
void TestBitmaps::kindNotShown_isRefusedNamingIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const QString path = m_folder->write(QStringLiteral("kind.bmp"), bytes);
    const pictures::Picture picture = pictures::loadPicture(path, {20, 20});
    QVERIFY(!picture.ok());
    QCOMPARE(picture.failure->action, QStringLiteral("The picture could not be shown."));
    QCOMPARE(reasonOf(picture), reason);
}

QTEST_GUILESS_MAIN(TestBitmaps)
#include "test_bitmaps.moc"
