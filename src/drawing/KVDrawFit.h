// A drawing laid into a picture rectangle: one scale for both axes that keeps the
// drawing's extents inside a margin of 3 % of the rectangle's smaller side, the
// drawing centred, millimetres with y upward onto pixels with y downward. The SVG
// picture and the drawing view place drawings the same way.
#pragma once

#include <algorithm>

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

}  // namespace kv
