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

}  // namespace

void TReinfDesign::DesignMesh() {
  // Requirement of both faces together, mm2/m: a web tie's force spread over its
  // width, or over the height or length a diagonal spans (10^6: kN to N, per m).
  // The largest over the combinations.
  double rH = 0, rV = 0;
  for (const TTrussModel* model : Combinations) {
    for (const TTrussMember& m : model->Members) {
      if (m.Force <= 0 || m.Group != TMemberGroup::Web) continue;
      const double perMetre = m.Force * 1e6 / Material.fyd;
      if (m.Kind == TMemberKind::Horizontal) {
        rH = std::max(rH, perMetre / m.Width);
      } else if (m.Kind == TMemberKind::Vertical) {
        rV = std::max(rV, perMetre / m.Width);
      } else {
        const TTrussNode& i = model->Nodes[static_cast<std::size_t>(m.NodeI)];
        const TTrussNode& j = model->Nodes[static_cast<std::size_t>(m.NodeJ)];
        const double dy = std::max(1.0, std::fabs(j.Y - i.Y));
        const double dx = std::max(1.0, std::fabs(j.X - i.X));
        rH = std::max(rH, std::fabs(m.Cx) * perMetre / dy);
        rV = std::max(rV, std::fabs(m.Cy) * perMetre / dx);
      }
    }
  }
  rV = std::max(rV, Model.Loads.QBottomEd * 1000 / Material.fyd);  // hanging the bottom load
  MeshReqH = rH / 2;
  MeshReqV = rV / 2;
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
