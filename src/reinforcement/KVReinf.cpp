// Design run, tie bars and the final checks of the concrete.
#include <algorithm>
#include <array>
#include <functional>

#include "platform/Format.h"
#include "reinforcement/KVReinf.h"
#include "reinforcement/KVReinfChoice.h"

namespace kv {
namespace {

// Tie bar diameters in the order they are tried, mm.
constexpr std::array<double, 9> kTieDiameters = {8, 10, 12, 14, 16, 20, 25, 28, 32};
constexpr double kLargestTieDiameter = 32;
// The bars of each tie group: even counts (half at each face) from MinCount to MaxCount
// of a diameter no smaller than MinDiameter (mm). The main tie takes two layers of two at
// least; the opening's ties at least 2@12 per face, as the report states.
constexpr TTieRule kMainTieRule{4, 12, 12};
constexpr TTieRule kTopEdgeRule{2, 4, 12};
constexpr TTieRule kOpeningTieRule{4, 8, 12};
// How often the main tie's bars are chosen again for the lever arm of the bars as built:
// more bars raise their centroid only a little, so a second choice settles it.
constexpr int kLeverArmPasses = 2;
// The diameter the opening's bars are anchored with in a beam without an opening, where
// no group gives one (the anchorage length is defined for every beam).
constexpr double kNoOpeningBarDiameter = 12;
// A stiffness iteration whose last solve still moved a force by more than this share of
// the largest force has not settled: its forces depend on the number of solves.
constexpr double kUnsettledForceChange = 0.05;

}  // namespace

TReinfDesign::TReinfDesign(std::vector<const TTrussModel*> Models)
    : Combinations(std::move(Models)),
      Model(*Combinations.front()),
      Input(Model.Input),
      Material(Model.Material) {}

void TReinfDesign::Warn(const std::string& Msg) {
  Warnings.push_back(Msg);
}

std::string TReinfDesign::CombinationName(std::size_t Index) const {
  return Combinations.size() > 1 ? Combinations[Index]->Combination.Name : std::string();
}

void TReinfDesign::EnvelopeChecks() {
  // Every combination's model lists the same checks in the same order. Each check keeps
  // the record of the combination that governs it, with the largest utilisation of all.
  Checks.clear();
  for (std::size_t k = 0; k < Model.Result.Checks.size(); ++k) {
    TCheck governing;
    double largest = 0;
    std::string name;
    for (std::size_t i = 0; i < Combinations.size(); ++i) {
      const std::vector<TCheck>& own = Combinations[i]->Result.Checks;
      if (k >= own.size()) continue;
      const std::string before = name;
      Envelop(own[k].Util, i == 0, CombinationName(i), largest, name);
      if (i == 0 || name != before) governing = own[k];
    }
    governing.Util = largest;
    governing.Governing = name;
    Checks.push_back(governing);
  }
}

const TCheck& TReinfDesign::Check(TCheckKind Kind, int Index) const {
  static const TCheck kNone;
  const TCheck* found = FindCheck(Checks, Kind, Index);
  return found ? *found : kNone;
}

std::vector<const TTieDesign*> TReinfDesign::TieGroups() const {
  if (!Input.HasOpening) return {&MainTie, &TopEdge};
  return {&MainTie, &TieBelowOpening, &TieAboveOpening, &OpeningVerticals, &TopEdge};
}

void TReinfDesign::Design() {
  Warnings.clear();
  EnvelopeChecks();
  TieBelowOpening = TTieDesign();
  TieAboveOpening = TTieDesign();
  OpeningVerticals = TTieDesign();
  DesignTie(MainTie, "Glavna donja zatega", TMemberGroup::MainTie, kMainTieRule);
  DesignTie(TopEdge, "Gornji rub", TMemberGroup::TopChord, kTopEdgeRule);
  if (Input.HasOpening) {
    DesignTie(TieBelowOpening, "Zatega ispod otvora", TMemberGroup::BelowOpening, kOpeningTieRule);
    DesignTie(TieAboveOpening, "Zatega iznad otvora", TMemberGroup::AboveOpening, kOpeningTieRule);
    DesignTie(OpeningVerticals, "Vertikale uz otvor", TMemberGroup::OpeningVertical, kOpeningTieRule);
  } else {
    TieBelowOpening.Diameter = kNoOpeningBarDiameter;
    TieAboveOpening.Diameter = kNoOpeningBarDiameter;
  }
  DesignMesh();
  // The main tie's bars as built may sit higher than the model's tie axis: checked against
  // the force of their own lever arm and chosen again once or twice when they fall short.
  const std::size_t warned = Warnings.size();
  for (int pass = 0;; ++pass) {
    DesignAnchorage();
    BuildPositions();
    if (!MainTieShortOfItsLeverArm(pass < kLeverArmPasses)) break;
    Warnings.resize(warned);  // the layout's own warnings come again with the new bars
  }
  ListTieChecks();
  ComputeQuantities();
  FinalChecks();
}

void TReinfDesign::DesignTie(TTieDesign& Tie, const std::string& Name, TMemberGroup Group,
                             const TTieRule& Rule) {
  Tie.Name = Name;
  Tie.Group = Group;
  // The largest force over the combinations: the bars then carry each combination's model.
  for (std::size_t i = 0; i < Combinations.size(); ++i) {
    int member = -1;
    Envelop(Combinations[i]->MaxTieForce(Group, member), i == 0, CombinationName(i), Tie.Force,
            Tie.Governing);
  }
  Tie.ForceAsBuilt = Tie.Force;
  Tie.AsReq = Tie.Force * 1000 / Material.fyd;  // kN to N over MPa gives mm2
  ChooseTieBars(Tie, Rule);
}

void TReinfDesign::ChooseTieBars(TTieDesign& Tie, const TTieRule& Rule) {
  struct TBars {
    int Count;
    double Diameter;
  };
  TCheapestChoice<TBars> cheapest(kBarCostMargin);
  for (double d : kTieDiameters) {
    if (d < Rule.MinDiameter) continue;
    for (int n = Rule.MinCount; n <= Rule.MaxCount; n += 2) {
      const double area = n * BarArea(d);
      if (area < Tie.AsReq) continue;
      cheapest.Offer({n, d}, area * (1 + kBarSurcharge * n));
      break;  // larger counts of this diameter only cost more
    }
  }
  if (cheapest.Found) {
    Tie.Count = cheapest.Best.Count;
    Tie.Diameter = cheapest.Best.Diameter;
  } else {
    Tie.Count = Rule.MaxCount;
    Tie.Diameter = kLargestTieDiameter;
    Warn(Format("%s: potrebna armatura %.0f mm2 premašuje %d%s%.0f - povećajte debljinu nosača.",
                {Tie.Name, Tie.AsReq, Rule.MaxCount, "@", kLargestTieDiameter}));
  }
  Tie.AsProv = BarArea(Tie.Diameter) * Tie.Count;
  Tie.Util = Tie.AsProv > 0 ? Tie.AsReq / Tie.AsProv : 0;
}

bool TReinfDesign::MainTieShortOfItsLeverArm(bool ChooseAgain) {
  const TTrussGrid& g = Model.Grid();
  const double axis = g.YBottomTie, chord = g.YTopChord;
  TTieDesign& t = MainTie;
  t.ForceAsBuilt = t.Force;
  t.LeverArm = t.LeverArmAsBuilt = 0;
  if (MainCentroid > axis && chord > MainCentroid) {
    // z the model's lever arm, z' the bars': the moment F z the model's tie carries needs
    // F z / z' from bars whose centroid lies higher.
    t.LeverArm = chord - axis;
    t.LeverArmAsBuilt = chord - MainCentroid;
    t.ForceAsBuilt = t.Force * t.LeverArm / t.LeverArmAsBuilt;
  }
  t.AsReq = t.ForceAsBuilt * 1000 / Material.fyd;
  t.Util = t.AsProv > 0 ? t.AsReq / t.AsProv : 0;
  if (MainTie.AsProv >= MainTie.AsReq) return false;
  if (!ChooseAgain) {
    Warn(
        Format("%s: šipke s težištem na y = %.0f mm, iznad osi zatege u modelu (%.0f mm), ne nose silu "
               "%.0f kN na svom kraku - povećajte debljinu ili visinu nosača.",
               {MainTie.Name, MainCentroid, axis, MainTie.ForceAsBuilt}));
    return false;
  }
  ChooseTieBars(MainTie, kMainTieRule);
  return true;
}

void TReinfDesign::ListTieChecks() {
  for (const TTieDesign* tie : TieGroups()) {
    TCheck c;
    c.Kind = TCheckKind::Tie;
    c.Clause = "6.5.3";
    c.Demand = tie->AsReq;
    c.Capacity = tie->AsProv;
    c.Unit = "mm2";
    c.Util = tie->Util;
    c.Governing = tie->Governing;
    c.Group = static_cast<int>(tie->Group);
    c.Fits = tie->Fits;
    Checks.push_back(c);  // a tie that fails was warned of as its bars were chosen or placed
  }
}

void TReinfDesign::FinalChecks() {
  // Each failed check's warning, once: the two bearings share theirs. A warning may show
  // the check's utilisation.
  std::vector<std::string> said;
  for (const TCheck& c : Checks) {
    if (c.Passes() || c.FailWarning.empty()) continue;
    const std::string line = Format(c.FailWarning, {c.Util});
    if (std::find(said.begin(), said.end(), line) != said.end()) continue;
    said.push_back(line);
    Warn(line);
  }
  // A strict comparison: L/H of exactly 3 passes.
  if ((Model.Grid().XRightSupport - Model.Grid().XLeftSupport) / Input.H > 3)
    Warn("L/H > 3 - nosač nije zidni nosač prema HRN EN 1992-1-1, 5.3.1(3).");
  // The stiffness iteration of the combination that settled least speaks for all.
  const TTrussResult* least = &Combinations.front()->Result;
  for (const TTrussModel* m : Combinations)
    if (m->Result.LastForceChange > least->LastForceChange) least = &m->Result;
  const double changePercent = 100 * least->LastForceChange;
  if (least->Method == TMethod::Stiffness && least->LastForceChange > kUnsettledForceChange)
    Warn(
        Format("Metoda pomaka nije konvergirala (promjena sila u zadnjem koraku %.1f %%) - rezultat ovisi o "
               "broju koraka; usporedite s optimizacijom ili metodom pomaka do konvergencije.",
               {changePercent}));
  if (least->Method == TMethod::StiffnessConverged && least->LastForceChange >= kConvergedForceChange)
    Warn(
        Format("Metoda pomaka do konvergencije nije konvergirala u %d koraka (promjena sila u zadnjem koraku "
               "%.2f %%) - usporedite s optimizacijom.",
               {least->StiffnessSolves, changePercent}));
}

}  // namespace kv
