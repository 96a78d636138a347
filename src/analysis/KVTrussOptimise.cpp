// Layout optimisation: the least tie volume among the force fields in equilibrium
// with the nodal loads, optionally with every strut within its concrete capacity.
// Per member a tension variable (column 2i) and a compression variable (2i+1).
#include <cmath>

#include "analysis/KVTruss.h"

namespace kv {

namespace {

constexpr int kNoEquation = -1;

}  // namespace

void TTrussModel::BuildLP(bool WithStrutLimit, const TSolveOptions& Options, TDoubleMat& A, TDoubleArr& B,
                          TDoubleArr& C, TDoubleArr& Upper) const {
  // One equilibrium row per free direction of an active node; supports and the
  // opening zone have none, so reactions are free and zone loads are not carried.
  std::vector<int> rowX(Nodes.size(), kNoEquation), rowY(Nodes.size(), kNoEquation);
  int rows = 0;
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    const TTrussNode& n = Nodes[i];
    if (!n.Active) continue;
    if (!n.FixX) rowX[i] = rows++;
    if (!n.FixY) rowY[i] = rows++;
  }
  const int cols = 2 * static_cast<int>(Members.size());
  A.assign(rows, TDoubleArr());
  for (TDoubleArr& row : A)
    row.assign(cols, 0.0);  // zeroed where it lies: one pass over each row's memory
  B.assign(rows, 0.0);
  C.assign(cols, 0.0);
  Upper.assign(cols, kLPNoUpperBound);
  auto add = [&](int row, int member, double coefficient) {
    if (row == kNoEquation) return;
    A[row][2 * member] += coefficient;
    A[row][2 * member + 1] += -coefficient;
  };
  for (int i = 0; i < static_cast<int>(Members.size()); ++i) {
    const TTrussMember& m = Members[i];
    add(rowX[m.NodeI], i, m.Cx);
    add(rowY[m.NodeI], i, m.Cy);
    add(rowX[m.NodeJ], i, -m.Cx);
    add(rowY[m.NodeJ], i, -m.Cy);
    // An inclined tie is paid as the orthogonal bar path that replaces it.
    double tieCost =
        m.Kind == TMemberKind::Diagonal ? (std::abs(m.Cx) + std::abs(m.Cy)) * m.Length : m.Length;
    if (m.Group == TMemberGroup::Web) tieCost *= Options.WebTieCostFactor;
    C[2 * i] = tieCost;
    C[2 * i + 1] = Options.StrutCostFactor * m.Length;
    if (WithStrutLimit) Upper[2 * i + 1] = StrutCapacity(i);
  }
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    if (rowX[i] != kNoEquation) B[rowX[i]] = -Nodes[i].Fx;
    if (rowY[i] != kNoEquation) B[rowY[i]] = -Nodes[i].Fy;
  }
}

TLPStatus TTrussModel::SolveLP(bool WithStrutLimit, const TSolveOptions& Options) {
  TDoubleMat a;
  TDoubleArr rhs, cost, upper;
  BuildLP(WithStrutLimit, Options, a, rhs, cost, upper);
  TDoubleArr x;
  double objective = 0;
  const TLPStatus status = Simplex(static_cast<int>(rhs.size()), static_cast<int>(cost.size()), a, rhs, cost,
                                   upper, x, objective, Result.LPIterations, {Options.SimplexThreads});
  if (status == TLPStatus::Optimal) {
    for (std::size_t i = 0; i < Members.size(); ++i)
      Members[i].Force = x[2 * i] - x[2 * i + 1];
  }
  return status;
}

}  // namespace kv
