// Regression beams shared by the analysis tests (the default beam and variants) and
// the model built from one without solving.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "analysis/KVTruss.h"
#include "design/KVTypes.h"

namespace kv::test {

inline TKVInput DefaultBeam() {
  TKVInput in;
  SetInputDefaults(in);
  return in;
}

inline TKVInput NoOpening() {
  TKVInput in = DefaultBeam();
  in.HasOpening = false;
  return in;
}

// The opening 150 mm from the inner edge of the left bearing.
inline TKVInput OpeningNearLeftSupport() {
  TKVInput in = DefaultBeam();
  in.OpX = in.a + 150;
  return in;
}

// The opening 150 mm from the inner edge of the right bearing.
inline TKVInput OpeningNearRightSupport() {
  TKVInput in = DefaultBeam();
  in.OpX = in.L - in.a - 150 - in.OpW;
  return in;
}

inline TKVInput LongAndLow() {
  TKVInput in = DefaultBeam();
  in.L = 10000;
  in.H = 1500;
  in.HasOpening = false;
  return in;
}

inline TKVInput TallAndShort() {
  TKVInput in = DefaultBeam();
  in.L = 3000;
  in.H = 6000;
  in.a = 400;
  in.OpX = 800;
  in.OpW = 800;
  in.OpY = 2500;
  in.OpH = 1000;
  return in;
}

// A wall so thin under so much load that no force field keeps every strut within its
// capacity: the optimisation falls back to the run without the strut limit.
inline TKVInput ThinWall() {
  TKVInput in = DefaultBeam();
  in.b = 120;
  in.gkTop = 400;
  in.qkTop = 200;
  return in;
}

// A 6 m high wall: chord axes 300 mm above the bottom and 480 mm below the top as the
// grid rules place them, grid step 1044 mm, so its 3 m wide opening has two grid
// columns between its tie axes. The opening is 250 mm above the bottom edge.
inline TKVInput OpeningNearBottom() {
  TKVInput in = DefaultBeam();
  in.L = 12000;
  in.H = 6000;
  in.OpX = 3000;
  in.OpW = 3000;
  in.OpY = 250;
  in.OpH = 1000;
  return in;
}

// The same wall with the opening 300 mm below the top edge.
inline TKVInput OpeningNearTop() {
  TKVInput in = OpeningNearBottom();
  in.OpY = 4000;
  in.OpH = 1700;
  return in;
}

// A long, low beam (element W0169) whose strut limit cannot be met and whose run
// without it ends "optimal" after pivots on rounding noise, with forces that leave up
// to 228 kN unbalanced.
inline TKVInput OutOfBalanceOptimum() {
  TKVInput in = DefaultBeam();
  in.Element = "W0169";
  in.L = 15450;
  in.H = 1070;
  in.b = 200;
  in.a = 701;
  in.HasOpening = false;
  in.gkTop = 107.5;
  in.qkTop = 142.9;
  in.gkBottom = 12;
  in.qkBottom = 17.6;
  in.ConcreteClass = 0;
  in.Cover = 60;
  return in;
}

// Two columns on a beam 8 m long and 3 m high with an opening between them.
inline TKVInput TransferBeam() {
  TKVInput in = DefaultBeam();
  in.L = 8000;
  in.H = 3000;
  in.OpX = 3500;
  in.OpW = 1000;
  in.OpY = 900;
  in.OpH = 1200;
  in.gkTop = 30;
  in.qkTop = 10;
  in.ColumnLoads = {{2500, 400, 250, 1500, 700}, {5500, 400, 250, 1500, 700}};
  return in;
}

// The transfer beam with its columns 700 mm from the ends, where the load spreads
// over less than half the wall's height.
inline TKVInput EndColumns() {
  TKVInput in = TransferBeam();
  in.ColumnLoads[0].X = 700;
  in.ColumnLoads[1].X = 7300;
  return in;
}

// A transfer beam: the default beam with two columns (G=450 kN, Q=200 kN on 400 x 250 mm
// plates), one either side of the opening.
inline TKVInput TwoColumns() {
  TKVInput in = DefaultBeam();
  in.ColumnLoads = {{2000, 400, 250, 450, 200}, {6000, 400, 250, 450, 200}};
  return in;
}

// The default beam with three columns: left, over the opening and right of it.
inline TKVInput ThreeColumns() {
  TKVInput in = TwoColumns();
  in.ColumnLoads.insert(in.ColumnLoads.begin() + 1, TColumnLoad{4800, 400, 250, 300, 150});
  return in;
}

// The construction steps of the analysis run, without solving.
inline TTrussModel Built(const TKVInput& in) {
  TTrussModel m(in);
  m.PlaceLoads();
  return m;
}

// The same on a grid that Change alters first, as a test needs a grid the rules would
// not lay.
inline TTrussModel BuiltOn(const TKVInput& in, const std::function<void(TTrussGrid&)>& Change) {
  auto grid = std::make_shared<TTrussGrid>(in);
  Change(*grid);
  TTrussModel m(grid, TLoadCombination());
  m.PlaceLoads();
  return m;
}

// The largest force left unbalanced at a free direction of an active node, summed here
// from the member forces and loads without the model's own reaction routine (kN).
inline double LargestNodeResidual(const TTrussModel& m) {
  std::vector<double> r(2 * m.Nodes.size(), 0.0);
  for (std::size_t i = 0; i < m.Nodes.size(); ++i) {
    r[2 * i] = m.Nodes[i].Fx;
    r[2 * i + 1] = m.Nodes[i].Fy;
  }
  for (const TTrussMember& t : m.Members) {
    // A tie pulls NodeI towards NodeJ and NodeJ towards NodeI.
    r[2 * t.NodeI] += t.Force * t.Cx;
    r[2 * t.NodeI + 1] += t.Force * t.Cy;
    r[2 * t.NodeJ] -= t.Force * t.Cx;
    r[2 * t.NodeJ + 1] -= t.Force * t.Cy;
  }
  double largest = 0;
  for (std::size_t i = 0; i < m.Nodes.size(); ++i) {
    const TTrussNode& n = m.Nodes[i];
    if (!n.Active) continue;
    if (!n.FixX) largest = std::max(largest, std::abs(r[2 * i]));
    if (!n.FixY) largest = std::max(largest, std::abs(r[2 * i + 1]));
  }
  return largest;
}

}  // namespace kv::test
