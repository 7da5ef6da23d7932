// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/limits.h"
#include "pictures/wmf/wmfbitmap.h"
#include "pictures/wmf/wmfcharset.h"
#include "pictures/wmf/wmfrecords.h"
#include "pictures/wmf/wmfstate.h"

#include <optional>
#include <QPainter>
#include <QPolygon>
#include <vector>

namespace pictures::wmf {

// The composition mode nearest to a binary raster operation (1 to 16) on the pen or brush.
QPainter::CompositionMode compositionForRop2(int rop2);

// Plays records onto a painter, fitting the picture's frame into the target rectangle. The
// frame is the window the file sets up before it first draws, else the placeable header's
// bounds, else the bounds of everything drawn; it is mapped through the file's own window and
// viewport, so mapping changes made while drawing move and scale what follows.
class Player
{
public:
    static constexpr int saveDepthLimit = 1024;
    static constexpr qsizetype textLengthLimit = 2048;
    static constexpr qint64 textBudget = 50'000;
    static constexpr qint64 bitmapBudget = 4 * largestImagePixels;
    // The drawing work a picture may take, in estimated nanoseconds of a desktop computer
    // (see wmfwork.cpp): a second or so, whatever the records ask for.
    static constexpr qint64 workBudget = 1'500'000'000;
    // Past these the drawing stops too: every drawing under a clip region, and every saved
    // copy of it, costs in proportion to its rectangles; a shape's points take memory.
    static constexpr int clipRectLimit = 4096;
    static constexpr qint64 shapePointLimit = qint64(1) << 20;
    // A pattern brush larger than this is drawn as a grey brush.
    static constexpr qint64 patternPixelLimit = 256 * 256;

    // The painter's transform, clip and pen are replaced as the records ask.
    Player(QPainter& painter, const QRectF& target, const Header& header, QByteArrayView data);

    void play(const Record& record);
    // After the last record: a file that drew nothing of its own but carries an enhanced
    // metafile in its comments gets that picture's bitmaps drawn.
    void finish();

    // Why the drawing stopped before the end of the records, a sentence; empty while it goes.
    const QString& stopped() const { return m_stopped; }

private:
    enum class ArcShape
    {
        Arc,
        Pie,
        Chord
    };

    void playState(const Record& record);
    void playMapping(const Record& record);
    void playObject(const Record& record);
    void playShape(const Record& record);
    void playBitmap(const Record& record);

    void setWindowExtent(const Record& record);
    void scaleExtent(const Record& record, QPoint& extent);
    void createObject(const Record& record);
    // A brush of the pattern, charged to the bitmap budget; a grey one when there is none.
    BrushObject patternBrush(const QImage& pattern, bool monochrome);
    void selectObject(int index);
    void saveState();
    void restoreState(int which);
    void clipRect(const Record& record, bool exclude);
    void offsetClip(const Record& record);

    void drawRect(const Record& record);
    void drawArc(const Record& record, ArcShape shape);
    void drawPolygon(const Record& record, bool closed);
    void drawPolyPolygon(const Record& record);
    void drawPixel(const Record& record);
    static Dib decodeBlitBitmap(const Record& record, qsizetype first, qint64 largestPixels);
    void patBlt(const QRectF& logical, quint32 rop);
    // The target pixels between two corners in target pixels, each rounded, at least one pixel
    // each way: bitmaps that share an edge share it on the device too, so no seam opens between
    // them, as it can when Qt rounds a stretched image's place and size on their own.
    static QRect pixelsBetween(QPointF from, QPointF to);
    void drawDib(const Dib& bitmap, QRect source, QRect destination, quint32 rop,
                 bool sourceFromBottom);

    void textOut(const Record& record);
    void extTextOut(const Record& record);
    void drawText(QPoint reference, QByteArrayView bytes, std::optional<QRectF> box,
                  quint16 options, QByteArrayView spacing);
    FontObject readFont(const Record& record);
    void collectComment(const Record& record);
    void drawEmbeddedBitmaps();
    QFont deviceFont(double& pixelSize) const;

    // Readies the painter for a pen or brush drawing; false when nothing can be drawn now.
    bool prepareToDraw();
    bool prepareMapping();
    void fixFrame();
    void updateTransform();
    void useDeviceSpace();
    void setComposition(QPainter::CompositionMode mode);
    QPen makePen() const;
    // Paints the selected monochrome pattern in the text and background colours, unless it is
    // painted in them already; false when the budget can't pay for it.
    bool tintPattern();
    QBrush makeBrush() const;
    QRect toDevicePixels(const QRectF& logical) const;
    // The logical rectangle widened, where it maps to less than a target pixel across, to cover
    // the whole pixel about its middle: hairline rules stay when the picture is drawn small.
    // An empty one stays empty.
    QRectF atLeastOnePixel(const QRectF& logical) const;
    bool readPoints(const Record& record, qsizetype first, qint64 count);
    void markAllDirty();

    // The drawing budget (wmfwork.cpp). Each drawing is charged before it is drawn; charge()
    // is false, and stops the drawing, when the budget can't pay.
    bool charge(double nanoseconds);
    bool chargeRecord();
    void stop(const QString& reason);
    double clipSettingWork() const;
    // Sets the clip region, stopping the drawing when it is too complex.
    bool setClip(QRegion region);
    double fillWork(const QRectF& deviceBounds, double edgeRows) const;
    double outlineWork(double length, double edgeRows) const;
    // Filling and outlining a shape of the given logical bounds, convex or nearly so.
    double shapeWork(const QRectF& logical) const;
    // Filling (when `filled`) and outlining m_points[first, first + count), closed or open.
    double pointsWork(qsizetype first, qsizetype count, bool filled, bool closed) const;
    // Covering deviceArea, in target pixels, in one colour drawn over or otherwise.
    double pixelsWork(const QRectF& deviceArea, bool solid) const;
    // Painting a monochrome pattern in two colours.
    static double tintWork(const QImage& pattern);

    QPainter& m_painter;
    QRectF m_target;
    QRect m_targetPixels;
    const Header& m_header;
    QByteArrayView m_data;
    ObjectTable m_objects;
    DrawingState m_state;
    std::vector<DrawingState> m_savedStates;
    int m_savesPastLimit = 0; // saves not kept, counted so that their restores pair up
    bool m_windowExtentSet = false;
    bool m_frameFixed = false;
    bool m_drawable = false;
    QTransform m_fit;       // metafile device units to target pixels
    QTransform m_transform; // logical units to target pixels, for the current mapping
    bool m_transformUsable = false;
    bool m_transformDirty = true;
    bool m_penDirty = true;
    bool m_brushDirty = true;
    bool m_backgroundDirty = true;
    bool m_clipDirty = true;
    QPainter::CompositionMode m_composition = QPainter::CompositionMode_SourceOver;
    bool m_textAvailable;
    qint64 m_textLeft = textBudget;
    qint64 m_bitmapPixelsLeft = bitmapBudget;
    qint64 m_workLeft = workBudget;
    QString m_stopped;
    QPolygon m_points; // reused between records to spare allocations
    // The selected monochrome pattern painted in colours, and what it was painted from.
    QImage m_tintedPattern;
    qint64 m_tintedFrom = 0; // the pattern's cache key
    QRgb m_tintedColors[2] = {};
    TextDecoder m_textDecoder;
    bool m_drawnAnything = false; // a drawing record was played
    QByteArray m_embedded;        // the enhanced metafile in the comments, as far as it came
    qint64 m_embeddedTotal = 0;   // the bytes it has when whole
    bool m_embeddedBroken = false;
};

} // namespace pictures::wmf
