// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of tests/pictures/hostilepictures.h, made to cost a reader as much as they can:
// each is refused with a reason, or drawn, within the memory the program may take and reading
// no more of the file than the box needs.
#include "bitmapwriter.h"
#include "gifwriter.h"
#include "hostilepictures.h"
#include "pictures/pictures.h"
#include "pictures/runlength.h"
#include "picturetesting.h"
#include "platform/failure.h"

#include <functional>
#include <limits>
#include <QTest>

using namespace picturetesting;

namespace {

// Writes a sparse fixture at the path given.
using SparseWriter = std::function<bool(const QString&)>;

// A run-length BMP claiming the size given whose codes draw 8 rows of 8 pixels, then end.
QByteArray eightRowsOfRuns(const QSize& declared)
{
    bitmapwriter::RunLengthCodes codes;
    for (int row = 0; row < 8; ++row)
        codes.run(4, 1).run(4, 2).endOfLine();
    codes.endOfPicture();
    bitmapwriter::Header header{.width = declared.width(),
                                .height = declared.height(),
                                .depth = 8,
                                .compression = bitmapwriter::runLength8};
    header.palette = {std::begin(quarterColours), std::end(quarterColours)};
    return bitmapwriter::file(header, codes.bytes());
}

} // namespace

Q_DECLARE_METATYPE(SparseWriter)

class TestHostilePictures : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void hostilePicture_isRefusedOrDrawnWithinBounds_data();
    void hostilePicture_isRefusedOrDrawnWithinBounds();

private:
    std::unique_ptr<FixtureFolder> m_folder;
};

void TestHostilePictures::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    QVERIFY(m_folder->isValid());
}

void TestHostilePictures::hostilePicture_isRefusedOrDrawnWithinBounds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SparseWriter>("sparse");  // writes a sparse file instead of the bytes
    QTest::addColumn<QString>("refusalHolds"); // empty: drawn
    QTest::addColumn<qint64>("largestRead");   // the bytes the reading may take from the file

    const qint64 any = std::numeric_limits<qint64>::max();
    const SparseWriter none;
    QTest::newRow("metafile, clip region of 27,000 holes")
        << "holes.wmf" << hostile::clipRegionMetafile() << none << QString() << any;
    QTest::newRow("metafile, 500 polygons of 16,000 points")
        << "points.wmf" << hostile::manyPointsMetafile() << none << QString() << any;
    QTest::newRow("progressive JPEG of 16384 x 16384, a scan 10,000 times")
        << "scans.jpg" << hostile::repeatedScanJpeg() << none << QStringLiteral("more scans")
        << any;
    QTest::newRow("progressive JPEG of 2048 x 2048, a scan 1,100 times")
        << "scans.jpg" << hostile::claimingJpeg({2048, 2048}, 1100, true) << none
        << QStringLiteral("more scans") << any;
    QTest::newRow("progressive JPEG of 1.4 KB claiming 32768 x 32768")
        << "claim.jpg" << hostile::hugeClaimJpeg() << none << QStringLiteral("more scans") << any;
    QTest::newRow("progressive JPEG of 2 KB claiming 16384 x 16384 in 2 scans")
        << "claim.jpg" << hostile::claimingJpeg({16384, 16384}, 2, true, 1000) << none
        << QStringLiteral("ends before") << any;
    QTest::newRow("progressive JPEG claiming 32768 x 32768 in one scan of 3.2 MB")
        << "claim.jpg" << hostile::hugeMemoryJpeg() << none << QStringLiteral("more memory") << any;
    QTest::newRow("baseline JPEG claiming 32768 x 32768")
        << "claim.jpg" << hostile::claimingJpeg({32768, 32768}, 1, false) << none << QString()
        << any;
    QTest::newRow("baseline JPEG claiming 65500 x 65500")
        << "claim.jpg" << hostile::claimingJpeg({65500, 65500}, 1, false) << none
        << QStringLiteral("too large") << any;
    // The box samples 418 pixels of the row: each read with a little around it.
    QTest::newRow("sparse BMP of one 2 GiB row")
        << "row.bmp" << QByteArray() << SparseWriter(hostile::writeSparseOneRowBitmap) << QString()
        << qint64(1024 * 1024);
    const SparseWriter overflowing = [](const QString& path) {
        constexpr int largest = std::numeric_limits<int>::max();
        return hostile::writeSparseBitmap(path, {.width = largest, .height = largest, .depth = 32},
                                          qint64(9) * 1024 * 1024 * 1024);
    };
    QTest::newRow("sparse BMP whose rows times height overflow")
        << "overflow.bmp" << QByteArray() << overflowing << QStringLiteral("ends before")
        << qint64(64 * 1024);
    QTest::newRow("run-length BMP declaring 60000 x 60000, 8 rows drawn")
        << "huge.bmp" << eightRowsOfRuns({60000, 60000}) << none << QString() << any;
    QTest::newRow("run-length BMP claiming 2^31 - 1 pixels each way")
        << "claim.bmp" << hostile::runLengthClaimBitmap() << none << QString() << any;
    // The best entry and the next two are decoded, no more.
    const QByteArray damagedIcon = hostile::damagedPngIcon();
    QTest::newRow("icon of 256 entries, all one damaged PNG of 4000 x 4000")
        << "damaged.ico" << damagedIcon << none << QStringLiteral("The PNG picture is damaged.")
        << qint64(4 * damagedIcon.size());
    // GIFs are sampled as they are decoded, so no size is too large; decoding stops at the
    // budget of work.
    QTest::newRow("GIF of 64 pixels declaring 60000 x 60000")
        << "huge.gif"
        << gifwriter::file(
               {60000, 60000}, [](int) { return red; },
               gifwriter::literalCodes(QByteArray(64, '\1')))
        << none << QString() << any;
    QTest::newRow("GIF whose codes expand to 65535 x 65535 pixels")
        << "slow.gif" << hostile::slowGif() << none << QString() << any;
    QTest::newRow("GIF of 12 million records before its frame")
        << "records.gif" << hostile::recordsGif() << none << QStringLiteral("takes longer to read")
        << any;
    // Reading stops at the budget of coded bytes.
    QTest::newRow("sparse run-length BMP of 300 MB of line ends")
        << "lines.bmp" << QByteArray() << SparseWriter(hostile::writeEndlessRunLengthBitmap)
        << QStringLiteral("more runs of pixels") << pictures::largestRunLengthBytes + 1024 * 1024;
}

// Each file made to cost as much as it can is refused with a reason, or drawn, well within
// the memory the program may take; a sampled BMP reads only the bytes the box needs.
void TestHostilePictures::hostilePicture_isRefusedOrDrawnWithinBounds()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(SparseWriter, sparse);
    QFETCH(QString, refusalHolds);
    QFETCH(qint64, largestRead);

    QString path = m_folder->path(name);
    if (sparse)
        QVERIFY(sparse(path));
    else
        path = m_folder->write(name, bytes);
    bytes.clear();
    const long peakBefore = startPeakMeasure();
    const qint64 readBefore = bytesReadSoFar();
    const pictures::Picture picture = pictures::loadPicture(path, hostile::boxSize);
    const qint64 read = bytesReadSoFar() - readBefore;
    QVERIFY2(peakMemoryKilobytes() - peakBefore < 300 * 1024, "took more than 300 MB");
    if (readBefore >= 0)
        QVERIFY2(read <= largestRead, qPrintable(QStringLiteral("read %1 bytes").arg(read)));
    if (refusalHolds.isEmpty()) {
        QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
        QCOMPARE(picture.image.size(), hostile::boxSize);
    } else {
        QVERIFY(!picture.ok());
        QVERIFY2(reasonOf(picture).contains(refusalHolds), qPrintable(reasonOf(picture)));
        QCOMPARE(platform::asSentence(reasonOf(picture)), reasonOf(picture));
    }
}

QTEST_GUILESS_MAIN(TestHostilePictures)
#include "test_hostilepictures.moc"
