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

bool TTrussModel::Solve(const TSolveOptions& Options) {
  // A model on a shared grid was made from an input the calculation run validated; one
  // that lays its own checks its input as it is now, and leaves its results as they
  // were when the input is not valid.
  if (LaysOwnGrid) {
    std::string invalid;
    if (!ValidateInput(Input, invalid)) {
      Result.ErrorText = invalid;
      return false;
    }
    SharedGrid.reset();
  }
  Result = TTrussResult();
  Result.Method = Options.Method;
  PlaceLoads();
  // An optimal run whose forces leave the loads unbalanced counts as failed: the
  // simplex can end on a basis distorted by pivots on rounding noise.
  const auto balanced = [this] {
    ComputeReactions();
    if (Result.EquilibriumError <= EquilibriumTolerance()) return true;
    Result.LPRejectedError = std::max(Result.LPRejectedError, Result.EquilibriumError);
    return false;
  };
  if (Options.Method == TMethod::Optimisation) {
    Result.LPStatus = SolveLP(true, Options);
    if (Result.LPStatus == TLPStatus::Optimal && balanced()) {
      Result.StrutLimitMet = true;
    } else {
      Result.LPStatus = SolveLP(false, Options);
      if (Result.LPStatus != TLPStatus::Optimal || !balanced()) {
        Result.OptimisationFailed = true;
        Result.Method = TMethod::Stiffness;
      }
    }
  }
  if (Result.Method != TMethod::Optimisation && !RunStiffnessIteration(Result.Method)) return false;
  ComputeReactions();
  ComputeStresses();
  ComputeColumnChecks();
  ListChecks();
  return ResultsStand();
}

bool TTrussModel::ResultsStand() {
  // Whatever the input, a force that overflowed must never reach a report as a design.
  if (!ResultsFinite()) {
    Result.ErrorText = "Proračun nije dao konačne sile - provjerite ulazne podatke.";
    return false;
  }
  // Nor may a force field that does not carry the loads.
  if (Result.EquilibriumError > EquilibriumTolerance()) {
    Result.ErrorText = "Proračun nije dao polje sila u ravnoteži (greška " +
                       FloatToTextComma(Result.EquilibriumError, 1) + " kN) - provjerite ulazne podatke.";
    return false;
  }
  Result.ErrorText.clear();
  return true;
}

double TTrussModel::EquilibriumTolerance() const {
  return std::max(kEquilibriumFloor, kEquilibriumRelative * Loads.TotalLoadEd);
}

bool TTrussModel::ResultsFinite() const {
  using std::isfinite;
  for (const TTrussMember& m : Members)
    if (!isfinite(m.Force) || !isfinite(m.Stress) || !isfinite(m.Utilisation)) return false;
  for (const TTrussNode& n : Nodes)
    if (!isfinite(n.Rx) || !isfinite(n.Ry)) return false;
  for (const TColumnCheck& c : Result.ColumnChecks)
    if (!isfinite(c.SplitForce)) return false;
  for (const TCheck& c : Result.Checks)
    if (!isfinite(c.Demand) || !isfinite(c.Capacity) || !isfinite(c.Util)) return false;
  const TTrussResult& r = Result;
  return isfinite(r.ReactionLeft) && isfinite(r.ReactionRight) && isfinite(r.EquilibriumError);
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
  double& error = Result.EquilibriumError;
  error = 0;
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    TTrussNode& n = Nodes[i];
    n.Rx = 0;
    n.Ry = 0;
    if (!n.Active) continue;
    if (n.FixX)
      n.Rx = -rx[i];
    else
      error = std::max(error, std::abs(rx[i]));
    if (n.FixY)
      n.Ry = -ry[i];
    else
      error = std::max(error, std::abs(ry[i]));
  }
  Result.ReactionLeft = Nodes[Grid().LeftSupportNode].Ry;
  Result.ReactionRight = Nodes[Grid().RightSupportNode].Ry;
  Result.EquilibriumError = std::max(
      Result.EquilibriumError, std::abs(Result.ReactionLeft + Result.ReactionRight - Loads.TotalLoadEd));
}

void TTrussModel::ComputeStresses() {
  // Two crossing struts share the cell's full diagonal width in proportion to their forces.
  for (TTrussMember& m : Members) {
    if (m.Partner < 0 || m.Force >= 0) continue;
    const double n = m.Force;
    const double p = std::min(0.0, Members[m.Partner].Force);
    m.Width = std::max(m.Width, m.DiagWidth * n / (n + p));
  }
  TTrussResult& r = Result;
  r.MaxStrutUtil = 0;
  r.MaxStrutMember = -1;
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
    if (m.Utilisation > r.MaxStrutUtil) {
      r.MaxStrutUtil = m.Utilisation;
      r.MaxStrutMember = static_cast<int>(i);
    }
  }
  r.BearingStressLeft = r.ReactionLeft * 1000 / (b * Input.a);
  r.BearingStressRight = r.ReactionRight * 1000 / (b * Input.a);
  // Each bearing node by the ties anchored in it; the main tie makes it CCT.
  r.BearingTiesLeft = NodeTies(Grid().LeftSupportNode, r.ReactionLeft);
  r.BearingTiesRight = NodeTies(Grid().RightSupportNode, r.ReactionRight);
  r.BearingTypeLeft = NodeTypeOfTies(r.BearingTiesLeft);
  r.BearingTypeRight = NodeTypeOfTies(r.BearingTiesRight);
  r.BearingUtilLeft = r.BearingStressLeft / NodeStrength(Material, r.BearingTypeLeft);
  r.BearingUtilRight = r.BearingStressRight / NodeStrength(Material, r.BearingTypeRight);
  r.TopLoadStress = Loads.QTopEd / b;  // kN/m over mm gives MPa
  r.TopNodeUtil = r.TopLoadStress / Material.SigRdCCC;
}

void TTrussModel::ListChecks() {
  TTrussResult& r = Result;
  r.Checks.clear();
  r.Checks.reserve(4 + 2 * r.ColumnChecks.size());  // the references below stay valid
  const auto add = [&](TCheckKind Kind, const char* Clause, double Demand, double Capacity, double Util,
                       const char* Unit) -> TCheck& {
    TCheck c;
    c.Kind = Kind;
    c.Clause = Clause;
    c.Demand = Demand;
    c.Capacity = Capacity;
    c.Util = Util;
    c.Unit = Unit;
    r.Checks.push_back(c);
    return r.Checks.back();
  };
  const bool strut = r.MaxStrutMember >= 0;
  const TTrussMember* s = strut ? &Members[static_cast<std::size_t>(r.MaxStrutMember)] : nullptr;
  TCheck& struts = add(TCheckKind::Strut, "6.5.2", strut ? s->Stress : 0,
                       strut ? s->StressLimit : Material.SigRdStrut, r.MaxStrutUtil, "MPa");
  struts.Member = r.MaxStrutMember;
  struts.FailWarning =  // the utilisation comes in as the check's envelope gives it
      "Prekoračena nosivost tlačnog štapa (iskorištenost %.2f) - povećajte debljinu ili klasu betona.";
  const char* const bearingWarning =
      "Prekoračena nosivost ležajnog čvora - povećajte duljinu oslonca ili debljinu nosača.";
  TCheck& left = add(TCheckKind::BearingLeft, "6.5.4", r.BearingStressLeft,
                     NodeStrength(Material, r.BearingTypeLeft), r.BearingUtilLeft, "MPa");
  left.Node = Grid().LeftSupportNode;
  left.FailWarning = bearingWarning;
  TCheck& right = add(TCheckKind::BearingRight, "6.5.4", r.BearingStressRight,
                      NodeStrength(Material, r.BearingTypeRight), r.BearingUtilRight, "MPa");
  right.Node = Grid().RightSupportNode;
  right.FailWarning = bearingWarning;
  add(TCheckKind::TopNode, "6.5.4", r.TopLoadStress, Material.SigRdCCC, r.TopNodeUtil, "MPa").FailWarning =
      "Prekoračena nosivost čvora pod opterećenjem na gornjem rubu.";
  for (std::size_t i = 0; i < r.ColumnChecks.size(); ++i) {
    const TColumnCheck& c = r.ColumnChecks[i];
    const int number = static_cast<int>(i) + 1;
    TCheck& node = add(TCheckKind::ColumnNode, "6.5.4", c.NodeStress, c.NodeStressLimit, c.NodeUtil, "MPa");
    node.Node = c.Node;
    node.Load = static_cast<int>(i);
    node.FailWarning = Format(
        "Sila %d: prekoračena nosivost čvora ispod ploče - povećajte ploču ili klasu betona.", {number});
    TCheck& area = add(TCheckKind::ColumnArea, "6.7", c.FEd, c.FRdu, c.AreaUtil, "kN");
    area.Node = c.Node;
    area.Load = static_cast<int>(i);
    area.FailWarning = Format(
        "Sila %d: prekoračena nosivost djelomično opterećene površine - povećajte ploču ili klasu betona.",
        {number});
  }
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

double TTrussModel::StrutCapacity(int Member) const {
  const TTrussMember& m = Members[Member];
  const double sigma = m.TopChord ? Material.SigRdChord : Material.SigRdStrut;
  return sigma * Input.b * m.Width / 1000;  // MPa * mm2 gives N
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
