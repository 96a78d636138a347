// Drawing view: paints a drawing scaled to fit a pixel rectangle of a canvas (a
// window page or an off-screen bitmap), finds the editable dimension under the
// pointer, and paints the program's logo banner. Pixels with y downward; drawings
// in millimetres with y upward. Needs only QtGui, so it runs without a display.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "drawing/KVDraw.h"
#include "drawing/KVDrawFit.h"

class QPainter;
class QPaintDevice;

namespace kv {

// Screen colour of a colour index: white for a negative index, else the palette.
QColor EntityColour(int Index);

// Program text (UTF-8) for the screen; bytes that are not UTF-8 are taken as
// Windows-1250, the code page of the project's files.
QString ToWideText(const std::string& Text);
// ToWideText with every "@" shown as the diameter sign "Ø".
QString DrawingTextToWide(const std::string& Text);

// How a drawing lies in a pixel rectangle, with whole-pixel positions.
struct TDrawingFit : TDrawFit {
  QPoint Map(double X, double Y) const;
};

// False when there is nothing to draw: no drawing, no entities, or a rectangle
// narrower or lower than 20 pixels. Rect follows the window's convention: it covers
// Left .. Left + width and Top .. Top + height.
bool FitDrawing(const TDrawing* Drawing, const QRect& Rect, TDrawingFit& Fit);

// The HotDim that switches dimension editing off.
inline constexpr int kNoDimensionEditing = -1;

// Paints every entity into Rect. HotDim kNoDimensionEditing: dimension editing off;
// 0: editable dimension texts in blue; > 0: that DimId is also highlighted. Line
// weights are multiplied by PenScale. The painter's state is left as it was.
void RenderDrawing(const TDrawing* Drawing, QPainter& Canvas, const QRect& Rect, int HotDim, double PenScale);

// The pixels that pick each editable dimension text, as a DimId with a rectangle
// whose edges belong to it, in entity order.
using TDimensionHitBoxes = std::vector<std::pair<int, QRect>>;
// The hit boxes of a drawing painted into Rect on Device (whose resolution the text
// measuring uses): each shown dimension text's rectangle, 6 pixels wider on the left
// and right and 4 pixels higher above and below. Empty when nothing is drawn.
TDimensionHitBoxes DimensionHitBoxes(const TDrawing* Drawing, const QPaintDevice* Device, const QRect& Rect);
// DimId of the first hit box that holds Pos, or 0.
int HitTestDimension(const TDimensionHitBoxes& Boxes, const QPoint& Pos);
// DimId of the editable dimension text under the pixel (X, Y) of a drawing painted
// into Rect on Device, or 0.
int HitTestDimension(const TDrawing* Drawing, const QPaintDevice* Device, const QRect& Rect, int X, int Y);

// A 24-bit picture of the drawing, Width pixels wide, its height from the drawing's
// proportions (at least 100 and at most 3 * Width pixels); line weights grow with Width.
QImage RenderDrawingBitmap(const TDrawing& Drawing, int Width);

// The logo (emblem, with the program name and a subtitle when WithText) into Rect.
void PaintLogo(QPainter& Canvas, const QRect& Rect, bool WithText);
// A 24-bit picture Width x Height with the logo on white.
QImage RenderLogoBitmap(int Width, int Height, bool WithText);
// The program's icon: the logo without the name on a transparent Size x Size picture
// (32 bits with opacity).
QImage RenderLogoIcon(int Size);

}  // namespace kv
