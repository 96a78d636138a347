// Splitting reinforcement under the column loads: the horizontal web mesh within the
// splitting depth below each plate carries what it can; horizontal U-bars laid
// between its levels, inside the cover and clear of the other horizontal bars,
// carry the rest. Each load that needs them gets its own position.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Format.h"
#include "reinforcement/KVReinf.h"
#include "reinforcement/KVReinfChoice.h"

namespace kv {
namespace {

// Splitting bar diameters in the order they are tried, mm.
constexpr std::array<double, 7> kSplitDiameters = {8, 10, 12, 14, 16, 20, 25};
constexpr int kSplittingColour = 34;  // brown
constexpr double kClear = 25;         // mm between a splitting bar and a parallel bar beside it
// mm each U-bar stops short of the middle between two loads, so that the bars of
// neighbouring loads never touch.
constexpr double kNeighbourGap = 25;
// mm a U-bar's legs reach at least on each side of the load's axis.
constexpr double kLeastReach = 100;
constexpr double kAreaTol = 1e-6;   // mm2: rounding noise needs no bar
constexpr double kLevelTol = 1e-6;  // mm: a mesh level on the splitting depth's edge counts

// A horizontal bar already laid: its axis height, diameter and x extent.
struct TRun {
  double Z, D, X0, X1;
};

}  // namespace

bool TReinfDesign::IsSplittingPosition(std::size_t Index) const {
  return std::any_of(Splitting.begin(), Splitting.end(),
                     [Index](const TSplitDesign& s) { return s.Position == static_cast<int>(Index); });
}

void TReinfDesign::BuildSplitting(const TLayout& Lay) {
  Splitting.assign(Input.ColumnLoads.size(), TSplitDesign());
  const TKVInput& in = Input;
  const double c = in.Cover, L = in.L, H = in.H, dH = MeshDiamH, dV = MeshDiamV;

  // Horizontal bars a splitting bar must keep clear of.
  std::vector<TRun> runs;
  runs.push_back({MainTopLayer, MainTie.Diameter, c, L - c});
  runs.push_back({Lay.zTopLowest, TopEdge.Diameter, c, L - c});
  for (double z : Lay.Levels)
    runs.push_back({z, dH, c, L - c});
  if (in.HasOpening) {
    // The opening's ties as they were laid, one run per bar.
    for (const TTieDesign* tie : {&TieBelowOpening, &TieAboveOpening}) {
      if (tie->Position < 0) continue;
      for (const TBarInst& bar : Positions[static_cast<std::size_t>(tie->Position)].Bars)
        runs.push_back({bar.Pts.front().Z, tie->Diameter, bar.Pts.front().X, bar.Pts.back().X});
    }
    const double openTop = in.OpY + in.OpH;
    // The runs of the U-caps across the thickness over and under the opening.
    runs.push_back({in.OpY - c - dV / 2, dV, in.OpX - c, in.OpX + in.OpW + c});
    runs.push_back({openTop + c + dV / 2, dV, in.OpX - c, in.OpX + in.OpW + c});
  }
  // Places between the full-length horizontal bars, bottom to top.
  std::vector<double> bands = {MainTopLayer, Lay.zTopLowest};
  bands.insert(bands.end(), Lay.Levels.begin(), Lay.Levels.end());
  std::sort(bands.begin(), bands.end());

  for (std::size_t k = 0; k < Input.ColumnLoads.size() && k < Model.Result.ColumnChecks.size(); ++k) {
    const double x = Input.ColumnLoads[k].X;
    const TColumnCheck& check = Model.Result.ColumnChecks[k];
    TSplitDesign& s = Splitting[k];
    const int number = static_cast<int>(k) + 1;
    const double zFloor = H - check.SplitDepth;  // the lowest height that counts
    s.AsReq = check.SplitAsReq;

    int levels = 0;  // mesh levels within the depth whose bars pass under the load
    for (double z : Lay.Levels) {
      if (z < zFloor - kLevelTol) continue;
      if (BesideOpening(z) && in.OpX - c < x && x < in.OpX + in.OpW + c) continue;
      ++levels;
    }
    s.AsMesh = 2 * levels * BarArea(dH);
    s.AsExtra = std::max(0.0, s.AsReq - s.AsMesh);
    s.AsProv = s.AsMesh;
    if (s.AsExtra <= kAreaTol) {
      s.AsExtra = 0;
      continue;
    }

    // The heights a U-bar of diameter d fits at, top first, with its x extent.
    const double half = check.SplitWidth / 2;
    struct TSlot {
      double Z, X0, X1;
    };
    auto slotsFor = [&](double d) {
      std::vector<TSlot> slots;
      for (std::size_t i = bands.size(); i-- > 1;) {
        const double z = (bands[i] + bands[i - 1]) / 2;
        if (z < zFloor || z > H - c) continue;
        double x0 = std::max(c, x - half + kNeighbourGap), x1 = std::min(L - c, x + half - kNeighbourGap);
        if (in.HasOpening && in.OpY - c - d / 2 < z && z < in.OpY + in.OpH + c + d / 2) {
          if (x <= in.OpX - c)
            x1 = std::min(x1, in.OpX - c);
          else if (x >= in.OpX + in.OpW + c)
            x0 = std::max(x0, in.OpX + in.OpW + c);
          else
            continue;
        }
        if (x - x0 < kLeastReach || x1 - x < kLeastReach) continue;
        const bool clear = std::all_of(runs.begin(), runs.end(), [&](const TRun& r) {
          return r.X1 <= x0 || r.X0 >= x1 || std::fabs(z - r.Z) - d / 2 - r.D / 2 >= kClear;
        });
        if (clear) slots.push_back({z, x0, x1});
      }
      return slots;
    };

    // The cheapest diameter and count, as for the ties; two legs of a U-bar per level.
    struct TUBars {
      double Diameter = kSplitDiameters.front();
      int Count = 0;
      std::vector<TSlot> Slots;
    };
    TCheapestChoice<TUBars> cheapest(kBarCostMargin);
    TUBars most;  // while nothing suffices: the most steel that fits
    double mostArea = 0;
    for (double d : kSplitDiameters) {
      if (Face(dV, d).Held) continue;
      const std::vector<TSlot> slots = slotsFor(d);
      const int n = static_cast<int>(std::ceil(s.AsExtra / (2 * BarArea(d)) - kAreaTol));
      if (n <= static_cast<int>(slots.size())) {
        cheapest.Offer({d, n, slots}, 2 * n * BarArea(d) * (1 + kBarSurcharge * n));
      } else if (!cheapest.Found && 2 * slots.size() * BarArea(d) > mostArea) {
        mostArea = 2 * static_cast<double>(slots.size()) * BarArea(d);
        most = {d, static_cast<int>(slots.size()), slots};
      }
    }
    const TUBars& bars = cheapest.Found ? cheapest.Best : most;
    const double diameter = bars.Diameter;
    const int count = bars.Count;
    const std::vector<TSlot>& chosen = bars.Slots;

    if (count > 0) {
      const TFace face = Face(dV, diameter);
      s.Position = AddPosition(TBarShape::U, Format("U-spone - cijepanje ispod sile %d", {number}), diameter,
                               kSplittingColour);
      double leg = 0;
      const int slotCount = static_cast<int>(chosen.size());
      for (int j = 0; j < count; ++j) {
        // Spread over the depth; the bends alternate between the ends so that the
        // bars close the zone on both sides.
        const TSlot& slot = chosen[static_cast<std::size_t>((2 * j + 1) * slotCount / (2 * count))];
        const double from = j % 2 == 0 ? slot.X1 : slot.X0, bend = j % 2 == 0 ? slot.X0 : slot.X1;
        AddU(s.Position, face.Y, {{from, slot.Z}, {bend, slot.Z}, {bend, slot.Z}, {from, slot.Z}});
        leg = std::max(leg, slot.X1 - slot.X0);
      }
      Positions[static_cast<std::size_t>(s.Position)].Dims =
          Format("%.0f / %.0f / %.0f", {leg, 2 * face.Y, leg});
      ClosePosition();
      s.Count = count;
      s.Diameter = diameter;
      s.AsProv = s.AsMesh + 2 * count * BarArea(diameter);
    }
    if (s.AsProv < s.AsReq - kAreaTol)
      Warn(
          Format("Sila %d: potrebna armatura za cijepanje %.0f mm2 ne stane ispod ploče (%.0f mm2) - "
                 "povećajte debljinu nosača ili ploču.",
                 {number, s.AsReq, s.AsProv}));
  }
}

}  // namespace kv
