// Steel lengths and masses per diameter, concrete volume, formwork and steel content.
#include <cmath>
#include <numeric>
#include <utility>

#include "reinforcement/KVReinf.h"

namespace kv {
namespace {

// Diameters closer than this pool into one row, so 12.0 and 12.05 mm share a total while 12 and 14
// mm do not.
constexpr double kSameDiameter = 0.1;  // mm: closer diameters share a row

}  // namespace

// Positions must be complete before this runs. It rebuilds Totals and TotalMass from scratch, then
// derives concrete volume, formwork area and steel per cubic metre from Input.
void TReinfDesign::ComputeQuantities() {
  Totals.clear();
  TotalMass = 0;
  for (const TPosition& p : Positions) {
    const double lengthM = p.Count * p.Length / 1000;
    bool found = false;
    for (TDiameterTotal& t : Totals) {
      if (std::fabs(t.Diameter - p.Diameter) < kSameDiameter) {
        t.LengthM += lengthM;
        found = true;
        break;
      }
    }
    if (!found) Totals.push_back({p.Diameter, lengthM, 0});
  }
  // Pairwise swaps leave Totals in ascending diameter order before the masses are added.
  for (std::size_t i = 0; i < Totals.size(); ++i)
    for (std::size_t j = i + 1; j < Totals.size(); ++j)
      if (Totals[j].Diameter < Totals[i].Diameter) std::swap(Totals[i], Totals[j]);
  for (TDiameterTotal& t : Totals) {
    t.Mass = BarMassPerMetre(t.Diameter) * t.LengthM;
    TotalMass += t.Mass;
  }

  const TKVInput& in = Input;
  double volume = in.L * in.H * in.b;                                 // mm3
  // The top face is left open. For example, L=6000, H=2000 and b=300 give 24e6 + 1.2e6 + 1.8e6 =
  // 27e6 mm², which is 27 m².
  double formwork = 2 * in.L * in.H + 2 * in.H * in.b + in.L * in.b;  // mm2: faces, ends, soffit
  if (in.HasOpening) {
    volume -= in.OpW * in.OpH * in.b;
    formwork += -2 * in.OpW * in.OpH + 2 * (in.OpW + in.OpH) * in.b;  // faces less, reveals more
  }
  ConcreteVolume = volume * 1e-9;
  FormworkArea = formwork * 1e-6;
  // A zero or negative volume gives 0 rather than a division by zero.
  SteelPerM3 = ConcreteVolume > 0 ? TotalMass / ConcreteVolume : 0;
}

int BarCount(const TReinfDesign& Design) {
  return std::accumulate(Design.Positions.begin(), Design.Positions.end(), 0,
                         [](int Sum, const TPosition& Position) { return Sum + Position.Count; });
}

}  // namespace kv
