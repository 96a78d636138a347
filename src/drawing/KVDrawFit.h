// A drawing laid into a picture rectangle: one scale for both axes that keeps the
// drawing's extents inside a margin of 3 % of the rectangle's smaller side, the
// drawing centred, millimetres with y upward onto pixels with y downward; and the
// size and pen scale of a picture of a drawing. The SVG picture, the report pictures
// and the drawing view place drawings the same way.
#pragma once

#include <algorithm>
#include <cmath>

#include "drawing/KVDrawRound.h"

namespace kv {

struct TDrawFit {
  double Scale = 0;                 // pixels per millimetre
  double OriginX = 0, OriginY = 0;  // pixel position of the extents' lower-left corner
  double MinX = 0, MinY = 0;
  double PixelX(double X) const { return (X - MinX) * Scale + OriginX; }
  double PixelY(double Y) const { return OriginY - (Y - MinY) * Scale; }
};

// Extents in millimetres into the rectangle Left .. Left + Width, Top .. Top + Height.
inline TDrawFit FitExtents(double MinX, double MinY, double MaxX, double MaxY, double Left, double Top,
                           double Width, double Height) {
  constexpr double kMarginShare = 0.03;
  const double margin = kMarginShare * std::min(Width, Height);
  TDrawFit fit;
  fit.Scale = std::min((Width - 2 * margin) / std::max(MaxX - MinX, 1.0),
                       (Height - 2 * margin) / std::max(MaxY - MinY, 1.0));
  fit.OriginX = Left + (Width - (MaxX - MinX) * fit.Scale) / 2;
  fit.OriginY = Top + Height - (Height - (MaxY - MinY) * fit.Scale) / 2;
  fit.MinX = MinX;
  fit.MinY = MinY;
  return fit;
}

// Height in pixels of a picture Width pixels wide of a drawing with these extents:
// the drawing's proportions with room for the fit margins, at most three widths
// (taller drawings are cut) and at least 100 pixels.
inline int PictureHeight(double MinX, double MinY, double MaxX, double MaxY, int Width) {
  constexpr double kHeightAllowance = 1.04;  // share of the proportional height, for the margins
  constexpr double kHeightBand = 20;         // pixels added to it
  constexpr double kMinHeight = 100;
  constexpr double kMaxHeightPerWidth = 3;
  const double proportional = (MaxY - MinY) * Width / std::max(1.0, MaxX - MinX) * kHeightAllowance;
  const double height = std::isfinite(proportional) ? RoundHalfEven(proportional) + kHeightBand : kMinHeight;
  // The least height wins over the cut for very narrow pictures.
  return static_cast<int>(std::max(kMinHeight, std::min(height, kMaxHeightPerWidth * Width)));
}

// Line weights grow with a picture's width: weight 1 is one pixel 1100 pixels wide.
inline double PicturePenScale(int Width) {
  constexpr double kPenReferenceWidth = 1100;
  return Width / kPenReferenceWidth;
}

}  // namespace kv
