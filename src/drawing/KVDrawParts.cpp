// Load arrows and dimension chains shared by the geometry, model and
// reinforcement drawings.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "drawing/KVDrawBuild.h"
#include "drawing/KVDrawRound.h"

namespace kv {

namespace {

constexpr int kMinLoadArrowIntervals = 8;
// Column load texts: height and row pitch in base text heights, and the clear space
// kept between two texts of a row and between a text and an arrow beside it.
constexpr double kColumnTextHeight = 0.9, kColumnRowPitch = 1.4, kColumnTextGap = 0.5;
// What a placement of the column load texts costs: a clash (two texts of a row
// overlapping, an arrow through a lower text) more than any number of rows and side
// texts together, a row more than a text beside its arrow.
constexpr int kClashCost = 1000, kRowCost = 2, kSideCost = 1;
// A load whose value lies this close (kN) to a whole number is written as that number.
constexpr double kWholeLoadTol = 0.05;

// Where a column load's text stands: its row (0 the lowest), and over its arrow, to
// the right of it or to the left.
struct TTextPlace {
  int Row = 0;
  THAlign Side = THAlign::Centre;
};

// The placement of texts of widths W over arrows at X that costs least, the first of
// equals in a search by rows and sides in that order. With n loads a clash never needs
// to be: n rows falling from left to right with each text right of its arrow hold
// them. Every text over its arrow in one row when there are more loads than a valid
// input holds.
std::vector<TTextPlace> PlaceTexts(const std::vector<double>& X, const std::vector<double>& W, double Gap) {
  const std::size_t n = X.size();
  std::vector<TTextPlace> place(n), best(n);
  if (n > static_cast<std::size_t>(kMaxColumnLoads)) return best;
  auto low = [&](std::size_t i) {
    if (place[i].Side == THAlign::Centre) return X[i] - W[i] / 2;
    return place[i].Side == THAlign::Left ? X[i] + Gap : X[i] - Gap - W[i];
  };
  auto clash = [&](std::size_t i, std::size_t j) {
    if (place[i].Row == place[j].Row) return low(i) < low(j) + W[j] + Gap && low(j) < low(i) + W[i] + Gap;
    const std::size_t lower = place[i].Row < place[j].Row ? i : j, higher = lower == i ? j : i;
    return low(lower) - Gap < X[higher] && X[higher] < low(lower) + W[lower] + Gap;
  };
  int bestCost = std::numeric_limits<int>::max();
  // Depth-first over the loads; a partial placement that already costs the best so far
  // is not followed.
  std::function<void(std::size_t, int, int)> search = [&](std::size_t i, int cost, int top) {
    if (cost >= bestCost) return;
    if (i == n) {
      bestCost = cost;
      best = place;
      return;
    }
    for (int row = 0; row < static_cast<int>(n); ++row) {
      for (THAlign side : {THAlign::Centre, THAlign::Left, THAlign::Right}) {
        place[i] = {row, side};
        int add = kRowCost * std::max(0, row - top) + (side == THAlign::Centre ? 0 : kSideCost);
        for (std::size_t j = 0; j < i; ++j)
          add += clash(i, j) ? kClashCost : 0;
        search(i + 1, cost + add, std::max(top, row));
      }
    }
  };
  search(0, 0, 0);
  return best;
}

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

double DrawColumnArrows(TDrawing& Drawing, const std::vector<TColumnArrow>& Arrows, double YText, double th) {
  const double h = kColumnTextHeight * th, gap = kColumnTextGap * th;
  std::vector<double> x, width;
  for (const TColumnArrow& a : Arrows) {
    x.push_back(a.X);
    width.push_back(EstimatedTextWidth(a.Text, h));
  }
  const std::vector<TTextPlace> place = PlaceTexts(x, width, gap);
  Drawing.Layer = "OPTERECENJE";
  Drawing.Colour = kLoadColour;
  double top = YText;
  for (std::size_t k = 0; k < Arrows.size(); ++k) {
    const double y = YText + place[k].Row * kColumnRowPitch * th;
    Drawing.LineWeight = 2;
    Drawing.AddArrow(x[k], y - 0.3 * th, x[k], Arrows[k].Tip, 0.8 * th);
    Drawing.LineWeight = 0;
    // A text beside its arrow starts the gap away from it: left-aligned on its right.
    const double xt = place[k].Side == THAlign::Centre ? x[k]
                      : place[k].Side == THAlign::Left ? x[k] + gap
                                                       : x[k] - gap;
    Drawing.AddText(Arrows[k].Text, place[k].Side, xt, y, h, TVAlign::Baseline, 0);
    top = std::max(top, y + h);
  }
  return top;
}

double LineLoadTextX(const TKVInput& Input, double Width, const std::vector<TColumnArrow>& Arrows,
                     double th) {
  const double L = Input.L, reach = Width / 2 + kColumnTextGap * th;
  auto crossed = [&](double xc) {
    return std::count_if(Arrows.begin(), Arrows.end(),
                         [&](const TColumnArrow& a) { return std::abs(a.X - xc) < reach; });
  };
  double best = L / 2;
  auto bestCrossed = crossed(best);
  if (bestCrossed == 0) return best;
  std::vector<double> edges = {0, L};
  for (const TColumnArrow& a : Arrows)
    edges.push_back(a.X);
  std::sort(edges.begin(), edges.end());
  double bestWidth = -1;
  for (std::size_t i = 1; i < edges.size(); ++i) {
    double xc = (edges[i - 1] + edges[i]) / 2;
    if (Width < L) xc = std::clamp(xc, Width / 2, L - Width / 2);  // over the beam
    const auto n = crossed(xc);
    const double width = edges[i] - edges[i - 1];
    if (n < bestCrossed || (n == bestCrossed && width > bestWidth)) {
      best = xc;
      bestCrossed = n;
      bestWidth = width;
    }
  }
  return best;
}

std::string LoadText(double Kn) {
  return FloatToTextPoint(Kn, std::abs(Kn - std::round(Kn)) < kWholeLoadTol ? 0 : 1);
}

}  // namespace kv
