// Web mesh: requirement from web ties and the hung load, minimum, choice of bars.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "ReinfTestSupport.h"

namespace kv {
namespace {

using test::DefaultBeam;

TTrussMember WebTie(TMemberKind kind, double force, double width) {
  return test::Member(TMemberGroup::Web, force, kind, width);
}

TEST(Mesh, ChoiceByThicknessAndRequirement) {
  struct Case {
    const char* name;
    double b;
    double reqPerFace;  // mm2/m, vertical, from the hung load
    double min, sMax, diameter, spacing;
    bool warned;
  } cases[] = {
      {"b 250, minimum governs", 250, 0, 250, 300, 8, 200, false},
      {"b 300: 10 at 250 beats 8 at 150", 300, 0, 300, 300, 10, 250, false},
      {"b 150", 150, 0, 150, 300, 8, 300, false},
      {"b 120: no spacing above 240", 120, 0, 150, 240, 8, 200, false},
      {"800 per face", 250, 800, 250, 300, 12, 125, false},
      {"1539 per face", 250, 1539, 250, 300, 14, 100, false},
      {"1540 per face", 250, 1540, 250, 300, 14, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKVInput in = DefaultBeam();
    in.b = c.b;
    TTrussModel m(in);
    m.Loads.QBottomEd = 2 * c.reqPerFace * m.Material.fyd / 1000;
    TReinfDesign d(m);
    d.DesignMesh();
    EXPECT_DOUBLE_EQ(d.MeshMin, c.min);
    EXPECT_DOUBLE_EQ(d.MeshSMax, c.sMax);
    EXPECT_NEAR(d.MeshReqV, c.reqPerFace, 1e-9);
    EXPECT_EQ(d.MeshReqH, 0);
    EXPECT_EQ(d.MeshDiamV, c.diameter);
    EXPECT_EQ(d.MeshSpacingV, c.spacing);
    EXPECT_DOUBLE_EQ(d.MeshAsV, BarArea(c.diameter) * 1000 / c.spacing);
    EXPECT_EQ(d.MeshDiamH, c.b == 300 ? 10 : 8);
    EXPECT_EQ(d.Warnings, c.warned ? test::TLines{"Hrptena vertikalna armatura: zahtjev premašuje @14/100."}
                                   : test::TLines{});
  }
}

TEST(Mesh, HungLoadOf100KilonewtonsPerMetre) {
  TTrussModel m(DefaultBeam());
  m.Loads.QBottomEd = 100;
  TReinfDesign d(m);
  d.DesignMesh();
  EXPECT_NEAR(d.MeshReqV, 100.0 * 1000 / m.Material.fyd / 2, 1e-9);
  EXPECT_NEAR(d.MeshReqV, 115, 0.1);
}

// A model of the default beam's input with the given nodes and members only.
TTrussModel WithMembers(std::vector<std::pair<double, double>> Nodes, std::vector<TTrussMember> Members) {
  TTrussModel m(DefaultBeam());
  for (const auto& [x, y] : Nodes) {
    TTrussNode n;
    n.X = x;
    n.Y = y;
    m.Nodes.push_back(n);
  }
  m.Members = std::move(Members);
  return m;
}

TTrussMember Between(TMemberKind Kind, double Force, double Width, int I, int J, const TTrussModel& M) {
  TTrussMember t = WebTie(Kind, Force, Width);
  t.NodeI = I;
  t.NodeJ = J;
  const double dx = M.Nodes[J].X - M.Nodes[I].X, dy = M.Nodes[J].Y - M.Nodes[I].Y;
  t.Length = std::hypot(dx, dy);
  t.Cx = dx / t.Length;
  t.Cy = dy / t.Length;
  return t;
}

// A tie across a cut spreads its force over its width, a diagonal the component across
// over the stretch it spans; one tie alone gives its own intensity.
TEST(Mesh, WebTiesGiveTheRequirement) {
  TTrussModel m = WithMembers({{0, 0}, {1000, 0}, {0, 1000}, {3000, 0}, {3300, 400}}, {});
  const double fyd = m.Material.fyd;  // a force of fyd kN is 10^6 mm2/m over a width of 1000 mm
  m.Members = {Between(TMemberKind::Horizontal, fyd, 1000, 0, 1, m),
               Between(TMemberKind::Vertical, 2 * fyd, 1000, 0, 2, m),
               Between(TMemberKind::Diagonal, fyd, 0, 3, 4, m),
               Between(TMemberKind::Horizontal, -100 * fyd, 10, 0, 1, m)};  // struts do not count
  TTrussMember other = Between(TMemberKind::Vertical, 5 * fyd, 1, 0, 2, m);
  other.Group = TMemberGroup::MainTie;  // nor do other groups
  m.Members.push_back(other);
  TReinfDesign d(m);
  d.DesignMesh();
  EXPECT_NEAR(d.MeshReqH, std::max(1000.0, 0.6 * 1e6 / 400) / 2, 1e-9);
  EXPECT_NEAR(d.MeshReqV, std::max(2000.0, 0.8 * 1e6 / 300) / 2, 1e-9);
  EXPECT_EQ(d.MeshDemandV.Members, std::vector<int>{2});  // the diagonal
  EXPECT_EQ(d.MeshDiamH, 10);  // 750 per face: 785 at cost 825 beats 12 at 150 (754, cost 829)
  EXPECT_EQ(d.MeshSpacingH, 100);
  EXPECT_EQ(d.MeshDiamV, 14);  // 1333 per face: only 14 at 100 reaches it
  EXPECT_EQ(d.MeshSpacingV, 100);
  EXPECT_EQ(d.Warnings, test::TLines{});
}

// Ties crossing one cut where their stretches overlap add up; where they only touch, they
// do not.
TEST(Mesh, TiesAcrossOneCutAddUp) {
  TTrussModel m = WithMembers({{0, 0}, {0, 500}, {1000, 0}, {1000, 500}, {500, 0}, {500, 500}}, {});
  const double fyd = m.Material.fyd;
  // Two verticals 1000 mm apart, each 1000 mm wide: they touch at x = 500 and do not add;
  // a diagonal from x = 0 to x = 1000 adds its vertical component to both.
  m.Members = {Between(TMemberKind::Vertical, fyd, 1000, 0, 1, m),
               Between(TMemberKind::Vertical, 0.5 * fyd, 1000, 2, 3, m),
               Between(TMemberKind::Diagonal, 2 * fyd, 0, 0, 3, m)};
  const double diagonal = 2 * 1000 * std::fabs(m.Members[2].Cy);  // mm2/m over its 1000 mm
  const TMeshDemand demand = LargestCrossing(m, true, fyd);
  EXPECT_NEAR(demand.Required, 1000 + diagonal, 1e-9);
  EXPECT_DOUBLE_EQ(demand.CutAt, 250);
  EXPECT_DOUBLE_EQ(demand.From, 0);
  EXPECT_DOUBLE_EQ(demand.To, 500);
  EXPECT_EQ(demand.Members, (std::vector<int>{0, 2}));
}

TEST(Mesh, HorizontalFallbackWarning) {
  TTrussModel m = WithMembers({{0, 0}, {1000, 0}}, {});
  m.Members = {Between(TMemberKind::Horizontal, 4 * m.Material.fyd, 1000, 0, 1, m)};
  TReinfDesign d(m);
  d.DesignMesh();
  EXPECT_EQ(d.MeshDiamH, 14);
  EXPECT_EQ(d.MeshSpacingH, 100);
  EXPECT_EQ(d.Warnings, test::TLines{"Hrptena horizontalna armatura: zahtjev premašuje @14/100."});
}

// The requirement of a solved model by an independent sum over its members: at every cut
// between two rows, the vertical components of the web ties crossing it, spread over
// their stretches, summed where the stretches overlap.
double LargestVerticalSum(const TTrussModel& M) {
  const std::vector<double>& rows = M.Grid().YLines;
  const std::vector<double>& cols = M.Grid().XLines;
  double largest = 0;
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    // Sampled along the cut in the middle of every stretch between two grid lines and their midpoints.
    std::vector<double> xs;
    for (std::size_t k = 0; k + 1 < cols.size(); ++k)
      for (double f : {0.125, 0.375, 0.625, 0.875})
        xs.push_back(cols[k] + f * (cols[k + 1] - cols[k]));
    for (double x : xs) {
      double sum = 0;
      for (const TTrussMember& t : M.Members) {
        if (t.Force <= 0 || t.Group != TMemberGroup::Web) continue;
        const TTrussNode &a = M.Nodes[t.NodeI], &b = M.Nodes[t.NodeJ];
        if (std::min(a.Y, b.Y) > rows[r] || std::max(a.Y, b.Y) < rows[r + 1]) continue;
        if (t.Kind == TMemberKind::Vertical) {
          if (std::abs(x - a.X) < t.Width / 2) sum += t.Force * 1e6 / M.Material.fyd / t.Width;
        } else if (t.Kind == TMemberKind::Diagonal && std::min(a.X, b.X) < x && x < std::max(a.X, b.X)) {
          sum += std::abs(t.Cy) * t.Force * 1e6 / M.Material.fyd / std::abs(b.X - a.X);
        }
      }
      largest = std::max(largest, sum);
    }
  }
  return largest;
}

// The transfer beam of a published example: two web ties under a heavy column cross the
// cut at y = 1713 mm over x = 1000 - 1400 mm with vertical components of 127 and 100 kN;
// together they need about 1300 mm2/m, which the mesh chosen for the larger one alone
// (732) did not carry.
TEST(Mesh, WebTiesThatCrossOneCutAreCarriedTogether) {
  TKVInput in = DefaultBeam();
  in.L = 6000, in.H = 2600, in.b = 300, in.a = 400, in.HasOpening = false;
  in.gkTop = 20, in.qkTop = 10, in.gkBottom = in.qkBottom = 0;
  in.ColumnLoads = {{1800, 400, 300, 1500, 0}};
  TTrussModel m(in);
  ASSERT_TRUE(m.Solve()) << m.Result.ErrorText;
  TReinfDesign d(m);
  d.Design();
  EXPECT_NEAR(d.MeshDemandV.Required, 1307, 1);
  EXPECT_NEAR(d.MeshDemandV.CutAt, 1713, 1);
  EXPECT_DOUBLE_EQ(d.MeshDemandV.From, 1000);
  EXPECT_DOUBLE_EQ(d.MeshDemandV.To, 1400);
  EXPECT_NEAR(d.MeshDemandV.Required, LargestVerticalSum(m), 1e-6 * d.MeshDemandV.Required);
  // What the bars provide carries it, both faces.
  EXPECT_GE(2 * d.MeshAsV, d.MeshDemandV.Required);
}

// Where each strip of the wall has one web tie across it, the sum is that tie's own
// intensity: the thin wall's optimised model keeps the horizontal bars of the rule for
// single ties.
TEST(Mesh, OneTiePerStripKeepsItsOwnIntensity) {
  TTrussModel m(test::ThinWall());
  ASSERT_TRUE(m.Solve()) << m.Result.ErrorText;
  TReinfDesign d(m);
  d.Design();
  double single = 0;
  for (const TTrussMember& t : m.Members) {
    if (t.Force <= 0 || t.Group != TMemberGroup::Web) continue;
    const TTrussNode &a = m.Nodes[t.NodeI], &b = m.Nodes[t.NodeJ];
    const double perMetre = t.Force * 1e6 / m.Material.fyd;
    if (t.Kind == TMemberKind::Horizontal) single = std::max(single, perMetre / t.Width);
    if (t.Kind == TMemberKind::Diagonal)
      single = std::max(single, std::abs(t.Cx) * perMetre / std::max(1.0, std::abs(b.Y - a.Y)));
  }
  ASSERT_GT(single, 0);
  EXPECT_NEAR(d.MeshDemandH.Required, single, 1e-9 * single);
}

}  // namespace
}  // namespace kv
