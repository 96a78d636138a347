// Checks of the concrete under each column load (EN 1992-1-1): the node under the plate
// (6.5.4), the partially loaded area below it (6.7) and the splitting force that spreads
// the load into the wall (6.5.3(3) with 6.7(4)).
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/KVTruss.h"

namespace kv {

namespace {

constexpr double kNoLimit = std::numeric_limits<double>::infinity();
// Partially loaded area: F,Rdu never exceeds this many times f,cd A,c0 (6.63).
constexpr double kMaxAreaFactor = 3.0;
// Splitting: the share of the load that the tie across a spread carries at most (6.58,
// 6.59), and the factor of a/h in the full discontinuity (6.59).
constexpr double kSplitShare = 0.25;
constexpr double kFullDiscontinuityFactor = 0.7;

// The loads left and right of load Index whose plates lie nearest, or nullptr.
struct TNeighbours {
  const TColumnLoad* Left = nullptr;
  const TColumnLoad* Right = nullptr;
};
TNeighbours NeighboursOf(const TKVInput& In, std::size_t Index) {
  const TColumnLoad& f = In.ColumnLoads[Index];
  TNeighbours n;
  for (std::size_t j = 0; j < In.ColumnLoads.size(); ++j) {
    const TColumnLoad& g = In.ColumnLoads[j];
    if (j == Index) continue;
    if (g.X < f.X && (!n.Left || g.X > n.Left->X)) n.Left = &g;
    if (g.X > f.X && (!n.Right || g.X < n.Right->X)) n.Right = &g;
  }
  return n;
}

// Whether the opening lies under the plate of F (their lengths along the beam overlap).
bool OpeningUnderPlate(const TKVInput& In, const TColumnLoad& F) {
  return In.HasOpening && F.X - F.C / 2 < In.OpX + In.OpW && In.OpX < F.X + F.C / 2;
}

}  // namespace

TSpreadArea LargestSpreadArea(const TKVInput& In, std::size_t Index) {
  const TColumnLoad& f = In.ColumnLoads[Index];
  // The spread must reach h >= c1 - c and h >= t1 - t deep, with t1 = c1 t/c: this much
  // depth per millimetre it grows along the beam.
  const double depthPerLength = std::max(1.0, f.T / f.C);
  // Each constraint bounds the spread's length c1 (mm); the spread is the largest c1
  // that all of them allow.
  const double threePlates = kMaxAreaFactor * f.C;        // c1 <= 3 c
  const double wallThickness = f.C * (In.b / f.T);        // t1 <= b
  const double beamEnds = 2 * std::min(f.X, In.L - f.X);  // within the beam's ends
  const double bottomEdge = f.C + In.H / depthPerLength;  // h within the wall's height
  // Up to the middle of the clear gap between this plate and each neighbour's.
  double neighbours = kNoLimit;
  const TNeighbours n = NeighboursOf(In, Index);
  if (n.Left) {
    const double middle = (n.Left->X + n.Left->C / 2 + f.X - f.C / 2) / 2;
    neighbours = std::min(neighbours, 2 * (f.X - middle));
  }
  if (n.Right) {
    const double middle = (f.X + f.C / 2 + n.Right->X - n.Right->C / 2) / 2;
    neighbours = std::min(neighbours, 2 * (middle - f.X));
  }
  double opening = kNoLimit;
  if (In.HasOpening) {
    // The spread's depth, c1 wide and h deep under the plate, meets the opening only when
    // it is both wider than twice the opening's distance from the centre and deeper than
    // the concrete above the opening: the larger of the two bounds is allowed.
    const double besideOpening = 2 * std::max({0.0, In.OpX - f.X, f.X - (In.OpX + In.OpW)});
    const double aboveOpening = f.C + (In.H - (In.OpY + In.OpH)) / depthPerLength;
    opening = std::max(besideOpening, aboveOpening);
  }
  const double c1 =
      std::max(f.C, std::min({threePlates, wallThickness, beamEnds, bottomEdge, neighbours, opening}));
  TSpreadArea spread;
  spread.C1 = c1;
  spread.T1 = f.T * (c1 / f.C);  // exactly t when the spread is the plate
  spread.Depth = (c1 - f.C) * depthPerLength;
  return spread;
}

void TTrussModel::ComputeColumnChecks() {
  const TKVInput& in = Input;
  const TKVMaterial& mat = Material;
  for (std::size_t i = 0; i < Result.ColumnChecks.size(); ++i) {
    TColumnCheck& c = Result.ColumnChecks[i];
    const TColumnLoad& f = in.ColumnLoads[i];

    // Node under the plate: its type by the ties that meet it in the solved model.
    c.NodeStress = c.FEd * 1000 / (f.C * f.T);  // kN to N over mm2 gives MPa
    c.NodeTies = NodeTies(c.Node, c.FEd);
    c.NodeType = NodeTypeOfTies(c.NodeTies);
    c.NodeStressLimit = NodeStrength(mat, c.NodeType);
    c.NodeUtil = c.NodeStress / c.NodeStressLimit;

    // Partially loaded area (6.63).
    const TSpreadArea spread = LargestSpreadArea(in, i);
    c.Ac0 = f.C * f.T;
    c.C1 = spread.C1;
    c.T1 = spread.T1;
    c.Ac1 = c.C1 * c.T1;
    c.SpreadDepth = spread.Depth;
    c.FRdu = std::min(c.Ac0 * mat.fcd * std::sqrt(c.Ac1 / c.Ac0), kMaxAreaFactor * mat.fcd * c.Ac0) / 1000;
    c.AreaUtil = c.FEd / c.FRdu;

    // Splitting: the load of a plate a = c long spreads to b = 2 e over the wall H deep.
    double e = std::min(f.X, in.L - f.X);
    const TNeighbours n = NeighboursOf(in, i);
    if (n.Left) e = std::min(e, (f.X - n.Left->X) / 2);
    if (n.Right) e = std::min(e, (n.Right->X - f.X) / 2);
    const double a = f.C, b = 2 * e;
    c.SplitWidth = b;
    c.SplitHeight = OpeningUnderPlate(in, f) ? in.H - (in.OpY + in.OpH) : in.H;
    c.FullDiscontinuity = b > c.SplitHeight / 2;
    double t = 0;
    if (c.FullDiscontinuity) {
      const double h = c.SplitHeight / 2;
      t = kSplitShare * (1 - kFullDiscontinuityFactor * a / h) * c.FEd;  // (6.59)
      c.SplitDepth = c.SplitHeight;
    } else {
      t = kSplitShare * (b - a) / b * c.FEd;  // (6.58)
      c.SplitDepth = b;
    }
    c.SplitForce = std::max(0.0, t);
    c.SplitAsReq = c.SplitForce * 1000 / mat.fyd;  // kN to N over MPa gives mm2

    // Across the thickness: the same spread from the plate's depth t to the wall's b.
    c.AcrossForce = std::max(0.0, kSplitShare * (in.b - f.T) / in.b * c.FEd);  // (6.58)
    c.AcrossAsReq = c.AcrossForce * 1000 / mat.fyd;
  }
}

TNodeType NodeTypeOfTies(int Ties) {
  return Ties <= 0 ? TNodeType::CCC : Ties == 1 ? TNodeType::CCT : TNodeType::CTT;
}

double NodeStrength(const TKVMaterial& Material, TNodeType Type) {
  switch (Type) {
    case TNodeType::CCC:
      return Material.SigRdCCC;
    case TNodeType::CCT:
      return Material.SigRdCCT;
    case TNodeType::CTT:
      return Material.SigRdCTT;
  }
  return Material.SigRdCTT;
}

int TTrussModel::NodeTies(int Node, double NodeLoad) const {
  const double tieForce = kNodeTieShare * std::abs(NodeLoad);
  return static_cast<int>(std::count_if(Members.begin(), Members.end(), [&](const TTrussMember& m) {
    return (m.NodeI == Node || m.NodeJ == Node) && m.Force > tieForce;
  }));
}

double TTrussModel::MaxColumnUtil() const {
  double largest = 0;
  for (const TColumnCheck& c : Result.ColumnChecks)
    largest = std::max({largest, c.NodeUtil, c.AreaUtil});
  return largest;
}

}  // namespace kv
