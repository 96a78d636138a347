// Column loads in the strut-and-tie model: their grid lines and nodes, their nodal loads,
// the forces they cause, and the checks of the concrete under their plates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "TestBeams.h"
#include "analysis/KVTruss.h"

namespace kv {
namespace {

using namespace test;

bool Contains(const std::vector<double>& lines, double v) {
  return std::find(lines.begin(), lines.end(), v) != lines.end();
}

TTrussModel Solved(const TKVInput& in, TMethod method = TMethod::Optimisation) {
  TTrussModel m(in);
  EXPECT_TRUE(m.Solve(method)) << m.Result.ErrorText;
  return m;
}

TKVInput WithColumns(TKVInput in, std::vector<TColumnLoad> loads) {
  in.ColumnLoads = std::move(loads);
  std::string message;
  EXPECT_TRUE(ValidateInput(in, message)) << message;
  return in;
}

// The default beam's x breakpoints: support axes 200 and 6800, mid-span 3500, the
// opening's tie axes 4245 and 5355 (the opening zone lies strictly between them).
TEST(TrussColumns, EveryLoadGetsATopRowNode) {
  struct Case {
    const char* name;
    double x;      // the column's centre
    double nodeX;  // the grid line that carries it
    bool ownLine;  // the centre is a grid line
    bool midSpan;  // the mid-span line 3500 is kept
  };
  const Case cases[] = {
      {"a line of its own", 2000, 2000, true, true},
      {"replaces the mid-span breakpoint 10 mm away", 3510, 3510, true, false},
      {"replaces the mid-span breakpoint 20 mm away", 3480, 3480, true, false},
      {"stands beside the mid-span breakpoint 21 mm away", 3521, 3521, true, true},
      {"over the opening keeps its line", 4800, 4800, true, true},
      {"yields to the left opening tie axis 15 mm away", 4260, 4245, false, true},
      {"yields to the right opening tie axis 20 mm away", 5335, 5355, false, true},
      {"stands beside an opening tie axis 21 mm away", 4224, 4224, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TTrussModel m = Built(WithColumns(DefaultBeam(), {{c.x, 200, 250, 100, 50}}));
    ASSERT_EQ(m.Result.ColumnChecks.size(), 1u);
    const TTrussNode& node = m.Nodes[m.Result.ColumnChecks[0].Node];
    EXPECT_EQ(node.X, c.nodeX);
    EXPECT_EQ(node.Row, m.Grid().RowCount - 1);
    EXPECT_TRUE(node.Active);
    EXPECT_EQ(Contains(m.Grid().XLines, c.x), c.ownLine);
    EXPECT_EQ(Contains(m.Grid().XLines, 3500), c.midSpan);
    // The opening's ties keep their lines.
    EXPECT_TRUE(Contains(m.Grid().XLines, 4245));
    EXPECT_TRUE(Contains(m.Grid().XLines, 5355));
    EXPECT_TRUE(std::is_sorted(m.Grid().XLines.begin(), m.Grid().XLines.end()));
  }
  // Over the opening, the column's line crosses the opening zone: the nodes in it stay out.
  const TTrussModel over = Built(WithColumns(DefaultBeam(), {{4800, 200, 250, 100, 50}}));
  const int col = over.Nodes[over.Result.ColumnChecks[0].Node].Col;
  EXPECT_FALSE(over.Nodes[over.Grid().NodeIndex(3, col)].Active);
}

// Each load lands whole on its node: the same grid without the loads' values differs at
// those nodes only, by F,Ed = 1.35 Gk + 1.5 Qk, and the total load grows by their sum.
TEST(TrussColumns, NodeLoadsAndTotalLoad) {
  const TKVInput loaded = WithColumns(DefaultBeam(), {{2000, 400, 250, 450, 200},  // 907.5 kN
                                                      {4260, 300, 250, 100, 40},   // 195 kN, on 4245
                                                      {6000, 200, 200, 0, 100}});  // 150 kN
  TKVInput empty = loaded;
  for (TColumnLoad& f : empty.ColumnLoads)
    f.Gk = f.Qk = 0;
  const TTrussModel m = Built(loaded), bare = Built(empty);
  const double fEd[] = {907.5, 195, 150};
  ASSERT_EQ(m.Result.ColumnChecks.size(), 3u);
  ASSERT_EQ(m.Nodes.size(), bare.Nodes.size());
  std::vector<double> expected(m.Nodes.size(), 0.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(m.Result.ColumnChecks[i].FEd, fEd[i]);
    expected[m.Result.ColumnChecks[i].Node] -= fEd[i];
  }
  for (std::size_t n = 0; n < m.Nodes.size(); ++n)
    EXPECT_NEAR(m.Nodes[n].Fy - bare.Nodes[n].Fy, expected[n], 1e-9) << n;
  EXPECT_DOUBLE_EQ(m.Loads.ColumnLoadsEd, 1252.5);
  EXPECT_NEAR(bare.Loads.TotalLoadEd, 1589.8125, 1e-9);  // the default beam's own loads
  EXPECT_NEAR(m.Loads.TotalLoadEd, 1589.8125 + 1252.5, 1e-9);
  const double sumFy = std::accumulate(m.Nodes.begin(), m.Nodes.end(), 0.0,
                                       [](double s, const TTrussNode& n) { return s + n.Fy; });
  EXPECT_NEAR(sumFy, -m.Loads.TotalLoadEd, 1e-9);

  // The reactions balance them by either method, and follow the statics of the node loads.
  for (TMethod method : {TMethod::Optimisation, TMethod::Stiffness}) {
    const TTrussModel s = Solved(loaded, method);
    const double span = s.Grid().XRightSupport - s.Grid().XLeftSupport;
    double left = 0;
    for (const TTrussNode& n : s.Nodes)
      left += -n.Fy * (s.Grid().XRightSupport - n.X) / span;
    EXPECT_NEAR(s.Result.ReactionLeft + s.Result.ReactionRight, s.Loads.TotalLoadEd,
                s.EquilibriumTolerance());
    EXPECT_NEAR(s.Result.ReactionLeft, left, s.EquilibriumTolerance());
    EXPECT_LE(s.Result.EquilibriumError, s.EquilibriumTolerance());
  }
}

// One column load of 630 kN in the middle of the beam without opening. Hand statics:
//   bearing axes at a/2 = 200 and L - a/2 = 6800: span l = 6600 mm;
//   line loads over the whole L = 7.0 m: top 1.35*80 + 1.5*40 = 168 kN/m, bottom
//   1.35*15 + 1.5*10 = 35.25 kN/m, self-weight 1.35*25*0.25*3.0 = 25.3125 kN/m, together
//   w = 228.5625 kN/m; column F = 1.35*300 + 1.5*150 = 630 kN at x = 3500;
//   each reaction R = (w*7.0 + F)/2 = (1599.9375 + 630)/2 = 1114.96875 kN;
//   mid-span moment M = R*3.3 - w*3.5^2/2 = 3679.396875 - 1399.9453125 = 2279.4515625 kNm;
//   lever arm z = top chord axis 3000 - 240 = 2760 less tie axis 150: 2610 mm;
//   main tie T = M/z = 2279.4515625/2.610 = 873.35 kN.
TEST(TrussColumns, CentralColumnMainTieIsMOverZ) {
  const TTrussModel m = Solved(WithColumns(NoOpening(), {{3500, 400, 250, 300, 150}}));
  EXPECT_EQ(m.Result.LPStatus, TLPStatus::Optimal);
  EXPECT_EQ(m.Grid().YTopChord - m.Grid().YBottomTie, 2610);
  EXPECT_DOUBLE_EQ(m.Loads.ColumnLoadsEd, 630);
  EXPECT_NEAR(m.Loads.TotalLoadEd, 1599.9375 + 630, 1e-9);
  EXPECT_NEAR(m.Result.ReactionLeft, 1114.96875, 1e-6);
  const double byStatics = 2279.4515625 / 2.610;
  int tie = -1;
  const double mainTie = m.MaxTieForce(TMemberGroup::MainTie, tie);
  EXPECT_NEAR(mainTie, byStatics, 0.05 * byStatics);
}

// Beams like the published examples of transfer beams, by statics of their input alone:
// the reactions exactly, the main tie against the largest moment over the program's lever
// arm.
TEST(TrussColumns, ExampleTransferBeamsFollowTheirStatics) {
  struct Case {
    const char* name;
    TKVInput input;
    double tieShare;  // how close the main tie comes to M/z (within 1 %: 0,3 % and 0,1 % here)
  } cases[] = {{"one central column", WithColumns(NoOpening(), {{3500, 400, 250, 300, 150}}), 0.01},
               {"two columns, an opening between them", TransferBeam(), 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TKVInput& in = c.input;
    const TTrussModel m = Solved(in);
    const double xA = in.a / 2, xB = in.L - in.a / 2, span = xB - xA;
    // Loads (kN) at their x (mm): the edges' line loads, the self-weight less the opening
    // at the wall's centroid, the columns at their centres.
    std::vector<std::pair<double, double>> loads;
    const double q = in.GammaG * (in.gkTop + in.gkBottom) + in.GammaQ * (in.qkTop + in.qkBottom);
    loads.push_back({q * in.L / 1000, in.L / 2});
    const double hole = in.HasOpening ? in.OpW * in.OpH : 0;
    const double area = in.L * in.H - hole;
    const double centroid =
        (in.L * in.H * in.L / 2 - (in.HasOpening ? hole * (in.OpX + in.OpW / 2) : 0)) / area;
    loads.push_back({in.GammaG * in.UnitWeight * in.b * area * 1e-9, centroid});
    for (const TColumnLoad& f : in.ColumnLoads)
      loads.push_back({in.GammaG * f.Gk + in.GammaQ * f.Qk, f.X});
    double left = 0, total = 0;
    for (const auto& [force, x] : loads) {
      left += force * (xB - x) / span;
      total += force;
    }
    EXPECT_NEAR(m.Result.ReactionLeft, left, 1e-6 * total);
    EXPECT_NEAR(m.Result.ReactionRight, total - left, 1e-6 * total);
    // The largest moment between the bearings, the line loads spread, the self-weight as
    // the wall's own (an opening's gap left out of it), the columns as points.
    double largest = 0;
    for (double x = xA; x <= xB; x += 10) {
      double moment = left * (x - xA) - q * x * x / 2000;           // kNmm, q in kN/m
      const double wall = in.GammaG * in.UnitWeight * in.b * 1e-9;  // kN per mm2 of wall
      const double under = in.HasOpening ? std::clamp(x - in.OpX, 0.0, in.OpW) : 0;
      moment -= wall * (in.H * x * x / 2 - in.OpH * under * (x - in.OpX - under / 2));
      for (const TColumnLoad& f : in.ColumnLoads)
        if (f.X < x) moment -= (in.GammaG * f.Gk + in.GammaQ * f.Qk) * (x - f.X);
      largest = std::max(largest, moment);
    }
    const double z = m.Grid().YTopChord - m.Grid().YBottomTie;
    int tie = -1;
    EXPECT_NEAR(m.MaxTieForce(TMemberGroup::MainTie, tie), largest / z, c.tieShare * largest / z)
        << largest / z;
  }
}

// A node is typed by the ties anchored in it: members meeting it whose tension exceeds
// 5 % of its own load (F,Ed = 907.5 kN here), whatever the rest of the beam carries.
TEST(TrussColumns, NodeTypeByTheTiesMeetingTheNode) {
  struct Case {
    const char* name;
    std::vector<double> forces;  // of members at the node
    double far;                  // a member's force far from the node
    TNodeType type;
    int ties;
  };
  const Case cases[] = {
      {"struts only", {-50, -20}, -1000, TNodeType::CCC, 0},
      {"one tie", {50, -20}, -1000, TNodeType::CCT, 1},
      {"a tension below 5 % of F,Ed is no tie", {50, 45, -20}, -1000, TNodeType::CCT, 1},
      {"two ties", {50, 45.5, -20}, -1000, TNodeType::CTT, 2},
      {"a far larger force elsewhere", {50, -20}, 20000, TNodeType::CCT, 1},
      {"three ties beside a far larger force", {440, 440, 335}, 20000, TNodeType::CTT, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTrussModel m = Built(TwoColumns());
    const int node = m.Result.ColumnChecks[0].Node;
    std::vector<int> at;
    for (std::size_t i = 0; i < m.Members.size(); ++i)
      if (m.Members[i].NodeI == node || m.Members[i].NodeJ == node) at.push_back(static_cast<int>(i));
    ASSERT_GE(at.size(), c.forces.size());
    for (std::size_t k = 0; k < c.forces.size(); ++k)
      m.Members[at[k]].Force = c.forces[k];
    m.Members[0].Force = c.far;
    m.ComputeColumnChecks();
    const TColumnCheck& check = m.Result.ColumnChecks[0];
    EXPECT_EQ(check.NodeType, c.type);
    EXPECT_EQ(check.NodeTies, c.ties);
    const double limits[] = {m.Material.SigRdCCC, m.Material.SigRdCCT, m.Material.SigRdCTT};
    EXPECT_EQ(check.NodeStressLimit, limits[static_cast<int>(c.type)]);
    EXPECT_DOUBLE_EQ(check.NodeStress, 907.5e3 / (400 * 250));
    EXPECT_DOUBLE_EQ(check.NodeUtil, check.NodeStress / check.NodeStressLimit);
  }
  EXPECT_STREQ(NodeTypeName(TNodeType::CCC), "CCC");
  EXPECT_STREQ(NodeTypeName(TNodeType::CCT), "CCT");
  EXPECT_STREQ(NodeTypeName(TNodeType::CTT), "CTT");
}

// The largest spread area of the plate's shape, one case per constraint that binds.
TEST(TrussColumns, SpreadAreaStopsAtTheFirstConstraint) {
  struct Case {
    const char* name;
    TKVInput beam;
    std::vector<TColumnLoad> loads;  // the first is checked
    double c1, t1, depth;
  };
  TKVInput wide = NoOpening();  // 400 mm: the plate of 200 x 100 may grow to 800 across
  wide.b = 400;
  TKVInput thick = NoOpening();
  thick.b = 1000;
  TKVInput low = thick;
  low.H = 500;
  TKVInput highOpening = DefaultBeam();  // 300 mm of concrete above the opening
  highOpening.b = 400;
  highOpening.OpH = 1800;
  const Case cases[] = {
      // t = b: nothing spreads across, so A,c1 = A,c0.
      {"plate as deep as the wall", NoOpening(), {{2000, 400, 250, 1, 0}}, 400, 250, 0},
      // t1 <= b: c1 = 300 * 250/200; h = c1 - c = 75 >= t1 - t = 50.
      {"wall thickness", NoOpening(), {{2000, 300, 200, 1, 0}}, 375, 250, 75},
      // c1 <= 3 c = 600 (t1 = 300 <= 400).
      {"three plate lengths", wide, {{2000, 200, 100, 1, 0}}, 600, 300, 400},
      // within the ends: c1 <= 2 x = 1900 (3 c = 3000, t1 = 190 <= 1000).
      {"beam's end", thick, {{950, 1000, 100, 1, 0}}, 1900, 190, 900},
      // clear gap 2100 - 2300 shared at 2200: c1 <= 2 * 200.
      {"neighbour's spread", wide, {{2000, 200, 100, 1, 0}, {2400, 200, 100, 1, 0}}, 400, 200, 200},
      // h = (c1 - c) t/c <= H = 500: c1 <= 150 + 500/2 = 400 (3 c = 450).
      {"bottom edge", low, {{2000, 150, 300, 1, 0}}, 400, 800, 500},
      // over the opening, h <= 300 of concrete above it: c1 <= 200 + 300.
      {"opening below", highOpening, {{4800, 200, 100, 1, 0}}, 500, 250, 300},
      // beside the opening (its edge 350 mm from the centre) the spread may go deeper than
      // the opening's top (c1 <= 300 + 300) as long as it stays clear of it: c1 <= 700.
      {"opening beside", highOpening, {{3950, 300, 100, 1, 0}}, 700, 700.0 / 3, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSpreadArea s = LargestSpreadArea(WithColumns(c.beam, c.loads), 0);
    EXPECT_NEAR(s.C1, c.c1, 1e-9);
    EXPECT_NEAR(s.T1, c.t1, 1e-9);
    EXPECT_NEAR(s.Depth, c.depth, 1e-9);
    EXPECT_NEAR(s.C1 / s.T1, c.loads[0].C / c.loads[0].T, 1e-12);  // the plate's shape
  }
}

// Two columns on the beam without opening, by hand:
//   C30/37: f,cd = 30/1.5 = 20 MPa, nu' = 1 - 30/250 = 0.88, sigma,Rd,max 17.6 (CCC),
//   14.96 (CCT), 13.2 (CTT) MPa; f,yd = 500/1.15 = 434.78 MPa.
// Load 1: x = 700, plate 300 x 200, F,Ed = 1.35*400 + 1.5*200 = 840 kN.
//   node: sigma = 840e3/(300*200) = 14.0 MPa; the solved model meets it with struts
//   only (CCC): 14.0/17.6 = 0.795.
//   area: c1 <= 3c = 900, <= c b/t = 375, <= 2x = 1400, <= c + H = 3300, <= 2*(2825 - 700)
//   = 4250 (the gap 850 - 4800 to load 2 shared at 2825): c1 = 375, t1 = 250, h = 75;
//   A,c0 = 60000, A,c1 = 93750 mm2; F,Rdu = 60000*20*sqrt(1.5625) = 1500 kN
//   (<= 3*20*60000 = 3600 kN); 840/1500 = 0.56.
//   splitting: e = min(700, 7000 - 700, (5000 - 700)/2) = 700, b = 1400 <= H/2 = 1500:
//   partial, T = 1/4 (1400 - 300)/1400 * 840 = 165 kN over 1400 mm; A,s = 165e3/434.78
//   = 379.5 mm2.
// Load 2: x = 5000, plate 400 x 250 (= b), F,Ed = 1.35*200 + 1.5*100 = 420 kN.
//   node: sigma = 420e3/(400*250) = 4.2 MPa, struts only again: 4.2/17.6 = 0.239.
//   area: t = b, so A,c1 = A,c0 = 100000 mm2 and F,Rdu = 100000*20 = 2000 kN; 0.21.
//   splitting: e = min(5000, 2000, 2150) = 2000, b = 4000 > 1500: full, h = 1500,
//   T = 1/4 (1 - 0.7*400/1500) * 420 = 85.4 kN over H = 3000 mm; A,s = 196.4 mm2.
TEST(TrussColumns, ChecksOfAHandWorkedCase) {
  const TTrussModel m =
      Solved(WithColumns(NoOpening(), {{700, 300, 200, 400, 200}, {5000, 400, 250, 200, 100}}));
  ASSERT_EQ(m.Result.ColumnChecks.size(), 2u);
  struct Expected {
    double fEd, stress, ac0, ac1, c1, t1, depth, fRdu, areaUtil;
    double splitWidth, splitHeight;
    bool full;
    double splitForce, splitDepth, asReq;
  };
  const Expected expected[] = {
      {840, 14.0, 60000, 93750, 375, 250, 75, 1500, 0.56, 1400, 3000, false, 165, 1400, 165e3 / (500 / 1.15)},
      {420, 4.2, 100000, 100000, 400, 250, 0, 2000, 0.21, 4000, 3000, true, 85.4, 3000,
       85.4e3 / (500 / 1.15)},
  };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i + 1);
    const TColumnCheck& c = m.Result.ColumnChecks[i];
    const Expected& e = expected[i];
    EXPECT_DOUBLE_EQ(c.FEd, e.fEd);
    EXPECT_NEAR(c.NodeStress, e.stress, 1e-9);
    EXPECT_EQ(c.NodeType, TNodeType::CCC);
    EXPECT_NEAR(c.NodeStressLimit, 17.6, 1e-9);
    EXPECT_NEAR(c.NodeUtil, e.stress / 17.6, 1e-9);
    EXPECT_NEAR(c.Ac0, e.ac0, 1e-9);
    EXPECT_NEAR(c.Ac1, e.ac1, 1e-9);
    EXPECT_NEAR(c.C1, e.c1, 1e-9);
    EXPECT_NEAR(c.T1, e.t1, 1e-9);
    EXPECT_NEAR(c.SpreadDepth, e.depth, 1e-9);
    EXPECT_NEAR(c.FRdu, e.fRdu, 1e-9);
    EXPECT_NEAR(c.AreaUtil, e.areaUtil, 1e-12);
    EXPECT_NEAR(c.SplitWidth, e.splitWidth, 1e-9);
    EXPECT_NEAR(c.SplitHeight, e.splitHeight, 1e-9);
    EXPECT_EQ(c.FullDiscontinuity, e.full);
    EXPECT_NEAR(c.SplitForce, e.splitForce, 1e-9);
    EXPECT_NEAR(c.SplitDepth, e.splitDepth, 1e-9);
    EXPECT_NEAR(c.SplitAsReq, e.asReq, 1e-9);
  }
  // The node types follow from the solved model: the ties meeting each node, counted here.
  for (const TColumnCheck& c : m.Result.ColumnChecks) {
    int ties = 0;
    for (const TTrussMember& t : m.Members)
      if ((t.NodeI == c.Node || t.NodeJ == c.Node) && t.Force > 0.01 * m.MaxAbsForce()) ++ties;
    EXPECT_EQ(c.NodeTies, ties);
    EXPECT_EQ(c.NodeType, ties == 0 ? TNodeType::CCC : ties == 1 ? TNodeType::CCT : TNodeType::CTT);
  }
  EXPECT_DOUBLE_EQ(m.MaxColumnUtil(),
                   std::max({m.Result.ColumnChecks[0].NodeUtil, 0.56, m.Result.ColumnChecks[1].NodeUtil}));
}

// Splitting under a plate over the opening: the wall below ends at the opening.
TEST(TrussColumns, SplittingOverTheOpeningSpreadsDownToIt) {
  const TTrussModel m = Solved(WithColumns(DefaultBeam(), {{4800, 400, 250, 200, 100}}));
  const TColumnCheck& c = m.Result.ColumnChecks[0];
  EXPECT_DOUBLE_EQ(c.SplitHeight, 3000 - 2100);
  // e = min(4800, 2200) = 2200, b = 4400 > 450: full, h = 450.
  EXPECT_TRUE(c.FullDiscontinuity);
  EXPECT_NEAR(c.SplitForce, 0.25 * (1 - 0.7 * 400 / 450) * 420, 1e-9);
  EXPECT_DOUBLE_EQ(c.SplitDepth, 900);
  // A plate much longer than the spread left to it by its neighbours: no splitting force.
  const TTrussModel close =
      Solved(WithColumns(NoOpening(), {{2000, 2000, 250, 100, 0}, {3050, 100, 250, 100, 0}}));
  EXPECT_EQ(close.Result.ColumnChecks[0].SplitWidth, 1050);
  EXPECT_EQ(close.Result.ColumnChecks[0].SplitForce, 0);
  EXPECT_EQ(close.Result.ColumnChecks[0].SplitAsReq, 0);
}

TEST(TrussColumns, BeamWithoutColumnsHasNoChecks) {
  const TTrussModel m = Solved(DefaultBeam());
  EXPECT_TRUE(m.Result.ColumnChecks.empty());
  EXPECT_EQ(m.Loads.ColumnLoadsEd, 0);
  EXPECT_EQ(m.MaxColumnUtil(), 0);
}

}  // namespace
}  // namespace kv
