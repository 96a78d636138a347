// The bars that close the web mesh: U-bars around the horizontal bars' ends at the beam's
// ends and beside the opening, U-caps over the vertical bars at the wall's top and at the
// opening's edges. A closing bar beside the opening is placed only where it fits.
#include <algorithm>

#include "platform/Format.h"
#include "reinforcement/KVReinf.h"

namespace kv {
namespace {

constexpr double kOptionalClearance = 20;  // mm between a closing bar's legs and a cover line
// AutoCAD colour indices of the positions' bars in the drawings.
constexpr int kUBarColour = 140;  // blue
constexpr int kUCapColour = 200;  // violet

}  // namespace

void TReinfDesign::BuildUBars(const TLayout& Lay) {
  const TKVInput& in = Input;
  const double c = in.Cover, dH = MeshDiamH, yH = Lay.FaceH.Y, L = in.L;
  const double uLeg = std::min((L - 2 * c) / 2 - 50, Lay.HorizULap);
  const double xo = in.OpX - c, xp = in.OpX + in.OpW + c;  // the opening's cover lines
  const int pos = AddPosition(
      TBarShape::U, in.HasOpening ? "U-šipke - krajevi i bokovi otvora" : "U-šipke - krajevi nosača", dH,
      kUBarColour);
  for (double z : Lay.Levels) {
    const bool beside = BesideOpening(z);
    if (!beside || c + uLeg <= xo - kOptionalClearance)
      AddU(pos, yH, {{c + uLeg, z}, {c, z}, {c, z}, {c + uLeg, z}});
    if (!beside || L - c - uLeg >= xp + kOptionalClearance)
      AddU(pos, yH, {{L - c - uLeg, z}, {L - c, z}, {L - c, z}, {L - c - uLeg, z}});
    if (!beside) continue;
    if (xo - uLeg >= c + dH + kOptionalClearance)
      AddU(pos, yH, {{xo - uLeg, z}, {xo, z}, {xo, z}, {xo - uLeg, z}});
    if (xp + uLeg <= L - c - dH - kOptionalClearance)
      AddU(pos, yH, {{xp + uLeg, z}, {xp, z}, {xp, z}, {xp + uLeg, z}});
  }
  if (Lay.FaceH.Held && !Positions[static_cast<std::size_t>(pos)].Bars.empty())
    Misfit[static_cast<std::size_t>(pos)] = true;
  Positions[static_cast<std::size_t>(pos)].Dims = Format("%.0f / %.0f / %.0f", {uLeg, 2 * yH, uLeg});
  static_cast<void>(ClosePosition());  // its warning says enough
}

void TReinfDesign::BuildUCaps(const TLayout& Lay) {
  const TKVInput& in = Input;
  const double c = in.Cover, dV = MeshDiamV, yV = Lay.yV, capLeg = Lay.CapLeg;
  const double openTop = in.OpY + in.OpH;
  const int pos = AddPosition(
      TBarShape::U, in.HasOpening ? "U-kape - vrh zida i rubovi otvora" : "U-kape - gornji rub zida", dV,
      kUCapColour);

  const double zC = in.H - c - dV / 2;
  for (double x : Lay.Stations) {
    const double xc = x + dV;  // one diameter beside the U-bar's leg
    const bool overOpening = in.HasOpening && in.OpX - c < xc && xc < in.OpX + in.OpW + c;
    if (overOpening && zC - capLeg < openTop + c + kOptionalClearance) continue;
    AddU(pos, yV, {{xc, zC - capLeg}, {xc, zC}, {xc, zC}, {xc, zC - capLeg}});
  }
  if (in.HasOpening) {
    const double z1 = in.OpY - c - dV / 2, z2 = openTop + c + dV / 2;
    for (double x : Lay.Stations) {
      if (!WithinOpening(x)) continue;
      const double xc = x + dV;
      if (z1 - capLeg >= c + 2 * dV + 50)
        AddU(pos, yV, {{xc, z1 - capLeg}, {xc, z1}, {xc, z1}, {xc, z1 - capLeg}});
      if (z2 + capLeg <= in.H - c - 2 * dV - 50)
        AddU(pos, yV, {{xc, z2 + capLeg}, {xc, z2}, {xc, z2}, {xc, z2 + capLeg}});
    }
  }
  Positions[static_cast<std::size_t>(pos)].Dims = Format("%.0f / %.0f / %.0f", {capLeg, 2 * yV, capLeg});
  static_cast<void>(ClosePosition());  // its warning says enough
}

}  // namespace kv
