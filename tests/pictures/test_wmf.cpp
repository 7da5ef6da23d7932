// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostilepictures.h"
#include "metafilewriter.h"
#include "pictures/wmf/wmf.h"
#include "platform/failure.h"
#include "platform/workcontrol.h"
#include "testhelpers.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

using Writer = MetafileWriter;

namespace {

constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb black = 0xFF000000;
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb green = 0xFF00FF00;
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb yellow = 0xFFFFFF00;
constexpr QRgb cyan = 0xFF00FFFF;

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

const QSize box(100, 100);

struct Probe
{
    QPoint at;
    QRgb color;
};

// The tests' metafiles double as the fuzzer's seed corpus (WMF_SEED_CORPUS).
void keepAsSeed(const QByteArray& data)
{
    keepAsFuzzSeed(data, "WMF_SEED_CORPUS", ".wmf");
}

pictures::Picture render(const QByteArray& data, QSize size = box)
{
    keepAsSeed(data);
    return pictures::renderMetafile(data, size);
}

QString reasonOf(const pictures::Picture& picture)
{
    return picture.failure ? picture.failure->reason : QString();
}

QString colorName(QRgb color)
{
    return QColor(color).name();
}

// A plain metafile whose window is the 100 x 100 box, so logical units are pixels.
Writer boxed()
{
    Writer writer;
    writer.windowOrigin(0, 0).windowExtent(100, 100);
    return writer;
}

QList<QPoint> star()
{
    return {{50, 2}, {79, 95}, {2, 38}, {98, 38}, {21, 95}};
}

QList<QPoint> square(int left, int top, int right, int bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// Two by two pixels: red and green on top, blue and yellow below.
QList<QList<uint>> quarterColors()
{
    return {{red, green}, {blue, yellow}};
}

QByteArray quarterBitmap(int bits, bool topDown = false)
{
    if (bits <= 8) {
        return Writer::bitmap(bits, {red, green, blue, yellow}, {{0, 1}, {2, 3}}, topDown);
    }
    return Writer::bitmap(bits, {}, quarterColors(), topDown);
}

const QList<Probe> quarters = {
    {{25, 25}, red}, {{75, 25}, green}, {{25, 75}, blue}, {{75, 75}, yellow}};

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

Q_DECLARE_METATYPE(Probe)

class TestWmf : public QObject
{
    Q_OBJECT

private slots:
    void drawsPixels_data();
    void drawsPixels();
    void hatchedBrushes_data();
    void hatchedBrushes();
    void textLandsWhereAligned_data();
    void textLandsWhereAligned();
    void spacingPlacesCharacters_data();
    void spacingPlacesCharacters();
    void textDecodedByCharacterSet_data();
    void textDecodedByCharacterSet();
    void faceForCharacterSet_data();
    void faceForCharacterSet();
    void textStretchesWithPicture_data();
    void textStretchesWithPicture();
    void symbolFontsDrawTheirSymbols_data();
    void symbolFontsDrawTheirSymbols();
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
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<Probe>>("probes");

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

void TestWmf::textLandsWhereAligned_data()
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

void TestWmf::textLandsWhereAligned()
{
    QFETCH(QByteArray, data);
    QFETCH(QRect, inked);
    QFETCH(QRect, blank);

    const pictures::Picture picture = render(data);
    QVERIFY2(picture.ok(), qPrintable(reasonOf(picture)));
    QVERIFY(darkPixels(picture.image, inked) > 20);
    QCOMPARE(darkPixels(picture.image, blank), 0);
}

void TestWmf::spacingPlacesCharacters_data()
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

void TestWmf::spacingPlacesCharacters()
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

void TestWmf::textDecodedByCharacterSet_data()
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

void TestWmf::textDecodedByCharacterSet()
{
    QFETCH(int, charSet);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QString drawn;
    recordText(withFont(charSet).textOut(10, 10, bytes).bytes(), box, &drawn);
    QCOMPARE(drawn, text);
}

void TestWmf::faceForCharacterSet_data()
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
    QTest::newRow("old face for Central Europe")
        << 238 << QByteArray("Times New Roman CE")
        << QStringList{u"Times New Roman CE"_qs, u"Times New Roman"_qs};
}

void TestWmf::faceForCharacterSet()
{
    QFETCH(int, charSet);
    QFETCH(QByteArray, face);
    QFETCH(QStringList, families);

    const QList<TextRun> runs = recordText(withFont(charSet, face).textOut(10, 10, "A").bytes());
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().font.families(), families);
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

void TestWmf::textStretchesWithPicture_data()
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

void TestWmf::textStretchesWithPicture()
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

void TestWmf::symbolFontsDrawTheirSymbols_data()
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
    QTest::newRow("MT Extra") << QByteArray("MT Extra") << QByteArray("LM")
                              << QList<QStringList>{{u"⋯"_qs}, {u"⋮"_qs}};
    QTest::newRow("face named in another case")
        << QByteArray("WINGDINGS") << QByteArray("\xfc") << QList<QStringList>{{u"✔"_qs}};
}

void TestWmf::symbolFontsDrawTheirSymbols()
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
