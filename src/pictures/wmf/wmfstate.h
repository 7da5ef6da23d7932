// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/wmf/wmfsymbols.h"

#include <functional>
#include <optional>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QTransform>
#include <queue>
#include <variant>
#include <vector>

namespace pictures::wmf {

// The mapping modes, numbered as the format numbers them.
enum MapMode
{
    MapText = 1,
    MapLowMetric = 2,
    MapHighMetric = 3,
    MapLowEnglish = 4,
    MapHighEnglish = 5,
    MapTwips = 6,
    MapIsotropic = 7,
    MapAnisotropic = 8,
};

enum PenStyle
{
    PenSolid = 0,
    PenDash = 1,
    PenDot = 2,
    PenDashDot = 3,
    PenDashDotDot = 4,
    PenNull = 5,
    PenInsideFrame = 6,
};

enum BrushStyle
{
    BrushSolid = 0,
    BrushNull = 1,
    BrushHatched = 2,
    BrushPattern = 3,
};

struct PenObject
{
    quint16 style = PenSolid; // the pen style in the low four bits, end cap and join above
    int width = 0;            // logical units; 0 is one device pixel
    QColor color = Qt::black;
};

struct BrushObject
{
    quint16 style = BrushSolid;
    QColor color = Qt::white;
    quint16 hatch = 0;
    QImage pattern; // BrushPattern only
    // A monochrome pattern, its black pixels (0 bits) painted in the text colour and its white
    // ones in the background colour of the moment it is drawn with.
    bool monochrome = false;
};

struct FontObject
{
    int height = 0;     // logical units; negative: the characters' height, positive: the cell's
    int width = 0;      // logical units, the characters' average width; 0: the face's own
    int escapement = 0; // tenths of a degree, counter-clockwise
    quint8 charSet = 0; // the code page its text is in, as the file declares it
    quint8 impliedCharSet = 0; // the set its face implies, where the file leaves it open; or 0
    // How far the cell of the face asked for reaches above and below the baseline, per em;
    // 0 where that is not known, and the face drawn in stands for it.
    double ascent = 0;
    double descent = 0;
    SymbolSet symbols = SymbolSet::None;
    QFont font; // faces, weight and styles; the pixel size and stretch are set when drawing
};

// Palettes and regions take a slot in the object table but draw nothing here.
struct PlaceholderObject
{
};

using GraphicsObject = std::variant<PenObject, BrushObject, FontObject, PlaceholderObject>;

// The object table: created objects go into the lowest free slot, as the format's players put
// them, because the records name objects by slot. Creating into a full table fails.
class ObjectTable
{
public:
    static constexpr int sizeLimit = 4096;

    explicit ObjectTable(int size);

    bool add(GraphicsObject object);
    const GraphicsObject* at(int index) const;
    void remove(int index);

private:
    std::vector<std::optional<GraphicsObject>> m_slots;
    std::priority_queue<int, std::vector<int>, std::greater<>> m_freeSlots;
};

// Window and viewport: how logical units become the metafile's device units. The device of a
// metafile is virtual here, at 96 units per inch; the player then fits the picture's frame
// from that device into the target.
struct Mapping
{
    int mode = MapText;
    QPoint windowOrigin;
    QPoint windowExtent{1, 1};
    QPoint viewportOrigin;
    QPoint viewportExtent{1, 1};

    QTransform toDevice() const;
};

// Everything that saving the drawing state keeps and restoring it brings back.
struct DrawingState
{
    PenObject pen;
    BrushObject brush;
    FontObject font;
    QColor backgroundColor = Qt::white;
    QColor textColor = Qt::black;
    bool opaqueBackground = true;
    quint16 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int rop2 = 13;
    bool smoothStretch = false;
    Mapping mapping;
    QPoint currentPosition;
    std::optional<QRegion> clip; // in target pixels; none means no clipping
};

} // namespace pictures::wmf
