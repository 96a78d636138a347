// Stiffness iteration: the ground structure as a pin-jointed truss solved by the
// displacement method, member stiffnesses adjusted to their state between solves, for
// a fixed number of solves or until the forces settle.
// EA kN, stiffness kN/mm, displacements mm. Degree of freedom 2i is x of node i, 2i+1 y.
#include <algorithm>
#include <cmath>

#include "analysis/KVRowKernels.h"
#include "analysis/KVTruss.h"

namespace kv {

namespace {

constexpr double kSingularPivot = 1e-12;  // a largest pivot below this means an unstable model
constexpr double kMinTieSteelRatio =
    0.002;  // a named tie keeps at least this share of its strut section in steel
constexpr double kCrackedWebFactor = 0.02;  // tension stiffness of cracked web concrete relative to steel
// Solves of the iteration with its fixed number of steps; the last one gives the forces.
constexpr int kStiffnessSolves = 8;

}  // namespace

void TTrussModel::SetStiffness(bool Initial) {
  const double b = Input.b;
  const double t = 2 * std::max(0.001 * b, 0.15);
  for (TTrussMember& m : Members) {
    const double w = m.Width;
    const double n = m.Force;
    double target;
    if (Initial || n <= 0) {
      target = Material.Ecm * b * w;  // uncracked concrete
    } else if (m.Group != TMemberGroup::Web) {
      const double asMm2 = std::max(n * 1000 / Material.fyd, kMinTieSteelRatio * b * w);
      target = asMm2 * Input.Es;
    } else {
      target = kCrackedWebFactor * Input.Es * t * w;
    }
    m.EA = Initial ? target : (m.EA + target) / 2;  // half-way steps damp the iteration
  }
}

// One banded Gaussian elimination from assembly to back-substitution, in one piece: its
// steps share the band and each row's last non-zero, which parting them would only pass
// from step to step.
bool TTrussModel::SolveStiffness() {
  const int order = 2 * static_cast<int>(Nodes.size());
  std::vector<double> k(static_cast<std::size_t>(order) * order, 0.0);
  auto at = [&](int r, int c) -> double& { return k[static_cast<std::size_t>(r) * order + c]; };
  std::vector<double> f(order, 0.0);
  std::vector<bool> restrained(order, false);
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    const TTrussNode& n = Nodes[i];
    f[2 * i] = n.Fx;
    f[2 * i + 1] = n.Fy;
    restrained[2 * i] = n.FixX || !n.Active;
    restrained[2 * i + 1] = n.FixY || !n.Active;
  }
  // Node numbering is row-major, so every member couples degrees of freedom at most
  // `band` apart: below the diagonal, entries farther than that are zero and stay zero.
  int band = 0;
  for (const TTrussMember& m : Members) {
    const int dof[4] = {2 * m.NodeI, 2 * m.NodeI + 1, 2 * m.NodeJ, 2 * m.NodeJ + 1};
    const double g[4] = {-m.Cx, -m.Cy, m.Cx, m.Cy};
    const double stiffness = m.EA / m.Length;
    for (int p = 0; p < 4; ++p) {
      for (int q = 0; q < 4; ++q)
        at(dof[p], dof[q]) += stiffness * g[p] * g[q];
    }
    band = std::max(band, std::abs(2 * (m.NodeJ - m.NodeI)) + 1);
  }
  for (int d = 0; d < order; ++d) {
    if (!restrained[d]) continue;
    for (int j = 0; j < order; ++j) {
      at(d, j) = 0;
      at(j, d) = 0;
    }
    at(d, d) = 1;
    f[d] = 0;
  }

  // The last column holding a non-zero in each row: entries beyond it are zero, and an
  // elimination step only carries the pivot row's non-zeros into another row.
  std::vector<int> rowEnd(order);
  for (int r = 0; r < order; ++r) {
    rowEnd[r] = std::min(order - 1, r + band);
    while (rowEnd[r] > r && at(r, rowEnd[r]) == 0)
      --rowEnd[r];
  }

  // Gaussian elimination with partial pivoting, the first largest entry on equal values.
  for (int c = 0; c < order; ++c) {
    const int lastRow = std::min(order - 1, c + band);
    int pivot = c;
    for (int r = c + 1; r <= lastRow; ++r) {
      if (std::abs(at(r, c)) > std::abs(at(pivot, c))) pivot = r;
    }
    if (!(std::abs(at(pivot, c)) >= kSingularPivot)) {
      Result.ErrorText = "Singularna matrica krutosti - model nije stabilan.";
      return false;
    }
    if (pivot != c) {
      const int end = std::max(rowEnd[c], rowEnd[pivot]);
      for (int j = c; j <= end; ++j)
        std::swap(at(c, j), at(pivot, j));
      std::swap(f[c], f[pivot]);
      std::swap(rowEnd[c], rowEnd[pivot]);
    }
    const double* pivotRow = &at(c, 0);
    const double* source = pivotRow + c;
    for (int r = c + 1; r <= lastRow; ++r) {
      double* row = &at(r, 0);
      const double factor = row[c] / pivotRow[c];
      if (factor == 0) continue;
      // row[j] -= factor * pivotRow[j] for j = c ... rowEnd[c]
      SubtractScaledTerms(row + c, &source, &factor, 1, rowEnd[c] - c + 1);
      f[r] -= factor * f[c];
      rowEnd[r] = std::max(rowEnd[r], rowEnd[c]);
    }
  }
  std::vector<double> u(order, 0.0);
  for (int r = order - 1; r >= 0; --r) {
    double sum = 0;
    for (int j = r + 1; j <= rowEnd[r]; ++j)
      sum += at(r, j) * u[j];
    u[r] = (f[r] - sum) / at(r, r);
  }

  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    Nodes[i].Ux = u[2 * i];
    Nodes[i].Uy = u[2 * i + 1];
  }
  for (TTrussMember& m : Members) {
    const TTrussNode &ni = Nodes[m.NodeI], &nj = Nodes[m.NodeJ];
    m.Force = m.EA / m.Length * ((nj.Ux - ni.Ux) * m.Cx + (nj.Uy - ni.Uy) * m.Cy);
  }
  return true;
}

bool TTrussModel::RunStiffnessIteration(TMethod Method) {
  // Each update moves the stiffnesses only half-way, so an iteration continued until the
  // forces settle takes some 45 solves on the default beam.
  const bool untilSettled = Method == TMethod::StiffnessConverged;
  const int maxSolves = untilSettled ? kMaxConvergedSolves : kStiffnessSolves;
  std::vector<double> previous(Members.size());
  SetStiffness(true);
  int& solves = Result.StiffnessSolves;
  for (solves = 0; solves < maxSolves;) {
    if (solves > 0) SetStiffness(false);
    for (std::size_t i = 0; i < Members.size(); ++i)
      previous[i] = Members[i].Force;
    if (!SolveStiffness()) return false;
    if (++solves < 2) continue;  // the first solve has nothing to compare with
    double change = 0;
    for (std::size_t i = 0; i < Members.size(); ++i)
      change = std::max(change, std::abs(Members[i].Force - previous[i]));
    Result.LastForceChange = change / MaxAbsForce();
    if (untilSettled && Result.LastForceChange < kConvergedForceChange) break;
  }
  return true;
}

}  // namespace kv
