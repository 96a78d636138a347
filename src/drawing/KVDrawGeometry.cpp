// The geometry and load drawing: the beam, its characteristic loads and every
// editable dimension.

#include "analysis/KVTruss.h"
#include "drawing/KVDrawBuild.h"
#include "platform/Format.h"

namespace kv {

namespace {
// Hung loads at or below this sum (kN/m) are not drawn.
constexpr double kNoBottomLoad = 0.001;
}  // namespace

void BuildGeometryDrawing(const TTrussModel& Model, TDrawing& Drawing) {
  const TKVInput& in = Model.Input;
  const double L = in.L, H = in.H, th = DrawingTextHeight(in);
  Drawing.Clear();
  Drawing.Title = "Geometrija";
  DrawBeamOutline(Drawing, in, true);

  Drawing.Layer = "OPTERECENJE";
  Drawing.Colour = 3;
  Drawing.LineWeight = 1;
  DrawTopLoadArrows(Drawing, in, th);
  Drawing.AddText(
      Format("g,k = %s kN/m;  q,k = %s kN/m", {FloatToTextPoint(in.gkTop, 1), FloatToTextPoint(in.qkTop, 1)}),
      THAlign::Centre, L / 2, H + 3.4 * th, th, TVAlign::Baseline, 0);
  if (in.gkBottom + in.qkBottom > kNoBottomLoad) {
    DrawHangingLoadArrows(Drawing, in, th);
    Drawing.AddText(Format("donji rub: g,k = %s kN/m;  q,k = %s kN/m",
                           {FloatToTextPoint(in.gkBottom, 1), FloatToTextPoint(in.qkBottom, 1)}),
                    THAlign::Centre, L / 2, H / 2 - th / 2, 0.9 * th, TVAlign::Middle, 0);
  }

  Drawing.Layer = "KOTE";
  Drawing.Colour = 7;
  Drawing.LineWeight = 0;
  AddLengthAndBearingDims(Drawing, in, th);
  Drawing.AddDimH("L = " + FormatCm(Model.XRightSupport - Model.XLeftSupport), kDimSpan, Model.XLeftSupport,
                  Model.XRightSupport, 0.1 * th, 0, 1.05 * th);
  if (in.HasOpening) {
    AddOpeningDimsH(Drawing, in, th);
    AddOpeningDimsV(Drawing, in, th);
  }
  Drawing.AddDimV(FormatCm(H), kDimHeight, 0, H, -5.6 * th, 0, 1.25 * th);

  Drawing.Layer = "TEKST";
  Drawing.Colour = 7;
  Drawing.AddText("GEOMETRIJA I OPTEREĆENJE", THAlign::Left, 0, H + 5.4 * th, 1.4 * th, TVAlign::Baseline, 0);
  Drawing.AddText(Format("b = %s cm, %s;  kote u cm", {FormatCm(in.b), Model.Material.Name}), THAlign::Right,
                  L, H + 5.4 * th, 0.9 * th, TVAlign::Baseline, 0);
}

}  // namespace kv
