// The analysis run and what later stages read from it: reactions, equilibrium
// error, strut stresses, node checks and member queries.
#include <algorithm>
#include <cmath>

#include "analysis/KVTruss.h"
#include "platform/Format.h"

namespace kv {

namespace {

// Divisor floor of MaxAbsForce, so that a model without forces can be scaled by it (kN).
constexpr double kMinAbsForce = 1e-6;
// Equilibrium tolerance: a field in equilibrium leaves only the rounding of sums over a
// node's members, far below a millionth of the total load (a few millionths of this
// tolerance on valid beams), and a simplex that pivoted on rounding noise leaves
// residuals of hundreds of kN; the absolute floor serves a beam without load (kN).
constexpr double kEquilibriumRelative = 1e-6;
constexpr double kEquilibriumFloor = 1e-3;

}  // namespace

bool TTrussModel::Solve() {
  ErrorText.clear();
  std::string message;
  if (!ValidateInput(Input, message)) {
    ErrorText = message;
    return false;
  }
  BuildGrid();
  BuildMembers();
  AssignGroups();
  ApplyLoads();
  StrutLimitMet = false;
  LPStatus = TLPStatus::NotRun;
  LPRejectedError = 0;
  StiffnessSolves = 0;
  LastForceChange = 0;
  // An optimal run whose forces leave the loads unbalanced counts as failed: the
  // simplex can end on a basis distorted by pivots on rounding noise.
  const auto balanced = [this] {
    ComputeReactions();
    if (EquilibriumError <= EquilibriumTolerance()) return true;
    LPRejectedError = std::max(LPRejectedError, EquilibriumError);
    return false;
  };
  if (Method == TMethod::Optimisation) {
    LPStatus = SolveLP(true);
    if (LPStatus == TLPStatus::Optimal && balanced()) {
      StrutLimitMet = true;
    } else {
      LPStatus = SolveLP(false);
      if (LPStatus != TLPStatus::Optimal || !balanced()) Method = TMethod::Stiffness;
    }
  }
  if (Method != TMethod::Optimisation && !RunStiffnessIteration()) return false;
  ComputeReactions();
  ComputeStresses();
  ComputeColumnChecks();
  return ResultsStand();
}

bool TTrussModel::ResultsStand() {
  // Whatever the input, a force that overflowed must never reach a report as a design.
  if (!ResultsFinite()) {
    ErrorText = "Proračun nije dao konačne sile - provjerite ulazne podatke.";
    return false;
  }
  // Nor may a force field that does not carry the loads.
  if (EquilibriumError > EquilibriumTolerance()) {
    ErrorText = "Proračun nije dao polje sila u ravnoteži (greška " + FloatToTextComma(EquilibriumError, 1) +
                " kN) - provjerite ulazne podatke.";
    return false;
  }
  return true;
}

double TTrussModel::EquilibriumTolerance() const {
  return std::max(kEquilibriumFloor, kEquilibriumRelative * TotalLoadEd);
}

bool TTrussModel::ResultsFinite() const {
  using std::isfinite;
  for (const TTrussMember& m : Members)
    if (!isfinite(m.Force) || !isfinite(m.Stress) || !isfinite(m.Utilisation)) return false;
  for (const TTrussNode& n : Nodes)
    if (!isfinite(n.Rx) || !isfinite(n.Ry)) return false;
  for (const TColumnCheck& c : ColumnChecks)
    if (!isfinite(c.NodeUtil) || !isfinite(c.AreaUtil) || !isfinite(c.SplitForce)) return false;
  return isfinite(ReactionLeft) && isfinite(ReactionRight) && isfinite(EquilibriumError) &&
         isfinite(BearingUtilLeft) && isfinite(BearingUtilRight) && isfinite(TopNodeUtil) &&
         isfinite(MaxStrutUtil);
}

void TTrussModel::ComputeReactions() {
  std::vector<double> rx(Nodes.size()), ry(Nodes.size());
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    rx[i] = Nodes[i].Fx;
    ry[i] = Nodes[i].Fy;
  }
  // A tie pulls its end nodes towards each other.
  for (const TTrussMember& m : Members) {
    rx[m.NodeI] += m.Force * m.Cx;
    ry[m.NodeI] += m.Force * m.Cy;
    rx[m.NodeJ] -= m.Force * m.Cx;
    ry[m.NodeJ] -= m.Force * m.Cy;
  }
  EquilibriumError = 0;
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    TTrussNode& n = Nodes[i];
    n.Rx = 0;
    n.Ry = 0;
    if (!n.Active) continue;
    if (n.FixX)
      n.Rx = -rx[i];
    else
      EquilibriumError = std::max(EquilibriumError, std::abs(rx[i]));
    if (n.FixY)
      n.Ry = -ry[i];
    else
      EquilibriumError = std::max(EquilibriumError, std::abs(ry[i]));
  }
  ReactionLeft = Nodes[LeftSupportNode].Ry;
  ReactionRight = Nodes[RightSupportNode].Ry;
  EquilibriumError = std::max(EquilibriumError, std::abs(ReactionLeft + ReactionRight - TotalLoadEd));
}

void TTrussModel::ComputeStresses() {
  // Two crossing struts share the cell's full diagonal width in proportion to their forces.
  for (TTrussMember& m : Members) {
    if (m.Partner < 0 || m.Force >= 0) continue;
    const double n = m.Force;
    const double p = std::min(0.0, Members[m.Partner].Force);
    m.Width = std::max(m.Width, m.DiagWidth * n / (n + p));
  }
  MaxStrutUtil = 0;
  MaxStrutMember = -1;
  const double b = Input.b;
  for (std::size_t i = 0; i < Members.size(); ++i) {
    TTrussMember& m = Members[i];
    if (m.Force >= 0) {
      m.Stress = m.StressLimit = m.Utilisation = 0;
      continue;
    }
    m.Stress = -m.Force * 1000 / (b * m.Width);
    m.StressLimit = m.TopChord ? Material.SigRdChord : Material.SigRdStrut;
    m.Utilisation = m.Stress / m.StressLimit;
    if (m.Utilisation > MaxStrutUtil) {
      MaxStrutUtil = m.Utilisation;
      MaxStrutMember = static_cast<int>(i);
    }
  }
  BearingStressLeft = ReactionLeft * 1000 / (b * Input.a);
  BearingStressRight = ReactionRight * 1000 / (b * Input.a);
  BearingUtilLeft = BearingStressLeft / Material.SigRdCCT;  // node anchoring the main tie
  BearingUtilRight = BearingStressRight / Material.SigRdCCT;
  TopLoadStress = QTopEd / b;  // kN/m over mm gives MPa
  TopNodeUtil = TopLoadStress / Material.SigRdCCC;
}

double TTrussModel::MaxTieForce(TMemberGroup Group, int& Member) const {
  double best = 0;
  Member = -1;
  for (std::size_t i = 0; i < Members.size(); ++i) {
    if (Members[i].Group == Group && Members[i].Force > best) {
      best = Members[i].Force;
      Member = static_cast<int>(i);
    }
  }
  return best;
}

double TTrussModel::MaxAbsForce() const {
  double best = kMinAbsForce;
  for (const TTrussMember& m : Members)
    best = std::max(best, std::abs(m.Force));
  return best;
}

const char* NodeTypeName(TNodeType Type) {
  switch (Type) {
    case TNodeType::CCC:
      return "CCC";
    case TNodeType::CCT:
      return "CCT";
    case TNodeType::CTT:
      return "CTT";
  }
  return "?";
}

std::string TTrussModel::MemberLabel(int Index) const {
  const TTrussMember& m = Members[Index];
  return Format("%d-%d", {m.NodeI + 1, m.NodeJ + 1});
}

std::string TTrussModel::GroupName(TMemberGroup Group) {
  switch (Group) {
    case TMemberGroup::Web:
      return "hrbat (mreža)";
    case TMemberGroup::MainTie:
      return "glavna donja zatega";
    case TMemberGroup::BelowOpening:
      return "zatega ispod otvora";
    case TMemberGroup::AboveOpening:
      return "zatega iznad otvora";
    case TMemberGroup::OpeningVertical:
      return "vertikala uz otvor";
    case TMemberGroup::TopChord:
      return "gornji pojas";
    default:
      return "?";
  }
}

}  // namespace kv
