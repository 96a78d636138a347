// Load arrows and dimension chains shared by the geometry, model and
// reinforcement drawings.

#include <algorithm>

#include "drawing/KVDrawBuild.h"
#include "drawing/KVDrawRound.h"

namespace kv {

namespace {
constexpr int kMinLoadArrowIntervals = 8;
}  // namespace

int LoadArrowIntervals(const TKVInput& Input, double th) {
  const double N = RoundHalfEven(Input.L / (4 * th));
  // Compared as doubles so that an absurd length cannot overflow the integer.
  return N > kMinLoadArrowIntervals ? static_cast<int>(std::min(N, 1e6)) : kMinLoadArrowIntervals;
}

void DrawTopLoadArrows(TDrawing& Drawing, const TKVInput& Input, double th) {
  const double L = Input.L, H = Input.H;
  const int n = LoadArrowIntervals(Input, th);
  for (int k = 0; k <= n; ++k) {
    const double x = k * L / n;
    Drawing.AddArrow(x, H + 3 * th, x, H, 0.6 * th);
  }
  Drawing.AddLine(0, H + 3 * th, L, H + 3 * th);
}

void DrawHangingLoadArrows(TDrawing& Drawing, const TKVInput& Input, double th) {
  const double L = Input.L, a = Input.a;
  const int n = LoadArrowIntervals(Input, th);
  for (int k = 0; k <= n; ++k) {
    const double x = k * L / n;
    if (a <= x && x <= L - a) Drawing.AddArrow(x, -0.2 * th, x, -2.2 * th, 0.5 * th);
  }
}

void AddLengthAndBearingDims(TDrawing& Drawing, const TKVInput& Input, double th) {
  const double L = Input.L, a = Input.a, bd = BearingDepth(Input), yd = -bd - 2.5 * th;
  Drawing.AddDimH(FormatCm(L), kDimTotalLength, 0, L, yd - 2.9 * th, -bd, 1.25 * th);
  Drawing.AddDimH(FormatCm(a), kDimBearing, 0, a, yd, -bd, 1.05 * th);
  Drawing.AddDimH(FormatCm(a), kDimBearing, L - a, L, yd, -bd, 1.05 * th);
}

void AddOpeningDimsH(TDrawing& Drawing, const TKVInput& Input, double th) {
  const double L = Input.L, a = Input.a, bd = BearingDepth(Input), yd = -bd - 2.5 * th;
  const double x1 = Input.OpX, x2 = Input.OpX + Input.OpW;
  Drawing.AddDimH(FormatCm(x1 - a), kDimLeftToOpening, a, x1, yd, -bd, 1.05 * th);
  Drawing.AddDimH(FormatCm(Input.OpW), kDimOpeningWidth, x1, x2, yd, -bd, 1.05 * th);
  Drawing.AddDimH(FormatCm(L - a - x2), kDimOpeningToRight, x2, L - a, yd, -bd, 1.05 * th);
}

void AddOpeningDimsV(TDrawing& Drawing, const TKVInput& Input, double th) {
  const double y1 = Input.OpY, y2 = Input.OpY + Input.OpH;
  Drawing.AddDimV(FormatCm(y1), kDimBelowOpening, 0, y1, -2.5 * th, 0, 1.05 * th);
  Drawing.AddDimV(FormatCm(Input.OpH), kDimOpeningHeight, y1, y2, -2.5 * th, 0, 1.05 * th);
  Drawing.AddDimV(FormatCm(Input.H - y2), kDimAboveOpening, y2, Input.H, -2.5 * th, 0, 1.05 * th);
}

}  // namespace kv
