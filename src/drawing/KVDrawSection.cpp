// Section A-A of the reinforcement drawing: the thickness exaggerated, vertical
// bars near the cut in their true outline, horizontal bars through the cut as
// dots, and a column of position marks joined to the bars by leaders.

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/KVDrawBuild.h"
#include "platform/Format.h"
#include "reinforcement/KVReinf.h"

namespace kv {

namespace {

// Points of a vertical bar lie within this distance (mm) of its first point's X.
constexpr double kVerticalTol = 1;
// A vertical bar nearer the cut than this share of the vertical spacing is cut.
constexpr double kCutReach = 0.6;
// A segment whose ends differ in Z by less than this (mm) runs horizontally.
constexpr double kLevelTol = 1;

struct TSectionLabel {
  const TPosition* Position;
  double X, Y;  // anchor on the bar
};

bool IsVerticalShape(const TBarInst& Bar) {
  const double x0 = Bar.Pts[0].X;
  return std::all_of(Bar.Pts.begin(), Bar.Pts.end(),
                     [x0](const TBarPoint& P) { return std::abs(P.X - x0) <= kVerticalTol; });
}

// Index of the first horizontal segment from From on whose x range holds xs, or 0
// when none does.
std::size_t HorizontalRunAt(const TBarInst& Bar, double xs, std::size_t From = 1) {
  for (std::size_t j = From; j < Bar.Pts.size(); ++j) {
    const TBarPoint &A = Bar.Pts[j - 1], &B = Bar.Pts[j];
    if (std::abs(B.Z - A.Z) < kLevelTol && std::min(A.X, B.X) <= xs && xs <= std::max(A.X, B.X)) return j;
  }
  return 0;
}

}  // namespace

double SectionScale(const TKVInput& Input) {
  return std::min(4.0, std::max(2.0, 0.04 * Input.L / Input.b));
}

void DrawSectionAA(TDrawing& Drawing, const TReinfDesign& Design, const TSheetFrame& Frame) {
  const TKVInput& in = Design.Input;
  const double th = Frame.th, xs = Frame.SectionX, H = in.H;
  const double k = SectionScale(in), half = in.b * k / 2, xc = in.L + 8 * th + half;

  Drawing.Layer = "BETON";
  Drawing.Colour = kConcreteColour;
  Drawing.LineWeight = 2;
  Drawing.AddRect(false, kPaperColour, xc - half, 0, xc + half, H);
  if (in.HasOpening && in.OpX < xs && xs < in.OpX + in.OpW)
    Drawing.AddRect(true, kPaperColour, xc - half, in.OpY, xc + half, in.OpY + in.OpH);

  Drawing.Layer = "TEKST";
  Drawing.Colour = kTextColour;
  Drawing.LineWeight = 0;
  Drawing.AddText("PRESJEK A-A", THAlign::Centre, xc, H + 3 * th, 1.6 * th, TVAlign::Baseline, 0);
  Drawing.AddText(Format("(x = %s cm, povećano %sx)", {FormatCm(xs), FloatToTextComma(k, 1)}),
                  THAlign::Centre, xc, H + 1.2 * th, 0.8 * th, TVAlign::Baseline, 0);

  Drawing.Layer = "KOTE";
  Drawing.AddDimH(FormatCm(in.b), kDimThickness, xc - half, xc + half, -2 * th, 0, 1.05 * th);

  std::vector<TSectionLabel> labels;
  for (std::size_t t = 0; t < Design.Positions.size(); ++t) {
    const TPosition& P = Design.Positions[t];
    // A splitting U-bar lies flat across the cut: both its legs show.
    const bool everyRun = Design.IsSplittingPosition(t);
    bool drawn = false;
    TSectionLabel label{&P, 0, 0};
    Drawing.Layer = "ARMATURA";
    Drawing.Colour = P.Colour;
    Drawing.LineWeight = 1;
    for (const TBarInst& bar : P.Bars) {
      const std::vector<TBarPoint>& pts = bar.Pts;
      if (pts.size() < 2) continue;
      if (IsVerticalShape(bar) && std::abs(pts[0].X - xs) < kCutReach * Design.MeshSpacingV) {
        for (std::size_t j = 1; j < pts.size(); ++j)
          Drawing.AddLine(xc + k * pts[j - 1].Y, pts[j - 1].Z, xc + k * pts[j].Y, pts[j].Z);
        if (!drawn) label = {&P, xc + k * pts[0].Y, (pts[0].Z + pts[1].Z) / 2};
        drawn = true;
      } else if (const std::size_t j = HorizontalRunAt(bar, xs); j > 0) {
        const double r = std::max(0.18 * th, P.Diameter * k / 2);
        Drawing.AddCircle(true, P.Colour, xc + k * pts[j].Y, pts[j].Z, r);
        if (!drawn) label = {&P, xc + k * pts[j].Y, pts[j].Z};
        drawn = true;
        for (std::size_t i = HorizontalRunAt(bar, xs, j + 1); everyRun && i > 0;
             i = HorizontalRunAt(bar, xs, i + 1))
          Drawing.AddCircle(true, P.Colour, xc + k * pts[i].Y, pts[i].Z, r);
      }
    }
    if (drawn) labels.push_back(label);
  }
  if (labels.empty()) return;

  // Exchange sort by height, so that equal heights keep a fixed order.
  for (std::size_t i = 0; i + 1 < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j)
      if (labels[j].Y < labels[i].Y) std::swap(labels[i], labels[j]);
  double lastY = -1e30;
  const double xl = xc + half + 3 * th;
  for (const TSectionLabel& label : labels) {
    const double y = std::max(label.Y, lastY + 2 * th);
    lastY = y;
    Drawing.Layer = "OZNAKE";
    Drawing.Colour = label.Position->Colour;
    Drawing.LineWeight = 0;
    Drawing.AddLine(label.X, label.Y, xl - 0.75 * th, y);
    DrawPositionMark(Drawing, th, label.Position->Number, label.Position->Colour, xl, y);
  }
}

}  // namespace kv
