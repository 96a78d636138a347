// The strut-and-tie model drawing: members weighted by their forces, the larger
// forces labelled, nodes, design loads, reactions and a legend.

#include <cmath>
#include <string>
#include <vector>

#include "analysis/KVTruss.h"
#include "drawing/KVDrawBuild.h"
#include "platform/CodePage.h"
#include "platform/Format.h"

namespace kv {

namespace {

// Members below this share of the largest force are left out of the drawing.
constexpr double kDrawnShare = 0.01;
// Members from this share of the largest force on get a force label.
constexpr double kLabelShare = 0.3;
// Hung design loads at or below this (kN/m) are not drawn.
constexpr double kNoBottomLoad = 0.01;
// The space from the highest of the column loads' texts to the title, in base text heights.
constexpr double kTitleOverColumns = 1.2;

void SetMemberPen(TDrawing& Drawing, double F) {
  Drawing.Layer = F > 0 ? "STM_ZATEGE" : "STM_STAPOVI";
  Drawing.Colour = F > 0 ? 1 : 5;
}

bool ValidMember(const TTrussModel& Model, const TTrussMember& M) {
  const int n = static_cast<int>(Model.Nodes.size());
  return M.NodeI >= 0 && M.NodeI < n && M.NodeJ >= 0 && M.NodeJ < n;
}

void DrawMembers(const TTrussModel& Model, double Fmax, TDrawing& Drawing) {
  std::vector<bool> flagged(Model.Nodes.size(), false);
  for (int pass = 0; pass < 2; ++pass) {
    for (const TTrussMember& M : Model.Members) {
      const double F = M.Force;
      if (pass == 0 ? F > 0 : F < 0) continue;
      if (std::abs(F) < kDrawnShare * Fmax || !ValidMember(Model, M)) continue;
      SetMemberPen(Drawing, F);
      Drawing.LineWeight = 1 + 7 * std::abs(F) / Fmax;
      const TTrussNode &A = Model.Nodes[M.NodeI], &B = Model.Nodes[M.NodeJ];
      Drawing.AddLine(A.X, A.Y, B.X, B.Y);
      flagged[M.NodeI] = flagged[M.NodeJ] = true;
    }
  }

  const double th = DrawingTextHeight(Model.Input);
  Drawing.LineWeight = 0;
  for (const TTrussMember& M : Model.Members) {
    const double F = M.Force;
    if (std::abs(F) < kLabelShare * Fmax || !ValidMember(Model, M)) continue;
    const TTrussNode &A = Model.Nodes[M.NodeI], &B = Model.Nodes[M.NodeJ];
    // Horizontal chords are labelled on every other grid column only.
    if (M.Kind == TMemberKind::Horizontal && A.Col % 2 != 0) continue;
    SetMemberPen(Drawing, F);
    Drawing.AddText(FloatToTextPoint(F, 0), THAlign::Centre, (A.X + B.X) / 2, (A.Y + B.Y) / 2 + 0.3 * th,
                    0.65 * th, TVAlign::Baseline, 0);
  }

  Drawing.Layer = "STM_CVOROVI";
  Drawing.Colour = kTextColour;
  for (std::size_t i = 0; i < Model.Nodes.size(); ++i)
    if (flagged[i]) Drawing.AddCircle(true, 7, Model.Nodes[i].X, Model.Nodes[i].Y, 0.18 * th);
}

// Each column's design load pointing at the node that carries it (at the top edge
// over its centre while the model names no node).
std::vector<TColumnArrow> ColumnArrows(const TTrussModel& Model) {
  const TKVInput& in = Model.Input;
  std::vector<TColumnArrow> arrows;
  for (std::size_t k = 0; k < in.ColumnLoads.size(); ++k) {
    const TColumnLoad& load = in.ColumnLoads[k];
    // The model's own load (a combination with the variable loads on one side gives each
    // column its own), or from the input where the model holds no check for it.
    const double fEd =
        k < Model.Result.ColumnChecks.size() ? Model.Result.ColumnChecks[k].FEd : ColumnLoadEd(in, load);
    TColumnArrow a{load.X, in.H, Format("F,Ed = %s kN", {FloatToTextPoint(fEd, 1)})};
    if (k < Model.Result.ColumnChecks.size()) {
      const int node = Model.Result.ColumnChecks[k].Node;
      if (node >= 0 && static_cast<std::size_t>(node) < Model.Nodes.size()) {
        a.X = Model.Nodes[static_cast<std::size_t>(node)].X;
        a.Tip = Model.Nodes[static_cast<std::size_t>(node)].Y;
      }
    }
    arrows.push_back(a);
  }
  return arrows;
}

// Returns the top of the column loads' texts, or 0 without column loads.
double DrawLoadsAndReactions(const TTrussModel& Model, TDrawing& Drawing) {
  const TKVInput& in = Model.Input;
  const double L = in.L, H = in.H, th = DrawingTextHeight(in), bd = BearingDepth(in);
  Drawing.Layer = "OPTERECENJE";
  Drawing.Colour = kLoadColour;
  Drawing.LineWeight = 1;
  DrawTopLoadArrows(Drawing, in, th);
  const std::vector<TColumnArrow> arrows = ColumnArrows(Model);
  std::string lineLoad = Format("q,Ed = %s kN/m (gornji rub)", {FloatToTextPoint(Model.Loads.QTopEd, 1)});
  if (Model.Combination.Side != TVariableSide::All) {
    // A combination with the variable load on one side: where it stands, and the rest.
    lineLoad = Format("q,Ed = %s kN/m za x = %s - %s mm, inače %s kN/m (gornji rub)",
                      {FloatToTextPoint(Model.Loads.QTopEd, 1), FloatToTextPoint(Model.Loads.LoadedFrom, 0),
                       FloatToTextPoint(Model.Loads.LoadedTo, 0), FloatToTextPoint(in.GammaG * in.gkTop, 1)});
  }
  Drawing.AddText(lineLoad, THAlign::Centre, LineLoadTextX(in, EstimatedTextWidth(lineLoad, th), arrows, th),
                  H + 3.4 * th, th, TVAlign::Baseline, 0);
  const double textTop = arrows.empty() ? 0 : DrawColumnArrows(Drawing, arrows, H + kColumnTextRow * th, th);
  Drawing.LineWeight = 1;
  if (Model.Loads.QBottomEd > kNoBottomLoad) {
    DrawHangingLoadArrows(Drawing, in, th);
    Drawing.AddText(Format("q,Ed,donji = %s kN/m (obješeno)", {FloatToTextPoint(Model.Loads.QBottomEd, 1)}),
                    THAlign::Centre, L / 2, -bd - 1.5 * th, 0.9 * th, TVAlign::Top, 0);
  }

  const double xl = Model.Grid().XLeftSupport, xr = Model.Grid().XRightSupport;
  Drawing.LineWeight = 2;
  Drawing.AddArrow(xl, -bd - 4 * th, xl, -bd, 0.8 * th);
  Drawing.AddArrow(xr, -bd - 4 * th, xr, -bd, 0.8 * th);
  Drawing.LineWeight = 0;
  Drawing.AddText("R = " + FloatToTextPoint(Model.Result.ReactionLeft, 1) + " kN", THAlign::Left,
                  xl + 0.5 * th, -bd - 3.5 * th, th, TVAlign::Middle, 0);
  Drawing.AddText("R = " + FloatToTextPoint(Model.Result.ReactionRight, 1) + " kN", THAlign::Right,
                  xr - 0.5 * th, -bd - 3.5 * th, th, TVAlign::Middle, 0);
  return textTop;
}

void DrawTitleAndLegend(const TTrussModel& Model, double Fmax, double ColumnTextTop, TDrawing& Drawing) {
  const TKVInput& in = Model.Input;
  const double th = DrawingTextHeight(in), yl = -BearingDepth(in) - 7 * th;
  const double yTitle = in.ColumnLoads.empty() ? in.H + 5.4 * th : ColumnTextTop + kTitleOverColumns * th;
  Drawing.Layer = "TEKST";
  Drawing.Colour = kTextColour;
  // A combination other than every variable load everywhere is named after the element.
  const std::string combination =
      Model.Combination.Side == TVariableSide::All ? std::string() : " - " + Model.Combination.Name;
  Drawing.AddText("STM MODEL (GSN) - " + UpperCaseCp1250(in.Element) + combination, THAlign::Left, 0, yTitle,
                  1.6 * th, TVAlign::Baseline, 0);

  SetMemberPen(Drawing, 1);
  Drawing.LineWeight = 4;
  Drawing.AddLine(0, yl, 4 * th, yl);
  Drawing.LineWeight = 0;
  Drawing.AddText("zatega (vlak) [kN]", THAlign::Left, 4.6 * th, yl, 0.9 * th, TVAlign::Middle, 0);
  SetMemberPen(Drawing, -1);
  Drawing.LineWeight = 4;
  Drawing.AddLine(18 * th, yl, 22 * th, yl);
  Drawing.LineWeight = 0;
  Drawing.AddText("tlačni štap (tlak) [kN]", THAlign::Left, 22.6 * th, yl, 0.9 * th, TVAlign::Middle, 0);
  Drawing.Layer = "TEKST";
  Drawing.Colour = kTextColour;
  Drawing.AddText(Format("Debljina linije razmjerna sili; max |F| = %s kN", {FloatToTextPoint(Fmax, 1)}),
                  THAlign::Left, 38 * th, yl, 0.9 * th, TVAlign::Middle, 0);
}

}  // namespace

void BuildStmDrawing(const TTrussModel& Model, TDrawing& Drawing) {
  const double fmax = Model.MaxAbsForce();
  Drawing.Clear();
  Drawing.Title = "STM model";
  DrawBeamOutline(Drawing, Model.Input, true);
  DrawMembers(Model, fmax, Drawing);
  const double columnTextTop = DrawLoadsAndReactions(Model, Drawing);
  DrawTitleAndLegend(Model, fmax, columnTextTop, Drawing);
}

}  // namespace kv
