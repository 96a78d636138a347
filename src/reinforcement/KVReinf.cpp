// Design run, tie bars and the final checks of the concrete.
#include <algorithm>
#include <array>
#include <functional>

#include "platform/Format.h"
#include "reinforcement/KVReinf.h"

namespace kv {
namespace {

// Tie bar diameters in the order they are tried, mm.
constexpr std::array<double, 9> kTieDiameters = {8, 10, 12, 14, 16, 20, 25, 28, 32};
constexpr double kLargestTieDiameter = 32;
constexpr double kNoChoiceCost = 1e30;
constexpr double kBarSurcharge = 0.02;  // per bar: fewer, larger bars win at similar areas
constexpr double kCostMargin = 1;       // mm2: the smaller diameter wins a near tie
// A stiffness iteration whose last solve still moved a force by more than this share of
// the largest force has not settled: its forces depend on the number of solves.
constexpr double kUnsettledForceChange = 0.05;

}  // namespace

TReinfDesign::TReinfDesign(const TTrussModel& Model, std::vector<const TTrussModel*> Others)
    : Model(Model), Input(Model.Input), Material(Model.Material) {
  Combinations.push_back(&Model);
  Combinations.insert(Combinations.end(), Others.begin(), Others.end());
}

void TReinfDesign::Warn(const std::string& Msg) {
  Warnings.push_back(Msg);
}

std::string TReinfDesign::CombinationName(std::size_t Index) const {
  return Combinations.size() > 1 ? Combinations[Index]->Arrangement.Name : std::string();
}

namespace {

// A later combination takes over as the governing one only when its value exceeds the
// largest so far by more than the solves' rounding noise, so that equal results (a tie
// group no combination loads, 1e-12 kN apart) stay with the first combination, K1.
constexpr double kGoverningMargin = 1e-6;  // kN, or a utilisation

}  // namespace

void Envelop(double Value, bool First, const std::string& Name, double& Largest, std::string& Governing) {
  if (!First && Value <= Largest) return;
  if (First || Value > Largest + kGoverningMargin) Governing = Name;
  Largest = Value;
}

TCheckEnvelope TReinfDesign::Envelope(const std::function<double(const TTrussModel&)>& Util) const {
  TCheckEnvelope envelope;
  for (std::size_t i = 0; i < Combinations.size(); ++i) {
    Envelop(Util(*Combinations[i]), i == 0, CombinationName(i), envelope.Util, envelope.Governing);
  }
  return envelope;
}

void TReinfDesign::EnvelopeChecks() {
  StrutCheck = Envelope([](const TTrussModel& m) { return m.MaxStrutUtil; });
  BearingLeftCheck = Envelope([](const TTrussModel& m) { return m.BearingUtilLeft; });
  BearingRightCheck = Envelope([](const TTrussModel& m) { return m.BearingUtilRight; });
  TopNodeCheck = Envelope([](const TTrussModel& m) { return m.TopNodeUtil; });
  ColumnNodeChecks.clear();
  ColumnAreaChecks.clear();
  for (std::size_t k = 0; k < Model.ColumnChecks.size(); ++k) {
    ColumnNodeChecks.push_back(Envelope([k](const TTrussModel& m) { return m.ColumnChecks[k].NodeUtil; }));
    ColumnAreaChecks.push_back(Envelope([k](const TTrussModel& m) { return m.ColumnChecks[k].AreaUtil; }));
  }
}

double TReinfDesign::MaxConcreteUtil() const {
  double largest = 0;
  for (const TTrussModel* m : Combinations)
    largest =
        std::max({largest, m->BearingUtilRight, m->BearingUtilLeft, m->MaxStrutUtil, m->MaxColumnUtil()});
  return largest;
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
  DesignTie(MainTie, "Glavna donja zatega", TMemberGroup::MainTie, 4, 12, 12);
  DesignTie(TopEdge, "Gornji rub", TMemberGroup::TopChord, 2, 4, 12);
  if (Input.HasOpening) {
    DesignTie(TieBelowOpening, "Zatega ispod otvora", TMemberGroup::BelowOpening, 4, 8, 12);
    DesignTie(TieAboveOpening, "Zatega iznad otvora", TMemberGroup::AboveOpening, 4, 8, 12);
    DesignTie(OpeningVerticals, "Vertikale uz otvor", TMemberGroup::OpeningVertical, 4, 8, 12);
  } else {
    // The opening bars' anchorage length is defined for every beam.
    TieBelowOpening.Diameter = 12;
    TieAboveOpening.Diameter = 12;
  }
  DesignMesh();
  DesignAnchorage();
  BuildPositions();
  ComputeQuantities();
  FinalChecks();
}

void TReinfDesign::DesignTie(TTieDesign& Tie, const std::string& Name, TMemberGroup Group, int MinCount,
                             int MaxCount, double MinDiameter) {
  Tie.Name = Name;
  Tie.Group = Group;
  // The largest force over the combinations: the bars then carry each combination's model.
  const TCheckEnvelope largest = Envelope([Group](const TTrussModel& m) {
    int member = -1;
    return m.MaxTieForce(Group, member);
  });
  Tie.Force = largest.Util;
  Tie.Governing = largest.Governing;
  Tie.AsReq = Tie.Force * 1000 / Material.fyd;  // kN to N over MPa gives mm2
  Tie.Count = MinCount;
  Tie.Diameter = MinDiameter;
  double bestCost = kNoChoiceCost;
  for (double d : kTieDiameters) {
    if (d < MinDiameter) continue;
    for (int n = MinCount; n <= MaxCount; n += 2) {
      const double area = n * BarArea(d);
      if (area < Tie.AsReq) continue;
      const double cost = area * (1 + kBarSurcharge * n);
      if (cost < bestCost - kCostMargin) {
        bestCost = cost;
        Tie.Count = n;
        Tie.Diameter = d;
      }
      break;  // larger counts of this diameter only cost more
    }
  }
  if (bestCost > kNoChoiceCost / 10) {
    Tie.Count = MaxCount;
    Tie.Diameter = kLargestTieDiameter;
    Warn(Format("%s: potrebna armatura %.0f mm2 premašuje %d%s%.0f - povećajte debljinu nosača.",
                {Name, Tie.AsReq, MaxCount, "@", kLargestTieDiameter}));
  }
  Tie.AsProv = BarArea(Tie.Diameter) * Tie.Count;
  Tie.Util = Tie.AsProv > 0 ? Tie.AsReq / Tie.AsProv : 0;
}

void TReinfDesign::FinalChecks() {
  // Strict comparisons: a utilisation of exactly 1 and L/H of exactly 3 pass.
  if (StrutCheck.Util > 1)
    Warn(Format(
        "Prekoračena nosivost tlačnog štapa (iskorištenost %.2f) - povećajte debljinu ili klasu betona.",
        {StrutCheck.Util}));
  if (std::max(BearingLeftCheck.Util, BearingRightCheck.Util) > 1)
    Warn("Prekoračena nosivost ležajnog čvora - povećajte duljinu oslonca ili debljinu nosača.");
  if (TopNodeCheck.Util > 1) Warn("Prekoračena nosivost čvora pod opterećenjem na gornjem rubu.");
  for (std::size_t i = 0; i < ColumnNodeChecks.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (ColumnNodeChecks[i].Util > 1)
      Warn(Format("Sila %d: prekoračena nosivost čvora ispod ploče - povećajte ploču ili klasu betona.",
                  {number}));
    if (ColumnAreaChecks[i].Util > 1)
      Warn(Format(
          "Sila %d: prekoračena nosivost djelomično opterećene površine - povećajte ploču ili klasu betona.",
          {number}));
  }
  if ((Model.XRightSupport - Model.XLeftSupport) / Input.H > 3)
    Warn("L/H > 3 - nosač nije zidni nosač prema HRN EN 1992-1-1, 5.3.1(3).");
  // The stiffness iteration of the combination that settled least speaks for all.
  const TTrussModel* least = Combinations.front();
  for (const TTrussModel* m : Combinations)
    if (m->LastForceChange > least->LastForceChange) least = m;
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
