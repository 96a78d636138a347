// Shared pieces of every drawing: text height and bearing depth, arrows and
// dimensions, and the beam outline.

#include <algorithm>
#include <cmath>

#include "drawing/KVDraw.h"
#include "drawing/KVDrawRound.h"

namespace kv {

namespace {

// An arrow shorter than this has no head.
constexpr double kMinArrowLength = 1e-6;
// Smallest base text height, mm of the drawing.
constexpr double kMinTextHeight = 20;

double Sign(double Value) {
  // Returns zero for zero, so a dimension drawn on its reference line gets no overshoot.
  return Value > 0 ? 1.0 : (Value < 0 ? -1.0 : 0.0);
}

}  // namespace

void TDrawing::AddArrow(double X1, double Y1, double X2, double Y2, double HeadSize) {
  AddLine(X1, Y1, X2, Y2);
  const double d = std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
  // A zero-length arrow keeps only its line, since the unit direction would divide by zero.
  if (d < kMinArrowLength) return;
  // The head is a triangle with its tip at the end, its base HeadSize back along the shaft and a
  // half-width of 0.35·HeadSize, filled in the pen colour. Example: for an arrow from (0,100) to
  // (0,0) with head 10, the base corners are (-3.5,10) and (3.5,10).
  const double ux = (X2 - X1) / d, uy = (Y2 - Y1) / d;
  const double s = HeadSize, w = 0.35 * s;
  AddPolyline({MakePoint(X2, Y2), MakePoint(X2 - s * ux + w * uy, Y2 - s * uy - w * ux),
               MakePoint(X2 - s * ux - w * uy, Y2 - s * uy + w * ux)},
              true);
  TEntity& head = Entities[Count - 1];
  head.Filled = true;
  head.FillColour = Colour;
}

void TDrawing::AddDimH(const std::string& Text, TDimId DimId, double X1, double X2, double YDim, double YRef,
                       double TextHeight) {
  // Extension lines run from YRef to the dimension line and t past it on the far side, and slanted
  // ticks of half-size t mark both ends. The text sits a quarter height above the line, and DimId
  // goes on that text, the last entity added.
  const double t = 0.35 * TextHeight, s = Sign(YDim - YRef);
  AddLine(X1, YRef, X1, YDim + s * t);
  AddLine(X2, YRef, X2, YDim + s * t);
  AddLine(X1, YDim, X2, YDim);
  AddLine(X1 - t, YDim - t, X1 + t, YDim + t);
  AddLine(X2 - t, YDim - t, X2 + t, YDim + t);
  AddText(Text, THAlign::Centre, (X1 + X2) / 2, YDim + 0.25 * TextHeight, TextHeight, TVAlign::Baseline, 0);
  Entities[Count - 1].DimId = DimId;
}

void TDrawing::AddDimV(const std::string& Text, TDimId DimId, double Y1, double Y2, double XDim, double XRef,
                       double TextHeight) {
  // Works as AddDimH turned on its side: the text is rotated 90 degrees and sits a quarter height
  // left of the line.
  const double t = 0.35 * TextHeight, s = Sign(XDim - XRef);
  AddLine(XRef, Y1, XDim + s * t, Y1);
  AddLine(XRef, Y2, XDim + s * t, Y2);
  AddLine(XDim, Y1, XDim, Y2);
  AddLine(XDim - t, Y1 - t, XDim + t, Y1 + t);
  AddLine(XDim - t, Y2 - t, XDim + t, Y2 + t);
  AddText(Text, THAlign::Centre, XDim - 0.25 * TextHeight, (Y1 + Y2) / 2, TextHeight, TVAlign::Baseline, 90);
  Entities[Count - 1].DimId = DimId;
}

double DrawingTextHeight(const TKVInput& Input) {
  // Example: for L 6000 and H 3000, max(6000, 4800)/95/5 = 12.63, which rounds to 13 and gives
  // height 65. Small beams stop at 20.
  const double n = RoundHalfEven(std::max(Input.L, 1.6 * Input.H) / 95 / 5);
  return std::max(5 * n, kMinTextHeight);
}

double BearingDepth(const TKVInput& Input) {
  // Example: for the same beam, max(130, 180) = 180.
  return std::max(2 * DrawingTextHeight(Input), 0.06 * Input.H);
}

void DrawBeamOutline(TDrawing& Drawing, const TKVInput& Input, bool Filled) {
  const double L = Input.L, H = Input.H, a = Input.a, bd = BearingDepth(Input);
  Drawing.Layer = "BETON";
  Drawing.Colour = kConcreteColour;
  Drawing.LineWeight = 2;
  Drawing.AddRect(Filled, kBeamFillColour, 0, 0, L, H);
  // The opening is added after the beam rectangle, filled with paper colour and crossed by both
  // its diagonals.
  if (Input.HasOpening) {
    const double x1 = Input.OpX, y1 = Input.OpY, x2 = Input.OpX + Input.OpW, y2 = Input.OpY + Input.OpH;
    Drawing.Layer = "OTVOR";
    Drawing.AddRect(true, kPaperColour, x1, y1, x2, y2);
    Drawing.LineWeight = 0;
    Drawing.Colour = kOpeningCrossColour;
    Drawing.AddLine(x1, y1, x2, y2);
    Drawing.AddLine(x1, y2, x2, y1);
  }
  Drawing.Layer = "LEZAJ";
  Drawing.Colour = kConcreteColour;
  Drawing.LineWeight = 1;
  Drawing.AddRect(true, kBearingFillColour, 0, -bd, a, 0);
  Drawing.AddRect(true, kBearingFillColour, L - a, -bd, L, 0);
  Drawing.LineWeight = 0;
  const double c = 0.6 * bd;
  // Each bearing gets nine 45-degree hatch strokes, starting every a/8 along its bottom. Both ends
  // of a stroke are clipped by the same a-m, so strokes near the right edge shorten but keep their
  // slope.
  for (int i = 0; i <= 8; ++i) {
    const double m = a * i / 8;
    Drawing.AddLine(m, -bd, std::min(m + c, a), -bd + std::min(c, a - m));
    Drawing.AddLine(L - a + m, -bd, std::min(L - a + m + c, L), -bd + std::min(c, a - m));
  }
}

}  // namespace kv
