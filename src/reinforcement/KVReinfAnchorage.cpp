// Anchorage of the main tie over the bearings, and the straight extension of the
// bars around the opening.
#include <algorithm>

#include "reinforcement/KVReinf.h"

namespace kv {

double BasicAnchorageLength(double Diameter, double Sigma, double Fbd) {
  return Diameter / 4 * Sigma / Fbd;
}

double LapLength(double Diameter, double Sigma, double Fbd) {
  const double lb = BasicAnchorageLength(Diameter, Sigma, Fbd);
  return std::max({1.5 * lb, 15 * Diameter, 200.0});  // alpha,6 = 1.5 and the minimum lap
}

void TReinfDesign::DesignAnchorage() {
  const double d = MainTie.Diameter;
  const double c = Input.Cover;

  // A support member in compression anchors nothing, so the force starts at 0; the
  // largest over the combinations.
  AnchForce = 0;
  AnchorageGoverning = MainTie.Governing;
  for (std::size_t i = 0; i < Combinations.size(); ++i) {
    const TTrussModel& model = *Combinations[i];
    for (const TTrussMember& m : model.Members) {
      if (m.Group != TMemberGroup::MainTie) continue;
      const bool atSupport =
          m.NodeI == model.Grid().LeftSupportNode || m.NodeJ == model.Grid().LeftSupportNode ||
          m.NodeI == model.Grid().RightSupportNode || m.NodeJ == model.Grid().RightSupportNode;
      if (atSupport) Envelop(m.Force, false, CombinationName(i), AnchForce, AnchorageGoverning);
    }
  }
  // At least a quarter of the tie force.
  if (0.25 * MainTie.Force > AnchForce) AnchorageGoverning = MainTie.Governing;
  AnchForce = std::max(AnchForce, 0.25 * MainTie.Force);
  AnchSigma = std::min(AnchForce * 1000 / MainTie.AsProv, Material.fyd);
  AnchLbRqd = BasicAnchorageLength(d, AnchSigma, Material.fbd);
  AnchLbMin = std::max({0.3 * AnchLbRqd, 10 * d, 100.0});
  AnchAvail = Input.a - c;

  const double straight = std::max(AnchLbMin, AnchLbRqd);
  if (straight <= AnchAvail) {
    Hooked = false;
    AnchLbd = straight;
    HookLeg = 0;
  } else {
    Hooked = true;
    AnchLbd = std::max(AnchLbMin, 0.7 * AnchLbRqd);  // alpha,1 = 0.7 for bent ends
    HookLeg = RoundUpTo(std::max(12 * d, AnchLbd - AnchAvail), 50);
  }
  AnchOK = Input.H - 2 * c - 100 >= HookLeg;
  if (!AnchOK) {
    HookLeg = RoundUpTo(0.5 * Input.H, 50);
    Warn("Sidrenje glavne zatege nije ostvareno - povećajte duljinu oslonca ili predvidite sidrene ploče.");
  }

  // Full yield stress and poor bond for every bar around the opening.
  const double dOpening = std::max(TieBelowOpening.Diameter, TieAboveOpening.Diameter);
  OpeningAnchLen =
      RoundUpTo(std::max(400.0, BasicAnchorageLength(dOpening, Material.fyd, Material.fbdPoor)), 50);
}

}  // namespace kv
