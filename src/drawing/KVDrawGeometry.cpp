// The geometry and load drawing: the beam, its characteristic loads and every
// editable dimension.

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/KVTruss.h"
#include "drawing/KVDrawBuild.h"
#include "platform/Format.h"

namespace kv {

namespace {

// Hung loads at or below this sum (kN/m) are not drawn.
constexpr double kNoBottomLoad = 0.001;
// Column loads, in base text heights: the plate's drawn thickness, the space from the
// highest text to the extension lines of their x dimensions and to the first of those
// dimensions, the pitch of those dimensions, and the space from the last of them to
// the title.
constexpr double kPlateThickness = 0.4, kColumnDimRef = 0.4, kColumnDimFirst = 1.4, kColumnDimPitch = 1.9,
                 kTitleOverDims = 2.6;

// The plates on the top edge and the arrows with the characteristic loads; returns the
// top of the highest text.
double DrawColumnLoads(TDrawing& Drawing, const TKVInput& In, const std::vector<TColumnArrow>& Arrows,
                       double th) {
  Drawing.Layer = "OPTERECENJE";
  Drawing.Colour = kLoadColour;
  Drawing.LineWeight = 1;
  for (const TColumnLoad& load : In.ColumnLoads)
    Drawing.AddRect(true, kBearingFillColour, load.X - load.C / 2, In.H, load.X + load.C / 2,
                    In.H + kPlateThickness * th);
  return DrawColumnArrows(Drawing, Arrows, In.H + kColumnTextRow * th, th);
}

// The x of every column load from the beam's left end, stacked over the loads'
// texts from the nearest load to the farthest; returns the height of the last.
double AddColumnDims(TDrawing& Drawing, const TKVInput& In, double TextTop, double th) {
  std::vector<std::size_t> order(In.ColumnLoads.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t i, std::size_t j) { return In.ColumnLoads[i].X < In.ColumnLoads[j].X; });
  double y = TextTop;
  for (std::size_t row = 0; row < order.size(); ++row) {
    y = TextTop + (kColumnDimFirst + row * kColumnDimPitch) * th;
    const double x = In.ColumnLoads[order[row]].X;
    Drawing.AddDimH(FormatCm(x), ColumnDimId(order[row]), 0, x, y, TextTop + kColumnDimRef * th, 1.05 * th);
  }
  return y;
}

}  // namespace

void BuildGeometryDrawing(const TTrussModel& Model, TDrawing& Drawing) {
  const TKVInput& in = Model.Input;
  const double L = in.L, H = in.H, th = DrawingTextHeight(in);
  Drawing.Clear();
  Drawing.Title = "Geometrija";
  DrawBeamOutline(Drawing, in, true);

  Drawing.Layer = "OPTERECENJE";
  Drawing.Colour = kLoadColour;
  Drawing.LineWeight = 1;
  DrawTopLoadArrows(Drawing, in, th);
  std::vector<TColumnArrow> arrows;
  for (const TColumnLoad& load : in.ColumnLoads)
    arrows.push_back({load.X, H + kPlateThickness * th,
                      Format("G=%s kN, Q=%s kN", {LoadText(load.Gk), LoadText(load.Qk)})});
  const std::string lineLoad =
      Format("g,k = %s kN/m;  q,k = %s kN/m", {FloatToTextPoint(in.gkTop, 1), FloatToTextPoint(in.qkTop, 1)});
  Drawing.AddText(lineLoad, THAlign::Centre, LineLoadTextX(in, EstimatedTextWidth(lineLoad, th), arrows, th),
                  H + 3.4 * th, th, TVAlign::Baseline, 0);
  const double textTop = arrows.empty() ? 0 : DrawColumnLoads(Drawing, in, arrows, th);
  Drawing.LineWeight = 1;
  if (in.gkBottom + in.qkBottom > kNoBottomLoad) {
    DrawHangingLoadArrows(Drawing, in, th);
    Drawing.AddText(Format("donji rub: g,k = %s kN/m;  q,k = %s kN/m",
                           {FloatToTextPoint(in.gkBottom, 1), FloatToTextPoint(in.qkBottom, 1)}),
                    THAlign::Centre, L / 2, H / 2 - th / 2, 0.9 * th, TVAlign::Middle, 0);
  }

  Drawing.Layer = "KOTE";
  Drawing.Colour = kTextColour;
  Drawing.LineWeight = 0;
  AddLengthAndBearingDims(Drawing, in, th);
  Drawing.AddDimH("L = " + FormatCm(Model.Grid().XRightSupport - Model.Grid().XLeftSupport), kDimSpan,
                  Model.Grid().XLeftSupport, Model.Grid().XRightSupport, 0.1 * th, 0, 1.05 * th);
  if (in.HasOpening) {
    AddOpeningDimsH(Drawing, in, th);
    AddOpeningDimsV(Drawing, in, th);
  }
  Drawing.AddDimV(FormatCm(H), kDimHeight, 0, H, -5.6 * th, 0, 1.25 * th);
  const double yTitle =
      arrows.empty() ? H + 5.4 * th : AddColumnDims(Drawing, in, textTop, th) + kTitleOverDims * th;

  Drawing.Layer = "TEKST";
  Drawing.Colour = kTextColour;
  Drawing.AddText("GEOMETRIJA I OPTEREĆENJE", THAlign::Left, 0, yTitle, 1.4 * th, TVAlign::Baseline, 0);
  Drawing.AddText(Format("b = %s cm, %s;  kote u cm", {FormatCm(in.b), Model.Material.Name}), THAlign::Right,
                  L, yTitle, 0.9 * th, TVAlign::Baseline, 0);
}

}  // namespace kv
