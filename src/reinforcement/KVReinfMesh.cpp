// Web mesh: distributed horizontal and vertical bars on both faces, from the web
// ties of the model, the load hung from the bottom edge and the wall minimum.
#include <algorithm>
#include <array>
#include <cmath>

#include "reinforcement/KVReinf.h"
#include "reinforcement/KVReinfChoice.h"

namespace kv {
namespace {

constexpr std::array<double, 4> kMeshDiameters = {8, 10, 12, 14};                     // mm
constexpr std::array<double, 7> kMeshSpacings = {300, 250, 200, 175, 150, 125, 100};  // mm, largest first
constexpr double kDiameterSurcharge = 0.025;  // per mm of diameter above 8 mm
constexpr double kCostMargin = 1;             // mm2/m: the smaller bar, then the larger spacing wins a tie
constexpr double kLargestDiameter = 14, kSmallestSpacing = 100;

struct TMeshChoice {
  double Diameter = kLargestDiameter, Spacing = kSmallestSpacing;
  bool Found = false;
};

// Cheapest diameter and spacing giving at least Target mm2/m at no more than SMax.
TMeshChoice ChooseMesh(double Target, double SMax) {
  TCheapestChoice<TMeshChoice> cheapest(kCostMargin);
  for (double d : kMeshDiameters) {
    for (double s : kMeshSpacings) {
      if (s > SMax) continue;
      const double area = BarArea(d) * 1000 / s;
      if (area < Target) continue;
      cheapest.Offer({d, s, true}, area * (1 + kDiameterSurcharge * (d - 8)));
    }
  }
  return cheapest.Found ? cheapest.Best : TMeshChoice();
}

// One web tie's tension spread along a cut: Intensity (mm2/m) over [From, To].
struct TSpread {
  double From, To, Intensity;
  int Member;
};

// The stretch of grid line I's tributary length (midpoints to its neighbours, the beam's
// edges outermost), widened symmetrically to Width where a member is wider (a bearing).
std::pair<double, double> Stretch(const std::vector<double>& Lines, double At, double Edge, double Width) {
  const auto it = std::min_element(Lines.begin(), Lines.end(),
                                   [&](double a, double b) { return std::abs(a - At) < std::abs(b - At); });
  if (it == Lines.end()) return {At - Width / 2, At + Width / 2};  // no grid: centred
  const std::size_t i = static_cast<std::size_t>(it - Lines.begin());
  double from = i == 0 ? 0 : (Lines[i - 1] + Lines[i]) / 2;
  double to = i + 1 == Lines.size() ? Edge : (Lines[i] + Lines[i + 1]) / 2;
  const double wider = (Width - (to - from)) / 2;
  if (wider > 0) from -= wider, to += wider;
  return {from, to};
}

}  // namespace

TMeshDemand LargestCrossing(const TTrussModel& Model, bool Vertical, double Fyd) {
  const TTrussGrid& g = Model.Grid();
  // Positions across the cuts (y for the vertical bars) and along them (x).
  const auto across = [&](const TTrussNode& n) { return Vertical ? n.Y : n.X; };
  const auto along = [&](const TTrussNode& n) { return Vertical ? n.X : n.Y; };
  std::vector<double> levels;
  for (const TTrussNode& n : Model.Nodes)
    levels.push_back(across(n));
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  const std::vector<double>& lines = Vertical ? g.XLines : g.YLines;
  const double edge = Vertical ? Model.Input.L : Model.Input.H;
  const TMemberKind alongBars = Vertical ? TMemberKind::Vertical : TMemberKind::Horizontal;

  TMeshDemand best;
  std::vector<TSpread> spreads;
  for (std::size_t c = 0; c + 1 < levels.size(); ++c) {
    const double lo = levels[c], hi = levels[c + 1];
    spreads.clear();
    for (std::size_t k = 0; k < Model.Members.size(); ++k) {
      const TTrussMember& m = Model.Members[k];
      if (m.Force <= 0 || m.Group != TMemberGroup::Web ||
          m.Kind == (Vertical ? TMemberKind::Horizontal : TMemberKind::Vertical))
        continue;
      const TTrussNode &a = Model.Nodes[static_cast<std::size_t>(m.NodeI)],
                       &b = Model.Nodes[static_cast<std::size_t>(m.NodeJ)];
      if (std::min(across(a), across(b)) > lo || std::max(across(a), across(b)) < hi) continue;
      const double perMetre = m.Force * 1e6 / Fyd;  // kN to N, per metre
      if (m.Kind == alongBars) {
        const auto [from, to] = Stretch(lines, along(a), edge, m.Width);
        spreads.push_back({from, to, perMetre / m.Width, static_cast<int>(k)});
      } else {
        const double span = std::max(1.0, std::fabs(along(b) - along(a)));
        const double share = std::fabs(Vertical ? m.Cy : m.Cx);
        spreads.push_back({std::min(along(a), along(b)), std::max(along(a), along(b)),
                           share * perMetre / span, static_cast<int>(k)});
      }
    }
    // The sum along the cut: a tension ends before another one starting at the same point
    // begins, so that neighbours that only touch do not add.
    std::vector<std::pair<double, double>> steps;
    for (const TSpread& s : spreads) {
      steps.push_back({s.From, s.Intensity});
      steps.push_back({s.To, -s.Intensity});
    }
    std::sort(steps.begin(), steps.end());
    double sum = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      sum += steps[i].second;
      const bool last = i + 1 == steps.size();
      if (last || sum <= best.Required || steps[i + 1].first <= steps[i].first) continue;
      best.Required = sum;
      best.CutAt = (lo + hi) / 2;
      best.From = steps[i].first;
      best.To = steps[i + 1].first;
      best.Members.clear();
      for (const TSpread& s : spreads)
        if (s.From <= best.From && best.To <= s.To) best.Members.push_back(s.Member);
    }
  }
  return best;
}

void TReinfDesign::DesignMesh() {
  // Requirement of both faces together, mm2/m, the largest over the combinations.
  for (std::size_t i = 0; i < Combinations.size(); ++i) {
    for (const bool vertical : {false, true}) {
      TMeshDemand demand = LargestCrossing(*Combinations[i], vertical, Material.fyd);
      TMeshDemand& largest = vertical ? MeshDemandV : MeshDemandH;
      double required = largest.Required;
      std::string governing = largest.Governing;
      Envelop(demand.Required, i == 0, CombinationName(i), required, governing);
      if (i == 0 || governing != largest.Governing) largest = std::move(demand);
      largest.Required = required;
      largest.Governing = governing;
    }
  }
  const double hung = Model.Loads.QBottomEd * 1000 / Material.fyd;  // hanging the bottom load
  MeshReqH = MeshDemandH.Required / 2;
  MeshReqV = std::max(MeshDemandV.Required, hung) / 2;
  MeshMin = std::max(0.001 * Input.b * 1000, 150.0);  // 0.1 % of a metre strip
  MeshSMax = std::min(2 * Input.b, 300.0);

  const TMeshChoice h = ChooseMesh(std::max(MeshMin, MeshReqH), MeshSMax);
  MeshDiamH = h.Diameter;
  MeshSpacingH = h.Spacing;
  if (!h.Found) Warn("Hrptena horizontalna armatura: zahtjev premašuje @14/100.");
  MeshAsH = BarArea(MeshDiamH) * 1000 / MeshSpacingH;

  const TMeshChoice v = ChooseMesh(std::max(MeshMin, MeshReqV), MeshSMax);
  MeshDiamV = v.Diameter;
  MeshSpacingV = v.Spacing;
  if (!v.Found) Warn("Hrptena vertikalna armatura: zahtjev premašuje @14/100.");
  MeshAsV = BarArea(MeshDiamV) * 1000 / MeshSpacingV;
}

}  // namespace kv
