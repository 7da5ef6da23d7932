// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile player's text: where it lands, how it is spaced and decoded, which face draws
// it, and the symbol fonts.
#include "wmftesting.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

using namespace wmftest;

namespace {

int darkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++count;
            }
        }
    }
    return count;
}

// One text run a drawing drew: its text, where its baseline starts on the device, its font.
struct TextRun
{
    QString text;
    QPointF at;
    QFont font;
};

// Records the text runs drawn on it and nothing else, so that text tests see what was drawn
// in which font whatever faces are installed.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(QSize size) : m_engine(this), m_size(size) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<TextRun>& runs() const { return m_runs; }
    // The runs' texts joined, in the order drawn.
    QString text() const
    {
        QString joined;
        for (const TextRun& run : m_runs) {
            joined += run.text;
        }
        return joined;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform) {
                m_transform = state.transform();
            }
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override
        {
        }
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawTextItem(const QPointF& position, const QTextItem& item) override
        {
            m_device->m_runs.append({item.text(), m_transform.map(position), item.font()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder* m_device;
        QTransform m_transform;
    };

    mutable Engine m_engine;
    QSize m_size;
    QList<TextRun> m_runs;
};

QList<TextRun> recordText(const QByteArray& data, QSize size = box, QString* joined = nullptr)
{
    keepAsSeed(data);
    TextRecorder recorder(size);
    QPainter painter(&recorder);
    pictures::drawMetafile(data, painter, QRectF(QPointF(0, 0), size));
    painter.end();
    if (joined != nullptr) {
        *joined = recorder.text();
    }
    return recorder.runs();
}

// A plain 100 x 100 metafile with a transparent background and the font made and selected.
Writer withFont(int charSet = 0, const QByteArray& face = "DejaVu Sans", int width = 0)
{
    Writer writer = boxed();
    writer.record(Writer::SetBackgroundMode, {1}).font(-20, face, 0, 400, charSet, width).select(0);
    return writer;
}

// The width of the inked part of an image.
int inkedWidth(const QImage& image)
{
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right < left ? 0 : right - left + 1;
}

} // namespace

class TestWmfText : public QObject
{
    Q_OBJECT

private slots:
    void textLandsWhereAligned_data();
    void textLandsWhereAligned();
    void spacingPlacesCharacters_data();
    void spacingPlacesCharacters();
    void textDecodedByCharacterSet_data();
    void textDecodedByCharacterSet();
    void textDecodedByItsFace_data();
    void textDecodedByItsFace();
    void faceForCharacterSet_data();
    void faceForCharacterSet();
    void textPlacedByTheFaceAskedFor_data();
    void textPlacedByTheFaceAskedFor();
    void textStretchesWithPicture_data();
    void textStretchesWithPicture();
    void symbolFontsDrawTheirSymbols_data();
    void symbolFontsDrawTheirSymbols();
};

void TestWmfText::textLandsWhereAligned_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QRect>("inked");
    QTest::addColumn<QRect>("blank");

    const auto writer = [] {
        return boxed().record(Writer::SetBackgroundMode, {1}).font(-20, "DejaVu Sans").select(0);
    };
    constexpr int alignRight = 2;
    constexpr int alignCenter = 6;
    constexpr int alignBottom = 8;
    constexpr int updatePosition = 1;
    QTest::newRow("text-out from the top left") << writer().textOut(10, 10, "HHH").bytes()
                                                << QRect(10, 10, 50, 22) << QRect(0, 40, 100, 60);
    QTest::newRow("extended text-out") << writer().extTextOut(10, 60, 0, QRect(), "HHH").bytes()
                                       << QRect(10, 60, 50, 22) << QRect(0, 0, 100, 55);
    QTest::newRow("right aligned")
        << writer().record(Writer::SetTextAlign, {alignRight}).textOut(90, 10, "HHH").bytes()
        << QRect(40, 10, 50, 22) << QRect(91, 0, 9, 100);
    QTest::newRow("centred")
        << writer().record(Writer::SetTextAlign, {alignCenter}).textOut(50, 10, "HHH").bytes()
        << QRect(25, 10, 50, 22) << QRect(0, 0, 15, 100);
    QTest::newRow("bottom aligned")
        << writer().record(Writer::SetTextAlign, {alignBottom}).textOut(10, 90, "HHH").bytes()
        << QRect(10, 68, 50, 22) << QRect(0, 0, 100, 60);
    QTest::newRow("current position moves on")
        << writer()
               .record(Writer::SetTextAlign, {updatePosition})
               .moveTo(5, 10)
               .textOut(0, 80, "HH")
               .textOut(0, 80, "HH")
               .bytes()
        << QRect(30, 10, 30, 22) << QRect(0, 40, 100, 60);
    QTest::newRow("clipped to its box")
        << writer().extTextOut(10, 10, 0x0004, QRect(0, 0, 30, 100), "HHHHHH").bytes()
        << QRect(10, 10, 20, 22) << QRect(31, 0, 69, 100);
    QTest::newRow("escapement turns the text upwards")
        << boxed()
               .record(Writer::SetBackgroundMode, {1})
               .font(-20, "DejaVu Sans", 900)
               .select(0)
               .textOut(50, 90, "HHH")
               .bytes()
        << QRect(50, 40, 25, 50) << QRect(0, 0, 48, 100);
    QTest::newRow("text colour") << writer()
                                        .record(Writer::SetTextColor,
                                                {Writer::lowColor(blue), Writer::highColor(blue)})
                                        .textOut(10, 10, "HHH")
                                        .bytes()
                                 << QRect(10, 10, 50, 22) << QRect(0, 40, 100, 60);
}

void TestWmfText::textLandsWhereAligned()
{
    QFETCH(QByteArray, data);
    QFETCH(QRect, inked);
    QFETCH(QRect, blank);

    const pictures::Picture picture = render(data);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    QVERIFY(darkPixels(picture.image, inked) > 20);
    QCOMPARE(darkPixels(picture.image, blank), 0);
}

void TestWmfText::spacingPlacesCharacters_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    // Each run drawn, in order, and the device x its baseline starts at.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("starts");

    constexpr int updatePosition = 1;
    constexpr int alignRight = 2;
    QTest::newRow("each character where the array puts it")
        << withFont().extTextOut(10, 50, 0, QRect(), "ABC", {30, 20, 10}).bytes() << box
        << QStringList{u"A"_qs, u"B"_qs, u"C"_qs} << QList<int>{10, 40, 60};
    QTest::newRow("spacing mapped like every distance")
        << Writer()
               .windowExtent(200, 100)
               .font(-20, "DejaVu Sans")
               .select(0)
               .extTextOut(20, 50, 0, QRect(), "AB", {40, 40})
               .bytes()
        << box << QStringList{u"A"_qs, u"B"_qs} << QList<int>{10, 30};
    QTest::newRow("right aligned by the sum of the spacing")
        << withFont()
               .record(Writer::SetTextAlign, {alignRight})
               .extTextOut(90, 50, 0, QRect(), "AB", {30, 40})
               .bytes()
        << box << QStringList{u"A"_qs, u"B"_qs} << QList<int>{20, 50};
    QTest::newRow("current position: start there, move by the spacing")
        << withFont()
               .record(Writer::SetTextAlign, {updatePosition})
               .moveTo(10, 50)
               .extTextOut(90, 90, 0, QRect(), "AB", {20, 30})
               .extTextOut(90, 90, 0, QRect(), "C", {5})
               .bytes()
        << box << QStringList{u"A"_qs, u"B"_qs, u"C"_qs} << QList<int>{10, 30, 60};
    QTest::newRow("current position, right aligned: end there, move back")
        << withFont()
               .record(Writer::SetTextAlign, {updatePosition | alignRight})
               .moveTo(90, 50)
               .extTextOut(0, 0, 0, QRect(), "AB", {20, 30})
               .extTextOut(0, 0, 0, QRect(), "C", {10})
               .bytes()
        << box << QStringList{u"A"_qs, u"B"_qs, u"C"_qs} << QList<int>{40, 60, 30};
    QTest::newRow("a double-byte character takes the spacing of both its bytes")
        << withFont(128)
               .extTextOut(10, 50, 0, QRect(),
                           "\x93\xfa\x96\x7b"
                           "A",
                           {20, 5, 30, 0, 10})
               .bytes()
        << box << QStringList{u"日"_qs, u"本"_qs, u"A"_qs} << QList<int>{10, 35, 65};
    QTest::newRow("spacing given as pairs of x and y")
        << withFont().extTextOut(10, 50, 0x2000, QRect(), "AB", {30, 0, 20, 0}).bytes() << box
        << QStringList{u"A"_qs, u"B"_qs} << QList<int>{10, 40};
    QTest::newRow("spacing array cut short is left out")
        << withFont().record(Writer::ExtTextOut, {50, 10, 3, 0, 0x4241, 0x43, 30}).bytes() << box
        << QStringList{u"ABC"_qs} << QList<int>{10};
}

void TestWmfText::spacingPlacesCharacters()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, starts);

    const QList<TextRun> runs = recordText(data, size);
    QStringList drawn;
    QList<int> drawnStarts;
    for (const TextRun& run : runs) {
        drawn << run.text;
        drawnStarts << qRound(run.at.x());
    }
    QCOMPARE(drawn, texts);
    QCOMPARE(drawnStarts, starts);
}

void TestWmfText::textDecodedByCharacterSet_data()
{
    QTest::addColumn<int>("charSet");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("Western") << 0 << QByteArray("caf\xe9 \x80\x93") << u"café €“"_qs;
    QTest::newRow("default set is Western") << 1 << QByteArray("\x80") << u"€"_qs;
    QTest::newRow("Shift-JIS") << 128 << QByteArray("\x93\xfa\x96\x7b\x8c\xea") << u"日本語"_qs;
    QTest::newRow("Shift-JIS with half-width kana and ASCII")
        << 128 << QByteArray("A\xb1\x82\xa0") << u"Aｱあ"_qs;
    QTest::newRow("Hangul") << 129 << QByteArray("\xc7\xd1\xb1\xdb") << u"한글"_qs;
    QTest::newRow("GB2312") << 134 << QByteArray("\xd6\xd0\xce\xc4") << u"中文"_qs;
    QTest::newRow("Big5") << 136 << QByteArray("\xa4\xa4\xa4\xe5") << u"中文"_qs;
    QTest::newRow("Greek") << 161 << QByteArray("\xe1\xe2\xe3 \xd9") << u"αβγ Ω"_qs;
    QTest::newRow("Turkish") << 162 << QByteArray("\xfe\xdd\xf0") << u"şİğ"_qs;
    QTest::newRow("Hebrew") << 177 << QByteArray("\xf9\xec\xe5\xed") << u"שלום"_qs;
    QTest::newRow("Arabic") << 178 << QByteArray("\xc7\xe1") << u"ال"_qs;
    QTest::newRow("Baltic") << 186 << QByteArray("\xe0\xe8") << u"ąč"_qs;
    QTest::newRow("Russian") << 204 << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2") << u"Привет"_qs;
    QTest::newRow("Thai") << 222 << QByteArray("\xa1\xa2") << u"กข"_qs;
    QTest::newRow("Eastern European") << 238 << QByteArray("\x8a\x9e\xf8") << u"Šžř"_qs;
    QTest::newRow("double-byte lead byte at the end") << 134 << QByteArray("A\xd6") << u"A"_qs;
}

void TestWmfText::textDecodedByCharacterSet()
{
    QFETCH(int, charSet);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QString drawn;
    recordText(withFont(charSet).textOut(10, 10, bytes).bytes(), box, &drawn);
    QCOMPARE(drawn, text);
}

void TestWmfText::textDecodedByItsFace_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<int>("charSet");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    constexpr int western = 0;
    constexpr int undeclared = 1;
    const QByteArray songInGbk("\xcb\xce\xcc\xe5");
    QTest::newRow("YaHei without a character set") << QByteArray("Microsoft YaHei UI") << undeclared
                                                   << QByteArray("\xd6\xd0\xce\xc4") << u"中文"_qs;
    QTest::newRow("SimSun named in Chinese without a character set")
        << songInGbk << undeclared << QByteArray("\xd6\xd0") << u"中"_qs;
    QTest::newRow("MS Gothic without a character set")
        << QByteArray("ms gothic") << undeclared << QByteArray("\x93\xfa\x96\x7b") << u"日本"_qs;
    QTest::newRow("MS PGothic named in Japanese without a character set")
        << QByteArray("\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e") << undeclared
        << QByteArray("\x93\xfa") << u"日"_qs;
    QTest::newRow("Gulim without a character set")
        << QByteArray("Gulim") << undeclared << QByteArray("\xc7\xd1\xb1\xdb") << u"한글"_qs;
    QTest::newRow("PMingLiU without a character set")
        << QByteArray("PMingLiU") << undeclared << QByteArray("\xa4\xa4\xa4\xe5") << u"中文"_qs;
    QTest::newRow("Western set, bytes that can't be Western")
        << QByteArray("SimSun") << western << QByteArray("\x81\x40\xd6\xd0") << u"丂中"_qs;
    QTest::newRow("Western set, bytes that can be Western")
        << QByteArray("SimSun") << western << QByteArray("caf\xe9") << u"café"_qs;
    QTest::newRow("a declared set wins over the face")
        << QByteArray("SimSun") << 128 << QByteArray("\x93\xfa") << u"日"_qs;
    QTest::newRow("another face leaves the default set Western")
        << QByteArray("DejaVu Sans") << undeclared << QByteArray("\xd6\xd0") << u"ÖÐ"_qs;
}

void TestWmfText::textDecodedByItsFace()
{
    QFETCH(QByteArray, face);
    QFETCH(int, charSet);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QString drawn;
    recordText(withFont(charSet, face).textOut(10, 10, bytes).bytes(), box, &drawn);
    QCOMPARE(drawn, text);
}

void TestWmfText::faceForCharacterSet_data()
{
    QTest::addColumn<int>("charSet");
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QStringList>("families");

    QTest::newRow("face name in Shift-JIS, a Japanese face after it")
        << 128 << QByteArray("\x82\x6c\x82\x72 \x96\xbe\x92\xa9")
        << QStringList{u"ＭＳ 明朝"_qs, u"Noto Serif CJK JP"_qs};
    QTest::newRow("Chinese sans face")
        << 134 << QByteArray("SimHei") << QStringList{u"SimHei"_qs, u"Noto Sans CJK SC"_qs};
    QTest::newRow("traditional Chinese serif face")
        << 136 << QByteArray("MingLiU") << QStringList{u"MingLiU"_qs, u"Noto Serif CJK TC"_qs};
    QTest::newRow("Korean") << 129 << QByteArray("Gulim")
                            << QStringList{u"Gulim"_qs, u"Noto Sans CJK KR"_qs};
    QTest::newRow("old face for Cyrillic")
        << 204 << QByteArray("Arial Cyr") << QStringList{u"Arial Cyr"_qs, u"Arial"_qs};
    QTest::newRow("Chinese face without a character set")
        << 1 << QByteArray("Microsoft YaHei UI")
        << QStringList{u"Microsoft YaHei UI"_qs, u"Noto Sans CJK SC"_qs};
    QTest::newRow("Chinese face named in Chinese without a character set")
        << 1 << QByteArray("\xcb\xce\xcc\xe5") << QStringList{u"宋体"_qs, u"Noto Serif CJK SC"_qs};
    QTest::newRow("old face for Central Europe")
        << 238 << QByteArray("Times New Roman CE")
        << QStringList{u"Times New Roman CE"_qs, u"Times New Roman"_qs};
}

void TestWmfText::faceForCharacterSet()
{
    QFETCH(int, charSet);
    QFETCH(QByteArray, face);
    QFETCH(QStringList, families);

    const QList<TextRun> runs = recordText(withFont(charSet, face).textOut(10, 10, "A").bytes());
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().font.families(), families);
}

void TestWmfText::textPlacedByTheFaceAskedFor_data()
{
    QTest::addColumn<QByteArray>("data");
    // Where the baseline lands, in device pixels, and the pixel size the text is drawn at.
    QTest::addColumn<double>("baseline");
    QTest::addColumn<int>("pixelSize");

    // MS PGothic's cell is one em, 220 of its 256 units above the baseline; the face that
    // stands in for it reaches higher.
    constexpr double ascent = 80.0 * 220 / 256;
    constexpr double descent = 80.0 * 36 / 256;
    constexpr int alignBottom = 8;
    const auto text = [](int height, const QByteArray& face, int charSet = 0, int align = 0,
                         int y = 10) {
        return boxed()
            .record(Writer::SetBackgroundMode, {1})
            .record(Writer::SetTextAlign, {align})
            .font(height, face, 0, 400, charSet)
            .select(0)
            .textOut(10, y, "H")
            .bytes();
    };
    const QByteArray gothicInJapanese("\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
    QTest::newRow("top aligned, by the character height")
        << text(-80, "MS PGothic") << 10 + ascent << 80;
    QTest::newRow("top aligned, face named in Japanese")
        << text(-80, gothicInJapanese, 128) << 10 + ascent << 80;
    QTest::newRow("top aligned, by the cell height") << text(80, "MS PGothic") << 10 + ascent << 80;
    QTest::newRow("bottom aligned")
        << text(-80, "MS PGothic", 0, alignBottom, 90) << 90 - descent << 80;
    QFont substitute(QStringLiteral("DejaVu Sans"));
    substitute.setPixelSize(80);
    QTest::newRow("a face not known here: its own ascent")
        << text(-80, "DejaVu Sans") << 10 + QFontMetricsF(substitute).ascent() << 80;
}

void TestWmfText::textPlacedByTheFaceAskedFor()
{
    QFETCH(QByteArray, data);
    QFETCH(double, baseline);
    QFETCH(int, pixelSize);

    const QList<TextRun> runs = recordText(data, QSize(100, 100));
    QCOMPARE(runs.size(), 1);
    QVERIFY2(std::abs(runs.first().at.y() - baseline) < 1,
             qPrintable(QString::number(runs.first().at.y())));
    QCOMPARE(runs.first().font.pixelSize(), pixelSize);
}

namespace {

// One large letter, in the face's own width or the one given.
QByteArray largeLetter(int width = 0, int escapement = 0)
{
    return boxed()
        .record(Writer::SetBackgroundMode, {1})
        .font(-40, "DejaVu Sans", escapement, 400, 0, width)
        .select(0)
        .textOut(escapement == 0 ? 5 : 50, escapement == 0 ? 5 : 95, "H")
        .bytes();
}

QSizeF inkedSize(const QImage& image)
{
    return QSizeF(inkedWidth(image), inkedWidth(image.transformed(QTransform().rotate(90))));
}

} // namespace

void TestWmfText::textStretchesWithPicture_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    // The inked width and height against those of this letter in its face's width, drawn in
    // the picture's own proportions.
    QTest::addColumn<QByteArray>("reference");
    QTest::addColumn<double>("widthRatio");
    QTest::addColumn<double>("heightRatio");

    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(40);
    const int faceWidth = qRound(QFontMetricsF(face).averageCharWidth());
    const QByteArray upright = largeLetter();
    const QByteArray turned = largeLetter(0, 900);
    QTest::newRow("its own proportions") << upright << box << upright << 1.0 << 1.0;
    QTest::newRow("shown twice as wide") << upright << QSize(200, 100) << upright << 2.0 << 1.0;
    QTest::newRow("shown twice as high") << upright << QSize(100, 200) << upright << 1.0 << 2.0;
    QTest::newRow("shown larger both ways") << upright << QSize(250, 250) << upright << 2.5 << 2.5;
    QTest::newRow("font of twice its width")
        << largeLetter(2 * faceWidth) << box << upright << 2.0 << 1.0;
    QTest::newRow("font of half its width")
        << largeLetter(faceWidth / 2) << box << upright << 0.5 << 1.0;
    QTest::newRow("font of twice its width, shown twice as high")
        << largeLetter(2 * faceWidth) << QSize(100, 200) << upright << 2.0 << 2.0;
    // Turned upwards, the letter's height runs across the picture.
    QTest::newRow("turned, shown twice as wide")
        << turned << QSize(200, 100) << turned << 2.0 << 1.0;
    QTest::newRow("turned, font of twice its width")
        << largeLetter(2 * faceWidth, 900) << box << turned << 1.0 << 2.0;
}

void TestWmfText::textStretchesWithPicture()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QByteArray, reference);
    QFETCH(double, widthRatio);
    QFETCH(double, heightRatio);

    const pictures::Picture own = render(reference, box);
    const pictures::Picture picture = render(data, size);
    QVERIFY(own.ok() && picture.ok());
    const QSizeF one = inkedSize(own.image);
    const QSizeF drawn = inkedSize(picture.image);
    QVERIFY(one.width() > 15 && one.height() > 15);
    QVERIFY2(std::abs(drawn.width() / one.width() - widthRatio) < 0.1,
             qPrintable(QString::number(drawn.width() / one.width())));
    QVERIFY2(std::abs(drawn.height() / one.height() - heightRatio) < 0.1,
             qPrintable(QString::number(drawn.height() / one.height())));
}

void TestWmfText::symbolFontsDrawTheirSymbols_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QByteArray>("bytes");
    // Each character drawn: the symbol, or the common shape drawn where no face has it.
    QTest::addColumn<QList<QStringList>>("characters");

    QTest::newRow("Symbol") << QByteArray("Symbol") << QByteArray("a\x2d\xb4\xe9")
                            << QList<QStringList>{{u"α"_qs}, {u"−"_qs}, {u"×"_qs}, {u"⎡"_qs}};
    QTest::newRow("Euclid Symbol, the same set")
        << QByteArray("Euclid Symbol") << QByteArray("\xec") << QList<QStringList>{{u"⎧"_qs}};
    QTest::newRow("Wingdings") << QByteArray("Wingdings") << QByteArray("\xfc\x6c\x4a\xe8\xfe")
                               << QList<QStringList>{{u"✔"_qs},
                                                     {u"●"_qs},
                                                     {u"☺"_qs},
                                                     {u"🡺"_qs, u"➡"_qs},
                                                     {u"🗹"_qs, u"☑"_qs}};
    QTest::newRow("Wingdings 2") << QByteArray("Wingdings 2") << QByteArray("\x52\x54\x50\x98")
                                 << QList<QStringList>{
                                        {u"☑"_qs}, {u"☒"_qs}, {u"🗸"_qs, u"✓"_qs}, {u"●"_qs}};
    QTest::newRow("Wingdings 3") << QByteArray("Wingdings 3") << QByteArray("\x70\x75\x22\xc6")
                                 << QList<QStringList>{{u"▲"_qs},
                                                       {u"▶"_qs},
                                                       {u"⭢"_qs, u"→"_qs},
                                                       {u"🡆"_qs, u"→"_qs}};
    QTest::newRow("Webdings") << QByteArray("Webdings") << QByteArray("\x6e\x67\x61\x72")
                              << QList<QStringList>{{u"⬤"_qs, u"●"_qs},
                                                    {u"⬛"_qs, u"■"_qs},
                                                    {u"✔"_qs},
                                                    {u"🗙"_qs, u"✕"_qs}};
    QTest::newRow("MT Extra") << QByteArray("MT Extra") << QByteArray("LM")
                              << QList<QStringList>{{u"⋯"_qs}, {u"⋮"_qs}};
    QTest::newRow("face named in another case")
        << QByteArray("WINGDINGS") << QByteArray("\xfc") << QList<QStringList>{{u"✔"_qs}};
}

void TestWmfText::symbolFontsDrawTheirSymbols()
{
    QFETCH(QByteArray, face);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, characters);

    QList<int> spacing(bytes.size(), 15);
    const QList<TextRun> runs =
        recordText(withFont(2, face).extTextOut(5, 5, 0, QRect(), bytes, spacing).bytes());
    QCOMPARE(runs.size(), characters.size());
    for (int index = 0; index < runs.size(); ++index) {
        QVERIFY2(characters[index].contains(runs[index].text), qPrintable(runs[index].text));
        QVERIFY(!runs[index].font.families().contains(QString::fromLatin1(face)));
    }
}

QTEST_MAIN(TestWmfText)
#include "test_wmftext.moc"
