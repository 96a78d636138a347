/*
 * Tests how a truss model is laid over a deep-beam input: its grid lines and nodes, the ground
 * structure of members and their groups, the nodal loads, and the label and force lookups. Most
 * tests build a model from a test beam with Built and compare grid, member or load values with
 * hand counts for that beam. The helpers count members of one kind and inactive nodes, sum the
 * vertical nodal loads, and look for a grid line within 1e-9 mm. The last tests set member forces
 * by hand, so MaxTieForce and MaxAbsForce are checked without solving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "TestBeams.h"
#include "analysis/KVTruss.h"

namespace kv {
namespace {

using test::Built;
using test::DefaultBeam;
using test::NoOpening;

// Counts members of one kind, to compare with the fixed counts of the default ground structure.
int CountKind(const TTrussModel& m, TMemberKind kind) {
  return static_cast<int>(std::count_if(m.Members.begin(), m.Members.end(),
                                        [&](const TTrussMember& t) { return t.Kind == kind; }));
}

// Counts nodes not flagged Active: the default beam has two, the beam without an opening none.
int CountInactive(const TTrussModel& m) {
  return static_cast<int>(
      std::count_if(m.Nodes.begin(), m.Nodes.end(), [](const TTrussNode& n) { return !n.Active; }));
}

// Sums the vertical nodal loads; they point down, so a complete load placement gives minus
// TotalLoadEd.
double SumFy(const TTrussModel& m) {
  return std::accumulate(m.Nodes.begin(), m.Nodes.end(), 0.0,
                         [](double s, const TTrussNode& n) { return s + n.Fy; });
}

// Grid lines come from arithmetic on doubles, so a line counts as present within 1e-9 mm instead
// of by exact equality.
bool Contains(const std::vector<double>& lines, double v) {
  return std::any_of(lines.begin(), lines.end(), [&](double x) { return std::abs(x - v) < 1e-9; });
}

// Before any build the options default to the optimisation method and its two cost factors, and
// the model has no grid, nodes, members or error text.
TEST(TrussModel, ConstructorSetsFactorsAndMaterial) {
  const TTrussModel m(DefaultBeam());
  const TSolveOptions options;
  EXPECT_EQ(options.Method, TMethod::Optimisation);
  EXPECT_EQ(options.StrutCostFactor, 0.15);
  EXPECT_EQ(options.WebTieCostFactor, 1.5);
  EXPECT_FALSE(m.HasGrid());
  EXPECT_DOUBLE_EQ(m.Material.fcd, 20.0);
  EXPECT_TRUE(m.Nodes.empty());
  EXPECT_TRUE(m.Members.empty());
  EXPECT_TRUE(m.Result.ErrorText.empty());
}

TEST(TrussGrid, DefaultBeamGrid) {
  const TTrussModel m = Built(DefaultBeam());
  EXPECT_DOUBLE_EQ(m.Grid().XLeftSupport, 200);
  EXPECT_DOUBLE_EQ(m.Grid().XRightSupport, 6800);
  EXPECT_DOUBLE_EQ(m.Grid().YBottomTie, 150);
  EXPECT_DOUBLE_EQ(m.Grid().YTopChord, 2760);
  EXPECT_DOUBLE_EQ(m.Grid().GridStep, 522);
  EXPECT_DOUBLE_EQ(m.Grid().OpeningOffset, 55);
  // Besides the supports and mid-span, the lines include the opening edges moved out by
  // OpeningOffset: 4300 - 55 = 4245, 5300 + 55 = 5355, and in y 900 - 55 = 845, 2100 + 55 = 2155.
  for (double x : {200.0, 3500.0, 4245.0, 5355.0, 6800.0})
    EXPECT_TRUE(Contains(m.Grid().XLines, x)) << x;
  for (double y : {150.0, 845.0, 2155.0, 2760.0})
    EXPECT_TRUE(Contains(m.Grid().YLines, y)) << y;
  EXPECT_EQ(m.Grid().ColCount, 15);
  EXPECT_EQ(m.Grid().RowCount, 8);
  EXPECT_TRUE(std::is_sorted(m.Grid().XLines.begin(), m.Grid().XLines.end()));
  EXPECT_TRUE(std::is_sorted(m.Grid().YLines.begin(), m.Grid().YLines.end()));
  // 15 columns times 8 rows give 120 nodes, numbered row by row, so NodeIndex(Row, Col) returns
  // each node's own index and row 0 ends at index 14.
  ASSERT_EQ(m.Nodes.size(), 120u);
  EXPECT_EQ(CountInactive(m), 2);
  for (int i = 0; i < 120; ++i) {
    EXPECT_EQ(m.Grid().NodeIndex(m.Nodes[i].Row, m.Nodes[i].Col), i);
    EXPECT_EQ(m.Nodes[i].X, m.Grid().XLines[m.Nodes[i].Col]);
    EXPECT_EQ(m.Nodes[i].Y, m.Grid().YLines[m.Nodes[i].Row]);
  }
  const TTrussNode& left = m.Nodes[m.Grid().LeftSupportNode];
  const TTrussNode& right = m.Nodes[m.Grid().RightSupportNode];
  EXPECT_EQ(m.Grid().LeftSupportNode, 0);
  EXPECT_EQ(m.Grid().RightSupportNode, 14);
  // The left bearing is fixed in x and y, the right one only in y.
  EXPECT_TRUE(left.FixX && left.FixY);
  EXPECT_TRUE(!right.FixX && right.FixY);
}

TEST(TrussGrid, DefaultBeamGroundStructure) {
  const TTrussModel m = Built(DefaultBeam());
  // 108 horizontal + 102 vertical + 500 diagonal members make the 710.
  EXPECT_EQ(m.Members.size(), 710u);
  EXPECT_EQ(CountKind(m, TMemberKind::Horizontal), 108);
  EXPECT_EQ(CountKind(m, TMemberKind::Vertical), 102);
  EXPECT_EQ(CountKind(m, TMemberKind::Diagonal), 500);
  int pairs = 0;
  for (std::size_t i = 0; i < m.Members.size(); ++i) {
    const TTrussMember& t = m.Members[i];
    if (t.Partner < 0) continue;
    EXPECT_EQ(m.Members[t.Partner].Partner, static_cast<int>(i));
    // Partner links must point both ways; counting a pair only where the partner's index is larger
    // counts each of the 92 pairs once.
    if (t.Partner > static_cast<int>(i)) ++pairs;
  }
  EXPECT_EQ(pairs, 92);
  // Inactive nodes carry no member; every member has unit direction cosines.
  for (const TTrussMember& t : m.Members) {
    // A member with unit direction cosines that is anchored in an inactive node would break this
    // check.
    EXPECT_TRUE(m.Nodes[t.NodeI].Active && m.Nodes[t.NodeJ].Active);
    EXPECT_NEAR(t.Cx * t.Cx + t.Cy * t.Cy, 1.0, 1e-12);
    EXPECT_GT(t.Width, 0);
  }
}

TEST(TrussGrid, DefaultBeamLoads) {
  const TTrussModel m = Built(DefaultBeam());
  // The design intensities and total are hand values for the default beam; SumFy matching minus
  // the total shows no load is lost when it is spread onto the nodes, and Fx stays zero because
  // only vertical loads are placed.
  EXPECT_DOUBLE_EQ(m.Loads.QTopEd, 168);
  EXPECT_DOUBLE_EQ(m.Loads.QBottomEd, 35.25);
  EXPECT_NEAR(m.Loads.SelfWeightEd, 167.0625, 1e-9);
  EXPECT_NEAR(m.Loads.TotalLoadEd, 1589.8125, 1e-9);
  EXPECT_NEAR(SumFy(m), -m.Loads.TotalLoadEd, 1e-9);
  for (const TTrussNode& n : m.Nodes)
    EXPECT_EQ(n.Fx, 0);
}

TEST(TrussGrid, NoOpeningBeam) {
  const TTrussModel m = Built(NoOpening());
  EXPECT_EQ(m.Grid().ColCount, 15);
  // Without an opening the opening lines vanish, leaving 6 rows instead of 8, and every member
  // falls into one of the three groups that need no opening.
  EXPECT_EQ(m.Grid().RowCount, 6);
  EXPECT_EQ(m.Members.size(), 541u);
  EXPECT_EQ(CountInactive(m), 0);
  EXPECT_TRUE(Contains(m.Grid().XLines, 3500));
  EXPECT_NEAR(SumFy(m), -m.Loads.TotalLoadEd, 1e-9);
  for (const TTrussMember& t : m.Members)
    EXPECT_TRUE(t.Group == TMemberGroup::Web || t.Group == TMemberGroup::MainTie ||
                t.Group == TMemberGroup::TopChord);
}

TEST(TrussGrid, DefaultBeamGroups) {
  const TTrussModel m = Built(DefaultBeam());
  // Each group is checked against its geometric rule: the opening ties and verticals lie
  // OpeningOffset outside the opening edges at y 900 and 2100 and x 4300 and 5300; every other
  // member must be web and not flagged as top chord.
  const double off = m.Grid().OpeningOffset;
  for (const TTrussMember& t : m.Members) {
    const TTrussNode& ni = m.Nodes[t.NodeI];
    switch (t.Group) {
      case TMemberGroup::MainTie:
        EXPECT_TRUE(t.Kind == TMemberKind::Horizontal && ni.Row == 0);
        break;
      case TMemberGroup::TopChord:
        EXPECT_TRUE(t.Kind == TMemberKind::Horizontal && ni.Row == m.Grid().RowCount - 1 && t.TopChord);
        break;
      case TMemberGroup::BelowOpening:
        EXPECT_TRUE(t.Kind == TMemberKind::Horizontal && ni.Y == 900 - off);
        break;
      case TMemberGroup::AboveOpening:
        EXPECT_TRUE(t.Kind == TMemberKind::Horizontal && ni.Y == 2100 + off);
        break;
      case TMemberGroup::OpeningVertical:
        EXPECT_TRUE(t.Kind == TMemberKind::Vertical && (ni.X == 4300 - off || ni.X == 5300 + off));
        break;
      default:
        EXPECT_EQ(t.Group, TMemberGroup::Web);
        EXPECT_FALSE(t.TopChord);
    }
  }
  int tie = -1;
  for (TMemberGroup g : {TMemberGroup::MainTie, TMemberGroup::BelowOpening, TMemberGroup::AboveOpening,
                         TMemberGroup::OpeningVertical, TMemberGroup::TopChord}) {
    EXPECT_TRUE(std::any_of(m.Members.begin(), m.Members.end(), [&](const TTrussMember& t) {
      return t.Group == g;
    })) << static_cast<int>(g);
  }
  // Nothing solved yet: no tension anywhere.
  EXPECT_EQ(m.MaxTieForce(TMemberGroup::MainTie, tie), 0);
  EXPECT_EQ(tie, -1);
  EXPECT_EQ(m.MaxAbsForce(), 1e-6);
}

TEST(TrussGrid, SupportMemberWidths) {
  const TTrussModel m = Built(DefaultBeam());
  const double a = m.Input.a;
  for (const TTrussMember& t : m.Members) {
    const bool atSupport = t.NodeI == m.Grid().LeftSupportNode || t.NodeI == m.Grid().RightSupportNode ||
                           t.NodeJ == m.Grid().LeftSupportNode || t.NodeJ == m.Grid().RightSupportNode;
    if (!atSupport) continue;
    // A diagonal at a bearing is at least as wide as the plate width a times sin theta plus twice
    // the tie height YBottomTie times cos theta; DiagWidth is |Cx Cy| times its length.
    if (t.Kind == TMemberKind::Diagonal) {
      const double theta = std::atan2(std::abs(t.Cy), std::abs(t.Cx));
      EXPECT_GE(t.Width, a * std::sin(theta) + 2 * m.Grid().YBottomTie * std::cos(theta) - 1e-9);
      EXPECT_NEAR(t.DiagWidth, std::abs(t.Cx * t.Cy) * t.Length, 1e-9);
    } else if (t.Kind == TMemberKind::Vertical) {
      EXPECT_GE(t.Width, a);
    }
  }
  // Row 0 reaches the bottom edge, the top row the top edge.
  const TTrussMember& bottom = m.Members[0];
  EXPECT_DOUBLE_EQ(bottom.Width, m.Grid().YLines[0] + (m.Grid().YLines[1] - m.Grid().YLines[0]) / 2);
}

TEST(TrussGrid, OpeningZoneMargins) {
  TTrussGrid g(DefaultBeam());
  // The zone is the opening grown by OpeningOffset: 1 mm inside the left tie axis a point still
  // lies outside, 1.5 mm inside it lies in; with HasOpening off the zone is empty.
  const double off = g.OpeningOffset;
  // A node on a tie axis around the opening stays outside the zone.
  EXPECT_FALSE(g.InOpeningZone(4300 - off, 1500));
  EXPECT_FALSE(g.InOpeningZone(4800, 900 - off));
  EXPECT_FALSE(g.InOpeningZone(4300 - off + 1, 1500));
  EXPECT_TRUE(g.InOpeningZone(4300 - off + 1.5, 1500));
  EXPECT_TRUE(g.InOpeningZone(4800, 1500));
  g.Input.HasOpening = false;
  EXPECT_FALSE(g.InOpeningZone(4800, 1500));
}

TEST(TrussGrid, CellWithCentreInZoneHasNoDiagonals) {
  const TTrussModel m = Built(DefaultBeam());
  // For each cell whose centre falls in the zone, no member may run from its bottom-left to its
  // top-right node.
  for (int j = 0; j + 1 < m.Grid().RowCount; ++j) {
    for (int k = 0; k + 1 < m.Grid().ColCount; ++k) {
      if (!m.Grid().InOpeningZone((m.Grid().XLines[k] + m.Grid().XLines[k + 1]) / 2,
                                  (m.Grid().YLines[j] + m.Grid().YLines[j + 1]) / 2))
        continue;
      const int bl = m.Grid().NodeIndex(j, k), tr = m.Grid().NodeIndex(j + 1, k + 1);
      for (const TTrussMember& t : m.Members)
        EXPECT_FALSE(t.NodeI == bl && t.NodeJ == tr);
    }
  }
}

TEST(TrussGrid, CloseBreakpointsCollapseIntoTheLowerOne) {
  // The opening's left tie axis at 3510 lies 10 mm from mid-span (3500) and is thinned away.
  TKVInput in = DefaultBeam();
  // With the left edge at 3565 the tie axis falls at 3510; mid-span at 3500 survives and 3510 is
  // dropped.
  in.OpX = 3565;
  in.OpW = 800;
  const TTrussModel m = Built(in);
  EXPECT_TRUE(Contains(m.Grid().XLines, 3500));
  EXPECT_FALSE(Contains(m.Grid().XLines, 3510));
}

TEST(TrussGrid, LongBeamEnlargesTheStepToFit) {
  struct Case {
    const char* name;
    double L, H, a;
    bool opening;
    // An expected step of 0 skips the exact step and column checks; the 20 m beam must get step
    // 315 and 63 columns, while every case keeps both counts within kMaxGridLines and has one node
    // per grid crossing.
    double expectedStep;  // 0: only the limit is checked
    int expectedCols;
  };
  const Case cases[] = {
      {"20 m x 1 m, no opening", 20000, 1000, 400, false, 315, 63},
      {"40 m x 1.5 m, opening", 40000, 1500, 400, true, 0, 0},
      {"1 m x 15 m", 1000, 15000, 250, false, 0, 0},
  };
  for (const Case& c : cases) {
    TKVInput in = DefaultBeam();
    in.L = c.L;
    in.H = c.H;
    in.a = c.a;
    in.HasOpening = c.opening;
    in.OpX = c.L / 2;
    in.OpY = 400;
    in.OpW = 800;
    in.OpH = 500;
    std::string msg;
    ASSERT_TRUE(ValidateInput(in, msg)) << c.name << ": " << msg;
    const TTrussModel m = Built(in);
    EXPECT_LE(m.Grid().ColCount, kMaxGridLines) << c.name;
    EXPECT_LE(m.Grid().RowCount, kMaxGridLines) << c.name;
    EXPECT_EQ(m.Nodes.size(), static_cast<std::size_t>(m.Grid().ColCount * m.Grid().RowCount)) << c.name;
    if (c.expectedStep > 0) {
      EXPECT_EQ(m.Grid().GridStep, c.expectedStep) << c.name;
      EXPECT_EQ(m.Grid().ColCount, c.expectedCols) << c.name;
    }
  }
}

TEST(TrussGrid, ChordAxisNearOpeningIsMoved) {
  // Left where the grid rules put them, these chord axes would leave one-row strips.
  const TTrussModel low = Built(test::OpeningNearBottom());
  const double cover = low.Input.Cover;
  // The low opening pulls the bottom tie down to Cover + 35 and leaves the top chord at 6000 - 480
  // = 5520; the high opening does the mirror image with Cover + 40 at the top.
  EXPECT_DOUBLE_EQ(low.Grid().YBottomTie, cover + 35);
  EXPECT_DOUBLE_EQ(low.Grid().YTopChord, 6000 - 0.08 * 6000);
  EXPECT_TRUE(Contains(low.Grid().YLines, cover + 35));
  EXPECT_TRUE(Contains(low.Grid().YLines, 250 - low.Grid().OpeningOffset));

  const TTrussModel high = Built(test::OpeningNearTop());
  EXPECT_DOUBLE_EQ(high.Grid().YBottomTie, 0.05 * 6000);
  EXPECT_DOUBLE_EQ(high.Grid().YTopChord, 6000 - (cover + 40));
  EXPECT_TRUE(Contains(high.Grid().YLines, 6000 - (cover + 40)));
  EXPECT_TRUE(Contains(high.Grid().YLines, 5700 + high.Grid().OpeningOffset));
}

TEST(TrussModel, Labels) {
  TTrussModel m = Built(DefaultBeam());
  // Labels number nodes from one, so member 0 is "1-2"; group names follow the enum values 0 to 5,
  // and any other value gives "?".
  EXPECT_EQ(m.MemberLabel(0), "1-2");
  const char* names[] = {"hrbat (mreža)",       "glavna donja zatega", "zatega ispod otvora",
                         "zatega iznad otvora", "vertikala uz otvor",  "gornji pojas"};
  for (int g = 0; g < 6; ++g)
    EXPECT_EQ(TTrussModel::GroupName(static_cast<TMemberGroup>(g)), names[g]);
  EXPECT_EQ(TTrussModel::GroupName(static_cast<TMemberGroup>(6)), "?");
  EXPECT_EQ(TTrussModel::GroupName(static_cast<TMemberGroup>(-1)), "?");
}

// Two equal tensile forces of 5: MaxTieForce keeps the first it meets, member 1, while MaxAbsForce
// also takes compression, so -7 gives 7.
TEST(TrussModel, MaxTieForceFirstMemberWinsOnEqualForces) {
  TTrussModel m = Built(DefaultBeam());
  m.Members[1].Force = 5;
  m.Members[3].Force = 5;
  m.Members[2].Force = -7;
  int member = -1;
  EXPECT_EQ(m.MaxTieForce(TMemberGroup::MainTie, member), 5);
  EXPECT_EQ(member, 1);
  EXPECT_EQ(m.MaxAbsForce(), 7);
}

}  // namespace
}  // namespace kv
