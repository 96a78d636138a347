// The load combinations of a beam and the loads each puts on the grid: the line loads on
// the edges, the self-weight and the column loads as nodal forces.
#include <algorithm>
#include <cmath>

#include "analysis/KVTruss.h"

namespace kv {

namespace {

// Overlap of the interval [a0, a1] with [b0, b1]; 0 when they do not meet.
double Overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// Tributary interval of line i: the midpoints between it and its neighbours, the beam's
// edges (0 and Edge) outermost.
void TributarySpan(const std::vector<double>& Lines, int I, double Edge, double& From, double& To) {
  const int last = static_cast<int>(Lines.size()) - 1;
  From = I == 0 ? 0 : (Lines[I - 1] + Lines[I]) / 2;
  To = I == last ? Edge : (Lines[I] + Lines[I + 1]) / 2;
}

// The design load on an edge over a length Width of which Loaded carries the variable
// load (kN from kN/m and mm): gamma,G Gk on the whole length and gamma,Q Qk on the loaded
// part. With its variable loads everywhere (Whole) a combination takes the edge's design
// line load at once, otherwise the two parts each on its own: the sums differ in their
// last bits only, and each form stays as the combinations have always been loaded, so
// that no combination's pivots and forces change.
double EdgeLoad(bool Whole, double Width, double Loaded, double DesignLoad, double GammaG, double Gk,
                double GammaQ, double Qk) {
  if (Whole) return Width * DesignLoad / 1000;
  return (Width * GammaG * Gk + Loaded * GammaQ * Qk) / 1000;
}

}  // namespace

std::vector<TLoadCombination> LoadCombinations(const TKVInput& Input) {
  std::vector<TLoadCombination> list = {{"K1", TVariableSide::All, 0}};
  if (!Input.PartialCombinations) return list;
  list.reserve(5);
  list.push_back({"K2", TVariableSide::Left, Input.L / 2});
  list.push_back({"K3", TVariableSide::Right, Input.L / 2});
  if (Input.HasOpening) {
    const double cut = Input.OpX + Input.OpW / 2;
    list.push_back({"K4", TVariableSide::Left, cut});
    list.push_back({"K5", TVariableSide::Right, cut});
  }
  return list;
}

TTrussModel::TTrussModel(std::shared_ptr<const TTrussGrid> Grid, TLoadCombination Combination)
    : Input(Grid->Input),
      Material(Grid->Material),
      Combination(std::move(Combination)),
      SharedGrid(std::move(Grid)) {}

TTrussModel::TTrussModel(const TKVInput& Input) : Input(Input), LaysOwnGrid(true) {
  DeriveMaterial(this->Input, Material);
}

const TTrussGrid& TTrussModel::Grid() const {
  static const TTrussGrid kNoGrid;
  return SharedGrid ? *SharedGrid : kNoGrid;
}

void TTrussModel::PlaceLoads() {
  if (!SharedGrid) SharedGrid = std::make_shared<const TTrussGrid>(Input);
  const TTrussGrid& g = *SharedGrid;
  Nodes = g.Nodes;
  Members = g.Members;
  Result.ColumnChecks.assign(Input.ColumnLoads.size(), TColumnCheck{});
  for (std::size_t i = 0; i < Result.ColumnChecks.size() && i < g.ColumnNodes.size(); ++i)
    Result.ColumnChecks[i].Node = g.ColumnNodes[i];

  const TKVInput& in = Input;
  TTrussLoads& l = Loads;
  l.QTopEd = in.GammaG * in.gkTop + in.GammaQ * in.qkTop;
  l.QBottomEd = in.GammaG * in.gkBottom + in.GammaQ * in.qkBottom;
  const TVariableSide side = Combination.Side;
  l.LoadedFrom = side == TVariableSide::Right ? Combination.CutX : 0;
  l.LoadedTo = side == TVariableSide::Left ? Combination.CutX : in.L;
  const bool whole = side == TVariableSide::All;
  const int top = g.RowCount - 1;
  for (int k = 0; k < g.ColCount; ++k) {
    double left, right;
    TributarySpan(g.XLines, k, in.L, left, right);
    // The permanent part over the whole interval, the variable part over its loaded stretch.
    const double width = right - left, loaded = Overlap(left, right, l.LoadedFrom, l.LoadedTo);
    Nodes[g.NodeIndex(top, k)].Fy -=
        EdgeLoad(whole, width, loaded, l.QTopEd, in.GammaG, in.gkTop, in.GammaQ, in.qkTop);
    Nodes[g.NodeIndex(0, k)].Fy -=
        EdgeLoad(whole, width, loaded, l.QBottomEd, in.GammaG, in.gkBottom, in.GammaQ, in.qkBottom);
  }

  double area = in.L * in.H;
  if (in.HasOpening) area -= in.OpW * in.OpH;
  l.SelfWeightEd = in.GammaG * in.UnitWeight * in.b * area * 1e-9;  // kN from kN/m3 and mm3

  std::vector<double> share(Nodes.size(), 0.0);
  double sum = 0;
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    const TTrussNode& n = Nodes[i];
    if (!n.Active) continue;
    double left, right, bottom, topY;
    TributarySpan(g.XLines, n.Col, in.L, left, right);
    TributarySpan(g.YLines, n.Row, in.H, bottom, topY);
    double a = (right - left) * (topY - bottom);
    if (in.HasOpening) {
      a -= Overlap(left, right, in.OpX, in.OpX + in.OpW) * Overlap(bottom, topY, in.OpY, in.OpY + in.OpH);
    }
    share[i] = std::max(0.0, a);
    sum += share[i];
  }
  if (sum > 0) {
    for (std::size_t i = 0; i < Nodes.size(); ++i)
      Nodes[i].Fy -= share[i] * l.SelfWeightEd / sum;
  }
  // Each column's design load on the top-row node the grid gave it; off the loaded
  // stretch (by its centre) only its permanent part.
  l.ColumnLoadsEd = 0;
  double columnsVariable = 0;
  for (std::size_t i = 0; i < Result.ColumnChecks.size(); ++i) {
    TColumnCheck& check = Result.ColumnChecks[i];
    const TColumnLoad& load = in.ColumnLoads[i];
    if (CarriesVariable(load)) {
      check.FEd = ColumnLoadEd(in, load);
      columnsVariable += in.GammaQ * load.Qk;
    } else {
      check.FEd = in.GammaG * load.Gk;
    }
    Nodes[check.Node].Fy -= check.FEd;
    l.ColumnLoadsEd += check.FEd;
  }
  // Both edges' loads summed as they always were: over the whole beam by the design line
  // loads, over part of it the permanent and the variable loads each on their own.
  const double loadedLength = l.LoadedTo - l.LoadedFrom;
  const double edgesEd = loadedLength == in.L
                             ? (l.QTopEd + l.QBottomEd) * in.L / 1000
                             : in.GammaG * (in.gkTop + in.gkBottom) * in.L / 1000 +
                                   in.GammaQ * (in.qkTop + in.qkBottom) * loadedLength / 1000;
  l.TotalLoadEd = edgesEd + l.SelfWeightEd + l.ColumnLoadsEd;
  l.VariableLoadEd = in.GammaQ * (in.qkTop + in.qkBottom) * loadedLength / 1000 + columnsVariable;
}

}  // namespace kv
