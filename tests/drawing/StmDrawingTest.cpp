#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "DrawTestSupport.h"
#include "analysis/KVTruss.h"

namespace kv {
namespace {

using test::FindText;
using test::OnLayer;

// A model of the beam without opening with hand-set forces on a few members whose
// nodes are all different, so each member's effect on the drawing can be told.
class StmDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    M.PlaceLoads();
    for (TTrussMember& m : M.Members)
      m.Force = 0;
    OddChord =
        Pick([&](const TTrussMember& m) { return m.Kind == TMemberKind::Horizontal && Col(m) % 2 == 1; });
    EvenChord =
        Pick([&](const TTrussMember& m) { return m.Kind == TMemberKind::Horizontal && Col(m) % 2 == 0; });
    Diagonal = Pick([](const TTrussMember& m) { return m.Kind == TMemberKind::Diagonal; });
    Weak = Pick([](const TTrussMember& m) { return m.Kind == TMemberKind::Vertical; });
    TooWeak = Pick([](const TTrussMember& m) { return m.Kind == TMemberKind::Vertical; });
    Set(OddChord, 300);   // the largest force, a tie
    Set(Diagonal, -200);  // a labelled strut
    Set(EvenChord, 90);   // exactly 0.3 Fmax: labelled
    Set(Weak, -3);        // exactly 0.01 Fmax: drawn
    Set(TooWeak, 2.99);   // below 0.01 Fmax: left out
    M.Result.ReactionLeft = 512.34;
    M.Result.ReactionRight = 498.76;
  }

  int Col(const TTrussMember& m) const { return M.Nodes[m.NodeI].Col; }
  void Set(int i, double F) { M.Members[i].Force = F; }

  // The first member that passes Pred and shares no node with the members picked before.
  template <class TPred>
  int Pick(TPred Pred) {
    for (std::size_t i = 0; i < M.Members.size(); ++i) {
      const TTrussMember& m = M.Members[i];
      if (!Pred(m) || Used.count(m.NodeI) || Used.count(m.NodeJ)) continue;
      Used.insert(m.NodeI);
      Used.insert(m.NodeJ);
      return static_cast<int>(i);
    }
    ADD_FAILURE() << "no member to pick";
    return 0;
  }

  TDrawing Built() {
    TDrawing D;
    BuildStmDrawing(M, D);
    return D;
  }

  TTrussModel M{test::NoOpening()};
  std::set<int> Used;
  int OddChord = 0, EvenChord = 0, Diagonal = 0, Weak = 0, TooWeak = 0;
};

std::vector<const TEntity*> MemberLines(const TDrawing& D) {
  return test::Select(D, [](const TEntity& E) {
    return E.Kind == kEntLine && E.Weight >= 1 && E.Weight <= 8 &&
           (E.Layer == "STM_ZATEGE" || E.Layer == "STM_STAPOVI") && E.Y1 > -1;  // not the legend
  });
}

TEST_F(StmDrawing, StrutsFirstThenTiesWeightedByForce) {
  const TDrawing D = Built();
  const auto lines = MemberLines(D);
  ASSERT_EQ(lines.size(), 4u);
  // Pass order, each in member order: struts (F <= 0), then ties.
  std::vector<std::pair<double, double>> expected = {{-200, 1 + 7 * 200.0 / 300}, {-3, 1.07}};
  if (Weak < Diagonal) std::swap(expected[0], expected[1]);
  expected.push_back(OddChord < EvenChord ? std::pair{300.0, 8.0} : std::pair{90.0, 3.1});
  expected.push_back(OddChord < EvenChord ? std::pair{90.0, 3.1} : std::pair{300.0, 8.0});
  for (std::size_t i = 0; i < 4; ++i) {
    const bool tie = expected[i].first > 0;
    EXPECT_EQ(lines[i]->Layer, tie ? "STM_ZATEGE" : "STM_STAPOVI") << i;
    EXPECT_EQ(lines[i]->Colour, tie ? 1 : 5) << i;
    EXPECT_NEAR(lines[i]->Weight, expected[i].second, 1e-12) << i;
  }
}

TEST_F(StmDrawing, LabelsFromThirtyPercentAndChordsOnEvenColumnsOnly) {
  const TDrawing D = Built();
  std::vector<std::string> labels;
  for (const TEntity* e : test::Select(D, [](const TEntity& E) {
         return E.Kind == kEntText && E.Layer.rfind("STM_", 0) == 0 && E.TextHeight == 0.65 * 75;
       }))
    labels.push_back(e->Text);
  std::vector<std::string> expected = {"-200", "90"};
  if (EvenChord < Diagonal) std::swap(expected[0], expected[1]);
  EXPECT_EQ(labels, expected);
  const TEntity* strut = FindText(D, "-200");
  const TTrussMember& m = M.Members[Diagonal];
  EXPECT_DOUBLE_EQ(strut->X1, (M.Nodes[m.NodeI].X + M.Nodes[m.NodeJ].X) / 2);
  EXPECT_DOUBLE_EQ(strut->Y1, (M.Nodes[m.NodeI].Y + M.Nodes[m.NodeJ].Y) / 2 + 0.3 * 75);
}

TEST_F(StmDrawing, DotsOnlyOnNodesOfDrawnMembers) {
  const TDrawing D = Built();
  const auto dots = OnLayer(D, "STM_CVOROVI");
  ASSERT_EQ(dots.size(), 8u);
  std::set<std::pair<double, double>> at;
  for (const TEntity* e : dots) {
    EXPECT_EQ(e->Kind, kEntCircle);
    EXPECT_EQ(e->FillColour, 7);
    at.insert({e->X1, e->Y1});
  }
  const TTrussMember& left = M.Members[TooWeak];
  EXPECT_EQ(at.count({M.Nodes[left.NodeI].X, M.Nodes[left.NodeI].Y}), 0u);
}

TEST_F(StmDrawing, LoadsReactionsTitleAndLegend) {
  TDrawing D = Built();
  ASSERT_NE(FindText(D, "R = 512.3 kN"), nullptr);
  const TEntity* right = FindText(D, "R = 498.8 kN");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->HAlign, THAlign::Right);
  ASSERT_NE(FindText(D, "STM MODEL (GSN) - ZIDNI NOSAČ ZN-1"), nullptr);
  ASSERT_NE(FindText(D, "Debljina linije razmjerna sili; max |F| = 300.0 kN"), nullptr);
  ASSERT_NE(FindText(D, "tlačni štap (tlak) [kN]"), nullptr);
  EXPECT_GT(M.Loads.QBottomEd, 0.01);
  EXPECT_NE(FindText(D, "q,Ed,donji = " + FloatToTextPoint(M.Loads.QBottomEd, 1) + " kN/m (obješeno)"),
            nullptr);
  EXPECT_TRUE(test::DimIds(D).empty());
  EXPECT_EQ(D.Title, "STM model");

  M.Loads.QBottomEd = 0.01;
  D = Built();
  EXPECT_TRUE(test::Select(D, [](const TEntity& E) { return E.Text.rfind("q,Ed,donji", 0) == 0; }).empty());
  int reactions = 0;
  for (const TEntity* e : OnLayer(D, "OPTERECENJE"))
    reactions += e->Kind == kEntPolyline && e->Weight == 2;
  EXPECT_EQ(reactions, 2);
}

// A combination with the variable loads on one side is named in the title, and the
// texts give its loaded stretch, the line load elsewhere and each column's own load.
TEST_F(StmDrawing, CutCombinationIsNamedWithItsLoads) {
  TKVInput in = test::NoOpening();
  in.ColumnLoads = {{1500, 400, 250, 450, 200}, {5500, 400, 250, 450, 200}};
  TTrussModel m(in);
  m.Combination = {"K2", TVariableSide::Left, 3500};
  m.PlaceLoads();
  TDrawing D;
  BuildStmDrawing(m, D);
  ASSERT_NE(FindText(D, "STM MODEL (GSN) - ZIDNI NOSAČ ZN-1 - K2"), nullptr);
  // gamma,G gk + gamma,Q qk = 1.35 80 + 1.5 40 where the variable load stands, 1.35 80 elsewhere.
  EXPECT_NE(FindText(D, "q,Ed = 168.0 kN/m za x = 0 - 3500 mm, inače 108.0 kN/m (gornji rub)"), nullptr);
  EXPECT_NE(FindText(D, "F,Ed = 907.5 kN"), nullptr);  // 1.35 450 + 1.5 200, left of the cut
  EXPECT_NE(FindText(D, "F,Ed = 607.5 kN"), nullptr);  // 1.35 450 alone, right of it
}

TEST_F(StmDrawing, BuildingLeavesTheModelUnchanged) {
  for (TTrussMember& m : M.Members)
    m.Width = 123;
  const std::vector<TTrussMember> members = M.Members;
  Built();
  ASSERT_EQ(M.Members.size(), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(M.Members[i].Width, members[i].Width);
    EXPECT_EQ(M.Members[i].Force, members[i].Force);
  }
}

}  // namespace
}  // namespace kv
