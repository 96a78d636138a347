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

// Where splitting bars may go: the horizontal bars already laid, which they keep clear
// of, and the heights between the full-length ones, bottom to top.
struct TSplittingSpace {
  std::vector<TRun> Runs;
  std::vector<double> Bands;
};

TSplittingSpace SplittingSpace(const TReinfDesign& D, const std::vector<double>& Levels, double zTopLowest) {
  const TKVInput& in = D.Input;
  const double c = in.Cover, L = in.L, dV = D.MeshDiamV;
  TSplittingSpace space;
  std::vector<TRun>& runs = space.Runs;
  runs.push_back({D.MainTopLayer, D.MainTie.Diameter, c, L - c});
  runs.push_back({zTopLowest, D.TopEdge.Diameter, c, L - c});
  for (double z : Levels)
    runs.push_back({z, D.MeshDiamH, c, L - c});
  if (in.HasOpening) {
    // The opening's ties as they were laid, one run per bar.
    for (const TTieDesign* tie : {&D.TieBelowOpening, &D.TieAboveOpening}) {
      if (tie->Position < 0) continue;
      for (const TBarInst& bar : D.Positions[static_cast<std::size_t>(tie->Position)].Bars)
        runs.push_back({bar.Pts.front().Z, tie->Diameter, bar.Pts.front().X, bar.Pts.back().X});
    }
    const double openTop = in.OpY + in.OpH;
    // The runs of the U-caps across the thickness over and under the opening.
    runs.push_back({in.OpY - c - dV / 2, dV, in.OpX - c, in.OpX + in.OpW + c});
    runs.push_back({openTop + c + dV / 2, dV, in.OpX - c, in.OpX + in.OpW + c});
  }
  space.Bands = {D.MainTopLayer, zTopLowest};
  space.Bands.insert(space.Bands.end(), Levels.begin(), Levels.end());
  std::sort(space.Bands.begin(), space.Bands.end());
  return space;
}

// A height a U-bar fits at, with its x extent.
struct TSlot {
  double Z, X0, X1;
};

// The heights a U-bar of diameter D fits at under the load at X, top first: in the middle
// between two full-length bars, no lower than ZFloor, reaching Half either side less the
// gap to a neighbour's bars, beside the opening and clear of every run.
std::vector<TSlot> SlotsFor(double D, double X, double Half, double ZFloor, const TSplittingSpace& Space,
                            const TKVInput& In) {
  const double c = In.Cover, L = In.L, H = In.H;
  const std::vector<double>& bands = Space.Bands;
  std::vector<TSlot> slots;
  for (std::size_t i = bands.size(); i-- > 1;) {
    const double z = (bands[i] + bands[i - 1]) / 2;
    if (z < ZFloor || z > H - c) continue;
    double x0 = std::max(c, X - Half + kNeighbourGap), x1 = std::min(L - c, X + Half - kNeighbourGap);
    if (In.HasOpening && In.OpY - c - D / 2 < z && z < In.OpY + In.OpH + c + D / 2) {
      if (X <= In.OpX - c)
        x1 = std::min(x1, In.OpX - c);
      else if (X >= In.OpX + In.OpW + c)
        x0 = std::max(x0, In.OpX + In.OpW + c);
      else
        continue;
    }
    if (X - x0 < kLeastReach || x1 - X < kLeastReach) continue;
    const bool clear = std::all_of(Space.Runs.begin(), Space.Runs.end(), [&](const TRun& r) {
      return r.X1 <= x0 || r.X0 >= x1 || std::fabs(z - r.Z) - D / 2 - r.D / 2 >= kClear;
    });
    if (clear) slots.push_back({z, x0, x1});
  }
  return slots;
}

}  // namespace

bool TReinfDesign::IsSplittingPosition(std::size_t Index) const {
  const int i = static_cast<int>(Index);
  return std::any_of(Splitting.begin(), Splitting.end(),
                     [i](const TSplitDesign& s) { return s.Position == i || s.AcrossPosition == i; });
}

// Each load from the mesh's share to the U-bars placed, in one piece: the steps share the
// load's depth, slots and chosen bars.
void TReinfDesign::BuildSplitting(const TLayout& Lay) {
  Splitting.assign(Input.ColumnLoads.size(), TSplitDesign());
  const TKVInput& in = Input;
  const double c = in.Cover, H = in.H, dH = MeshDiamH, dV = MeshDiamV;
  const TSplittingSpace space = SplittingSpace(*this, Lay.Levels, Lay.zTopLowest);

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
    const auto slotsFor = [&](double d) { return SlotsFor(d, x, check.SplitWidth / 2, zFloor, space, in); };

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
      static_cast<void>(ClosePosition());  // its warning says enough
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

namespace {

// The area of the bars that cross the wall's thickness within [X0, X1] along the beam and
// above ZFloor: the pieces of bars that run across at one x and one height.
double AreaAcross(const std::vector<TPosition>& Positions, double X0, double X1, double ZFloor) {
  double area = 0;
  for (const TPosition& p : Positions)
    for (const TBarInst& bar : p.Bars)
      for (std::size_t i = 0; i + 1 < bar.Pts.size(); ++i) {
        const TBarPoint &a = bar.Pts[i], &b = bar.Pts[i + 1];
        const bool across = a.X == b.X && a.Z == b.Z && a.Y != b.Y;
        if (across && X0 <= a.X && a.X <= X1 && a.Z >= ZFloor) area += BarArea(p.Diameter);
      }
  return area;
}

}  // namespace

void TReinfDesign::BuildSplittingAcross(const TLayout& Lay) {
  const TKVInput& in = Input;
  const double c = in.Cover, H = in.H, dV = MeshDiamV;
  for (std::size_t k = 0; k < Splitting.size() && k < Model.Result.ColumnChecks.size(); ++k) {
    const TColumnCheck& check = Model.Result.ColumnChecks[k];
    TSplitDesign& s = Splitting[k];
    s.AcrossAsReq = check.AcrossAsReq;
    if (s.AcrossAsReq <= kAreaTol) continue;
    const TColumnLoad& load = in.ColumnLoads[k];
    const int number = static_cast<int>(k) + 1;
    const double x0 = load.X - load.C / 2, x1 = load.X + load.C / 2, zFloor = H - in.b;
    s.AcrossAsMesh = AreaAcross(Positions, x0, x1, zFloor);
    s.AcrossAsProv = s.AcrossAsMesh;
    const double extra = s.AcrossAsReq - s.AcrossAsMesh;
    if (extra <= kAreaTol) continue;

    // New U-bars across the wall between the web stations under the plate, their run
    // between the top edge's lowest bars and the web level below them, their legs inside
    // the horizontal web bars: the smallest diameter whose count fits there.
    double below = MainTopLayer;
    for (double level : Lay.Levels)
      if (level < Lay.zTopLowest) below = std::max(below, level);
    const double z = (Lay.zTopLowest + below) / 2;
    // The lowest a leg at x may reach: above the opening's cover where it lies under it.
    const auto LegBottom = [&](double x, double zRun, double d) {
      const bool overOpening = in.HasOpening && in.OpX - c - d / 2 < x && x < in.OpX + in.OpW + c + d / 2;
      return overOpening ? std::max(zRun - in.b, in.OpY + in.OpH + c + d / 2) : zRun - in.b;
    };
    std::vector<double> places;  // x of the free places under the plate, between the stations
    std::vector<double> taken = Lay.Stations;
    for (double x : Lay.Stations)
      taken.push_back(x + dV);  // the U-cap beside each station
    for (double d : kSplitDiameters) {
      places.clear();
      const double step = d + kClear;
      for (double x = x0 + c; x <= x1 - c; x += step) {
        const bool clear = std::all_of(taken.begin(), taken.end(),
                                       [&](double t) { return std::fabs(t - x) >= (d + dV) / 2 + kClear; });
        if (clear && LegBottom(x, z, d) < z - d) places.push_back(x);
      }
      const int n = static_cast<int>(std::ceil(extra / BarArea(d) - kAreaTol));
      if (n > static_cast<int>(places.size()) && d != kSplitDiameters.back()) continue;
      const int count = std::min(n, static_cast<int>(places.size()));
      if (count == 0 || z < zFloor) break;  // no room under the plate within the depth
      const TFace face{std::max(d / 2, Lay.FaceH.Y - MeshDiamH / 2 - d / 2), false};
      const double leg = std::max(d, std::min(Lay.CapLeg, z - zFloor));
      s.AcrossPosition =
          AddPosition(TBarShape::U, Format("U-spone poprečno ispod sile %d", {number}), d, kSplittingColour);
      for (int j = 0; j < count; ++j) {
        const double x =
            places[static_cast<std::size_t>((2 * j + 1) * static_cast<int>(places.size()) / (2 * count))];
        const double bottom = std::max(z - leg, LegBottom(x, z, d));
        AddU(s.AcrossPosition, face.Y, {{x, bottom}, {x, z}, {x, z}, {x, bottom}});
      }
      Positions[static_cast<std::size_t>(s.AcrossPosition)].Dims =
          Format("%.0f / %.0f / %.0f", {leg, 2 * face.Y, leg});
      static_cast<void>(ClosePosition());  // its warning says enough
      s.AcrossCount = count;
      s.AcrossDiameter = d;
      s.AcrossAsProv = s.AcrossAsMesh + count * BarArea(d);
      break;
    }
    if (s.AcrossAsProv < s.AcrossAsReq - kAreaTol)
      Warn(
          Format("Sila %d: potrebna armatura za cijepanje po debljini zida %.0f mm2 ne stane ispod ploče "
                 "(%.0f mm2) - povećajte dubinu ploče ili debljinu nosača.",
                 {number, s.AcrossAsReq, s.AcrossAsProv}));
  }
}

}  // namespace kv
