// Splitting bars under the column loads, laid out from given bars and given checks (no
// analysis): what the web mesh within the splitting depth carries, the U-bars that carry
// the rest, where they lie, and that a beam without column loads keeps its schedule.
#include <gtest/gtest.h>

#include "ReinfTestSupport.h"
#include "platform/Format.h"

namespace kv {
namespace {

using test::DefaultBeam;
using test::FindPosition;
using test::GeometryFault;
using test::NoOpening;
using test::ParallelBarFault;
using test::SetWorkedBars;
using test::TBuilt;

// One column load's splitting check as the test sets it.
struct TSplit {
  double X, AsReq, Depth, Width;
};

// The worked-case bars laid out for the input with one column load per split, whose
// checks hold the split's numbers.
struct TSplitLaid : TBuilt {
  TSplitLaid(TKVInput in, const std::vector<TSplit>& splits) : TBuilt(WithLoads(in, splits)) {
    // The grid gave each load its check record; the test's numbers replace the analysis'.
    Model.Result.ColumnChecks.resize(splits.size());
    for (std::size_t k = 0; k < splits.size(); ++k) {
      TColumnCheck& c = Model.Result.ColumnChecks[k];
      c.SplitAsReq = splits[k].AsReq;
      c.SplitDepth = splits[k].Depth;
      c.SplitWidth = splits[k].Width;
    }
    SetWorkedBars(Design);
    Design.BuildPositions();
    Design.ComputeQuantities();
  }
  static TKVInput WithLoads(TKVInput in, const std::vector<TSplit>& splits) {
    for (const TSplit& s : splits)
      in.ColumnLoads.push_back({s.X, 300, in.b, 500, 200});
    return in;
  }
};

// The heights of the horizontal web bars of the worked cases: 14 levels from 278 mm
// (the main tie's top layer 128 + 150) to 2856 mm (the top edge bars' 2956 - 100).
double Level(int i) {
  return 278 + i * (2856.0 - 278) / 13;
}

// Heights of the U-bars of a position, top first.
std::vector<double> Heights(const TPosition& p) {
  std::vector<double> z;
  for (const TBarInst& bar : p.Bars)
    z.push_back(bar.Pts[0].Z);
  return z;
}

// A load at mid-length of the beam without opening, its load spread over 2 m and its
// splitting force over the top metre: the levels 9 to 13 lie within it (2062.8 mm is
// the lowest), and the U-bars fit half-way between them and under the top edge bars,
// at 2906, 2756.8, 2558.6, 2360.3 and 2162.0 mm.
TEST(Splitting, MeshWithinTheDepthCountsAndUBarsCarryTheRest) {
  const double mesh = 5 * 2 * BarArea(8);  // 502.65 mm2
  struct Case {
    const char* name;
    double asReq;
    int count;
    double diameter;
    std::vector<double> heights;  // top first
  } cases[] = {
      {"the mesh carries it", 400, 0, 0, {}},
      {"exactly the mesh", mesh, 0, 0, {}},
      // 197 mm2: two 8 mm U-bars (201 mm2, cost 209) beat one of 12 mm (226 mm2, cost 231).
      {"two small U-bars", 700, 2, 8, {(Level(13) + Level(12)) / 2, (Level(11) + Level(10)) / 2}},
      // 150 mm2: one 10 mm U-bar (157 mm2, cost 160) beats two of 8 mm (cost 209).
      {"one U-bar in the middle", mesh + 150, 1, 10, {(Level(12) + Level(11)) / 2}},
      // 4497 mm2: five 25 mm U-bars (4909 mm2) in all five places; 20 mm would need eight.
      {"every place",
       5000,
       5,
       25,
       {2906, (Level(13) + Level(12)) / 2, (Level(12) + Level(11)) / 2, (Level(11) + Level(10)) / 2,
        (Level(10) + Level(9)) / 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSplitLaid laid(NoOpening(), {{3500, c.asReq, 1000, 2000}});
    const TReinfDesign& d = laid.Design;
    ASSERT_EQ(d.Splitting.size(), 1u);
    const TSplitDesign& s = d.Splitting[0];
    EXPECT_DOUBLE_EQ(s.AsReq, c.asReq);
    EXPECT_NEAR(s.AsMesh, mesh, 1e-9);
    EXPECT_NEAR(s.AsExtra, std::max(0.0, c.asReq - mesh), 1e-9);
    EXPECT_EQ(s.Count, c.count);
    EXPECT_EQ(s.Diameter, c.diameter);
    EXPECT_NEAR(s.AsProv, mesh + 2 * c.count * (c.count ? BarArea(c.diameter) : 0), 1e-9);
    EXPECT_GE(s.AsProv, s.AsReq - 1e-9);
    EXPECT_TRUE(d.Warnings.empty()) << testing::PrintToString(d.Warnings);
    if (c.count == 0) {
      EXPECT_EQ(s.Position, -1);
      EXPECT_EQ(d.Positions.size(), 6u);
      continue;
    }
    ASSERT_EQ(s.Position, 6);
    const TPosition& p = d.Positions[6];
    EXPECT_EQ(p.Number, 7);
    EXPECT_EQ(p.Description, "U-spone - cijepanje ispod sile 1");
    EXPECT_EQ(p.Shape, TBarShape::U);
    EXPECT_EQ(p.Diameter, c.diameter);
    EXPECT_EQ(p.Count, c.count);
    const std::vector<double> z = Heights(p);
    ASSERT_EQ(z.size(), c.heights.size());
    for (std::size_t i = 0; i < z.size(); ++i)
      EXPECT_NEAR(z[i], c.heights[i], 1e-9);
    // The legs run over the spread less 25 mm at each end, inside the horizontal web
    // bars' planes adjusted to the diameter; the bends alternate between the ends.
    const double y = 125 - 30 - 8 - c.diameter / 2;
    const TBarInst& first = p.Bars[0];
    ASSERT_EQ(first.Pts.size(), 4u);
    EXPECT_EQ(first.Pts[0].X, 4475);
    EXPECT_EQ(first.Pts[1].X, 2525);
    EXPECT_EQ(first.Pts[0].Y, y);
    EXPECT_EQ(first.Pts[2].Y, -y);
    if (c.count > 1) {
      EXPECT_EQ(p.Bars[1].Pts[1].X, 4475);
    }
    EXPECT_EQ(p.Length, RoundUpTo(2 * 1950 + 2 * y, 10));
    EXPECT_EQ(p.Dims, Format("1950 / %.0f / 1950", {2 * y}));
    EXPECT_EQ(p.Colour, 34);
    EXPECT_EQ(GeometryFault(d), "");
    EXPECT_EQ(ParallelBarFault(d, 6), "");
  }
}

TEST(Splitting, MoreThanFitsIsWarnedAndTheMostThatFitsLaid) {
  TSplitLaid laid(NoOpening(), {{3500, 6000, 1000, 2000}});
  const TReinfDesign& d = laid.Design;
  const TSplitDesign& s = d.Splitting[0];
  EXPECT_EQ(s.Count, 5);
  EXPECT_EQ(s.Diameter, 25);
  EXPECT_NEAR(s.AsProv, 5 * 2 * BarArea(8) + 5 * 2 * BarArea(25), 1e-9);
  EXPECT_EQ(d.Warnings, (test::TLines{"Sila 1: potrebna armatura za cijepanje 6000 mm2 ne stane ispod ploče "
                                      "(5411 mm2) - povećajte debljinu nosača ili ploču."}));
}

// Without a column load the design is the one of before; a load whose splitting the
// mesh carries has its record and changes no position.
TEST(Splitting, WithoutNewBarsTheScheduleStays) {
  for (const TKVInput& in : {DefaultBeam(), NoOpening()}) {
    TSplitLaid plain(in, {});
    TSplitLaid carried(in, {{2000, 100, 500, 1000}, {5800, 0, 3000, 2400}});
    EXPECT_TRUE(plain.Design.Splitting.empty());
    ASSERT_EQ(carried.Design.Splitting.size(), 2u);
    for (const TSplitDesign& s : carried.Design.Splitting) {
      EXPECT_EQ(s.Position, -1);
      EXPECT_EQ(s.Count, 0);
      EXPECT_EQ(s.AsExtra, 0);
      EXPECT_GT(s.AsMesh, 0);
    }
    ASSERT_EQ(plain.Design.Positions.size(), carried.Design.Positions.size());
    for (std::size_t i = 0; i < plain.Design.Positions.size(); ++i) {
      const TPosition &a = plain.Design.Positions[i], &b = carried.Design.Positions[i];
      EXPECT_EQ(a.Description, b.Description);
      EXPECT_EQ(a.Count, b.Count);
      EXPECT_EQ(a.Length, b.Length);
      EXPECT_EQ(a.Dims, b.Dims);
    }
    EXPECT_EQ(plain.Design.TotalMass, carried.Design.TotalMass);
  }
}

// A load over the opening counts the mesh above it only and keeps its bars off the
// lintel; one beside it clips its bars at the opening's cover line; loads side by side
// keep their bars apart; every bar stays in the concrete and clear of the bars beside it.
TEST(Splitting, BarsKeepClearOfTheOpeningAndOfEachOther) {
  struct Case {
    const char* name;
    std::vector<TSplit> splits;
    std::vector<int> counts;
  } cases[] = {
      // Over the opening, its depth down to the opening's top at 2100 mm: the levels 10
      // to 13; of the five places the lowest (2162 mm) lies on the lintel (2155 mm).
      {"over the opening", {{4800, 5000, 900, 4000}}, {4}},
      {"beside the opening, down to the bottom", {{2000, 8000, 3000, 4000}}, {-1}},
      {"at the end", {{700, 3000, 1000, 1400}}, {-1}},
      {"side by side", {{6000, 3000, 600, 400}, {6400, 3000, 600, 400}}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSplitLaid laid(DefaultBeam(), c.splits);
    const TReinfDesign& d = laid.Design;
    EXPECT_EQ(GeometryFault(d), "");
    for (std::size_t k = 0; k < c.splits.size(); ++k) {
      const TSplitDesign& s = d.Splitting[k];
      const TSplit& split = c.splits[k];
      ASSERT_GE(s.Position, 0);
      if (c.counts[k] >= 0) {
        EXPECT_EQ(s.Count, c.counts[k]);
      }
      EXPECT_EQ(ParallelBarFault(d, static_cast<std::size_t>(s.Position)), "");
      for (const TBarInst& bar : d.Positions[static_cast<std::size_t>(s.Position)].Bars) {
        const double x0 = std::min(bar.Pts[0].X, bar.Pts[1].X), x1 = std::max(bar.Pts[0].X, bar.Pts[1].X);
        EXPECT_LT(x0, split.X);
        EXPECT_GT(x1, split.X);
        EXPECT_GE(x0, std::max(30.0, split.X - split.Width / 2));
        EXPECT_LE(x1, std::min(6970.0, split.X + split.Width / 2));
        EXPECT_GE(bar.Pts[0].Z, 3000 - split.Depth);
      }
    }
  }
  // Over the opening the levels beside it (7 to 9 within 1.5 m) do not pass under the load.
  TSplitLaid over(DefaultBeam(), {{4800, 0, 1500, 4000}});
  EXPECT_NEAR(over.Design.Splitting[0].AsMesh, 4 * 2 * BarArea(8), 1e-9);  // levels 10 to 13
}

TEST(Splitting, BarsCountInTheSteelTotals) {
  TSplitLaid plain(NoOpening(), {});
  TSplitLaid split(NoOpening(), {{3500, 2000, 1000, 2000}});
  const TPosition& p = split.Design.Positions[static_cast<std::size_t>(split.Design.Splitting[0].Position)];
  const double mass = BarMassPerMetre(p.Diameter) * p.Count * p.Length / 1000;
  EXPECT_NEAR(split.Design.TotalMass - plain.Design.TotalMass, mass, 1e-9);
  EXPECT_GT(mass, 0);
}

// A plate thinner than the wall spreads its load across the thickness too (6.58 with a = t
// and b the wall): the bars crossing the wall under the plate within the depth b count,
// new U-bars over the wall carry the rest; a plate as thick as the wall asks for none.
TEST(Splitting, AcrossTheThicknessUnderAThinnerPlate) {
  struct Case {
    const char* name;
    double t, gk;  // plate depth (mm) and its permanent load (kN)
    bool newBars;
  } cases[] = {{"as thick as the wall", 250, 500, false},
               {"the mesh carries it", 200, 300, false},
               {"new U-bars carry the rest", 120, 2500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKVInput in = NoOpening();
    in.ColumnLoads = {{3500, 600, c.t, c.gk, 0}};
    TTrussModel m(in);
    ASSERT_TRUE(m.Solve()) << m.Result.ErrorText;
    const TColumnCheck& check = m.Result.ColumnChecks[0];
    EXPECT_NEAR(check.AcrossForce, 0.25 * (250 - c.t) / 250 * check.FEd, 1e-9);
    TReinfDesign d(m);
    d.Design();
    const TSplitDesign& s = d.Splitting[0];
    EXPECT_NEAR(s.AcrossAsReq, check.AcrossForce * 1000 / m.Material.fyd, 1e-9);
    // The crossings counted here: pieces across the wall under the plate within the depth b.
    double crossing = 0;
    for (std::size_t i = 0; i < d.Positions.size(); ++i) {
      if (static_cast<int>(i) == s.AcrossPosition) continue;
      for (const TBarInst& bar : d.Positions[i].Bars)
        for (std::size_t j = 0; j + 1 < bar.Pts.size(); ++j) {
          const TBarPoint &a = bar.Pts[j], &b = bar.Pts[j + 1];
          if (a.X == b.X && a.Z == b.Z && a.Y != b.Y && std::abs(a.X - 3500) <= 300 && a.Z >= 3000 - 250)
            crossing += BarArea(d.Positions[i].Diameter);
        }
    }
    EXPECT_DOUBLE_EQ(s.AcrossAsMesh, c.t < 250 ? crossing : 0);
    EXPECT_EQ(s.AcrossCount > 0, c.newBars);
    EXPECT_EQ(s.AcrossPosition >= 0, c.newBars);
    EXPECT_GE(s.AcrossAsProv, s.AcrossAsReq - 1e-6);
    EXPECT_EQ(GeometryFault(d), "");
    if (c.newBars) {
      const TPosition& p = d.Positions[static_cast<std::size_t>(s.AcrossPosition)];
      EXPECT_EQ(p.Description, "U-spone poprečno ispod sile 1");
      EXPECT_EQ(p.Count, s.AcrossCount);
      EXPECT_TRUE(d.IsSplittingPosition(static_cast<std::size_t>(s.AcrossPosition)));
      for (const TBarInst& bar : p.Bars)  // under the plate, inside the horizontal web bars
        for (const TBarPoint& pt : bar.Pts) {
          EXPECT_LE(std::abs(pt.X - 3500), 300);
          EXPECT_LT(std::abs(pt.Y), 250 / 2.0 - 30 - d.MeshDiamV - d.MeshDiamH);
        }
    }
  }
}

}  // namespace
}  // namespace kv
