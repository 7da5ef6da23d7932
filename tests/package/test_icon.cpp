// SPDX-License-Identifier: GPL-3.0-or-later
// The scalable icon is the drawing of the bitmap icon: rendered on the same 48-unit grid, every
// pixel inside one of the drawing's shapes has that shape's colour.
#include "fiveinone.xpm"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

class IconTest : public QObject
{
    Q_OBJECT

private slots:
    void scalableIcon_isTheBitmapsDrawing();
};

namespace {

// A pixel whose eight neighbours have its colour lies inside a shape, away from any edge that
// a renderer smooths.
bool insideAShape(const QImage& drawing, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (drawing.pixel(x + dx, y + dy) != drawing.pixel(x, y))
                return false;
        }
    }
    return true;
}

bool closeTo(QRgb rendered, QRgb drawn)
{
    constexpr int tolerance = 2;
    return qAbs(qRed(rendered) - qRed(drawn)) <= tolerance &&
           qAbs(qGreen(rendered) - qGreen(drawn)) <= tolerance &&
           qAbs(qBlue(rendered) - qBlue(drawn)) <= tolerance &&
           qAbs(qAlpha(rendered) - qAlpha(drawn)) <= tolerance;
}

} // namespace

void IconTest::scalableIcon_isTheBitmapsDrawing()
{
    const QImage drawing = QImage(fiveinone_xpm).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawing.size(), QSize(48, 48));
    QSvgRenderer renderer(QStringLiteral(FIVEINONE_DATA_DIR "/fiveinone.svg"));
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), drawing.size());
    QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), drawing.size()));

    QImage rendered(drawing.size(), QImage::Format_ARGB32);
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    renderer.render(&painter);
    painter.end();

    int compared = 0;
    QStringList different;
    for (int y = 1; y < drawing.height() - 1; ++y) {
        for (int x = 1; x < drawing.width() - 1; ++x) {
            if (!insideAShape(drawing, x, y))
                continue;
            ++compared;
            if (!closeTo(rendered.pixel(x, y), drawing.pixel(x, y)))
                different.append(QStringLiteral("(%1, %2): %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(rendered.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(drawing.pixel(x, y), 8, 16, QLatin1Char('0')));
        }
    }
    QVERIFY2(different.isEmpty(), qPrintable(different.join(QStringLiteral("; "))));
    // The shapes' insides are a good part of the picture: a rendering that lost its grid would
    // leave few pixels to compare.
    QVERIFY2(compared > drawing.width() * drawing.height() / 4,
             qPrintable(QString::number(compared)));
}

QTEST_GUILESS_MAIN(IconTest)
#include "test_icon.moc"
