// Column loads on the drawings: plates, arrows and texts with the editable x of each
// load on the geometry drawing, the design loads at their nodes on the model drawing,
// the splitting bars on the reinforcement drawing, and nothing over the beam drawn
// across anything else.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "drawing/KVDrawBuild.h"
#include "reinforcement/ReinfTestSupport.h"

namespace kv {
namespace {

using test::DimIds;
using test::FindText;
using test::OnLayer;
using test::Select;
using test::TransferBeam;

// A solved beam with the checks of its column loads, and its design.
class TColumnBeam {
 public:
  explicit TColumnBeam(const TKVInput& In, double AsReq = -1) : M(In), R(M) {
    if (!M.Solve()) ADD_FAILURE() << M.Result.ErrorText;
    if (AsReq >= 0 && !M.Result.ColumnChecks.empty()) M.Result.ColumnChecks[0].SplitAsReq = AsReq;
    R.Design();
  }
  TTrussModel M;
  TReinfDesign R;
};

TKVInput WithLoads(TKVInput In, std::vector<TColumnLoad> Loads) {
  In.ColumnLoads = std::move(Loads);
  return In;
}

struct TBox {
  double X0, Y0, X1, Y1;
};

// The box of a text as the extents take it (upward from its anchor).
TBox TextBox(const TEntity& E) {
  const double w = EstimatedTextWidth(E.Text, E.TextHeight);
  const double x0 = E.HAlign == THAlign::Left ? E.X1 : E.HAlign == THAlign::Centre ? E.X1 - w / 2 : E.X1 - w;
  return {x0, E.Y1, x0 + w, E.Y1 + E.TextHeight};
}

// Empty when, over the beam's top edge, no two texts overlap and no vertical line
// (arrow, extension line) passes through a text; otherwise the first two that meet.
std::string OverlapAboveTheBeam(const TDrawing& D, double H) {
  constexpr double kTol = 1e-6;
  const auto texts =
      Select(D, [&](const TEntity& E) { return E.Kind == kEntText && E.Y1 > H && E.Angle == 0; });
  const auto lines = Select(D, [&](const TEntity& E) {
    return E.Kind == kEntLine && std::abs(E.X1 - E.X2) < kTol && std::max(E.Y1, E.Y2) > H;
  });
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TBox a = TextBox(*texts[i]);
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const TBox b = TextBox(*texts[j]);
      if (a.X0 < b.X1 && b.X0 < a.X1 && a.Y0 < b.Y1 && b.Y0 < a.Y1)
        return "\"" + texts[i]->Text + "\" over \"" + texts[j]->Text + "\"";
    }
    for (const TEntity* l : lines) {
      const double y0 = std::min(l->Y1, l->Y2), y1 = std::max(l->Y1, l->Y2);
      if (a.X0 + kTol < l->X1 && l->X1 < a.X1 - kTol && y0 < a.Y1 && a.Y0 < y1)
        return "a line at x = " + FloatToTextPoint(l->X1, 1) + " through \"" + texts[i]->Text + "\"";
    }
  }
  return "";
}

TEST(ColumnLoadDrawings, PlatesArrowsTextsAndTheXOfEachLoad) {
  const TKVInput in = WithLoads(TransferBeam(), {{5500, 400, 250, 1500, 700}, {2500, 300, 200, 450.5, 0}});
  const TColumnBeam B(in);
  TDrawing D;
  BuildGeometryDrawing(B.M, D);
  // The loads' x after every other dimension, nearest to the beam first, each with the
  // identity of its load.
  EXPECT_EQ(DimIds(D), (std::vector<int>{1, 3, 3, 11, 4, 5, 6, 7, 8, 9, 2, 14, 13}));
  const TEntity* first = FindText(D, "550");
  const TEntity* second = FindText(D, "250");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->DimId, kDimColumnX);
  EXPECT_EQ(second->DimId, kDimColumnX + 1);
  EXPECT_GT(first->Y1, second->Y1);
  EXPECT_EQ(first->Layer, "KOTE");

  const double th = DrawingTextHeight(in);  // 85 for 8 m
  for (const char* text : {"G=1500 kN, Q=700 kN", "G=450.5 kN, Q=0 kN"}) {
    const TEntity* t = FindText(D, text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_EQ(t->Layer, "OPTERECENJE");
    EXPECT_GE(t->Y1, 3000 + 5 * th);
  }
  // The plates on the top edge, as long as the input says.
  const auto plates = Select(D, [](const TEntity& E) {
    return E.Layer == "OPTERECENJE" && E.Kind == kEntPolyline && E.Closed && E.Points.size() == 4;
  });
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_EQ(plates[0]->Points[0].X, 5300);
  EXPECT_EQ(plates[0]->Points[1].X, 5700);
  EXPECT_EQ(plates[1]->Points[0].X, 2350);
  EXPECT_EQ(plates[0]->Points[0].Y, 3000);
  // The title over the highest dimension.
  const TEntity* title = FindText(D, "GEOMETRIJA I OPTEREĆENJE");
  ASSERT_NE(title, nullptr);
  EXPECT_GT(title->Y1, first->Y1 + first->TextHeight);
  EXPECT_EQ(FindText(D, "b = 25 cm, C30/37;  kote u cm")->Y1, title->Y1);
  EXPECT_EQ(OverlapAboveTheBeam(D, in.H), "");
}

TEST(ColumnLoadDrawings, LoadTexts) {
  const std::pair<double, const char*> cases[] = {
      {450, "450"}, {450.5, "450.5"}, {449.96, "450"}, {0, "0"}, {12.34, "12.3"}};
  for (const auto& [kn, text] : cases)
    EXPECT_EQ(LoadText(kn), text) << kn;
}

// Loads spread, side by side, under the line load's text and six of them: the texts
// stand beside their arrows or in higher rows, the line load's text moves aside.
TEST(ColumnLoadDrawings, NothingOverTheBeamIsDrawnAcrossAText) {
  struct Case {
    const char* name;
    std::vector<TColumnLoad> loads;
  } cases[] = {
      {"two apart", {{2500, 400, 250, 1500, 700}, {5500, 400, 250, 1500, 700}}},
      {"three side by side",
       {{1500, 300, 250, 1200, 600}, {1900, 300, 250, 1200, 600}, {2300, 300, 250, 1200, 600}}},
      {"one in the middle", {{4000, 600, 250, 2500, 1000}}},
      {"six",
       {{600, 200, 250, 800, 300},
        {1500, 300, 250, 1200, 600},
        {1900, 300, 250, 1200, 600},
        {4000, 300, 250, 100, 50},
        {6200, 200, 250, 800, 300},
        {7400, 200, 250, 800, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TKVInput in = WithLoads(TransferBeam(), c.loads);
    std::string error;
    ASSERT_TRUE(ValidateInput(in, error)) << error;
    const TColumnBeam B(in);
    TDrawing geometry, stm;
    BuildGeometryDrawing(B.M, geometry);
    BuildStmDrawing(B.M, stm);
    EXPECT_EQ(OverlapAboveTheBeam(geometry, in.H), "");
    EXPECT_EQ(OverlapAboveTheBeam(stm, in.H), "");
  }
  // The line load's text leaves the middle to a load there.
  const TColumnBeam B(WithLoads(TransferBeam(), {{4000, 600, 250, 2500, 1000}}));
  TDrawing D;
  BuildGeometryDrawing(B.M, D);
  EXPECT_NE(FindText(D, "g,k = 30.0 kN/m;  q,k = 10.0 kN/m")->X1, 4000);
}

TEST(ColumnLoadDrawings, DesignLoadsPointAtTheirNodes) {
  const TColumnBeam B(TransferBeam());
  TDrawing D;
  BuildStmDrawing(B.M, D);
  const auto arrows = Select(D, [](const TEntity& E) {
    return E.Layer == "OPTERECENJE" && E.Kind == kEntLine && E.Weight == 2 && E.Y2 > 0;
  });
  ASSERT_EQ(arrows.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    const TTrussNode& node = B.M.Nodes[static_cast<std::size_t>(B.M.Result.ColumnChecks[k].Node)];
    EXPECT_EQ(arrows[k]->X1, node.X);
    EXPECT_EQ(arrows[k]->X2, node.X);
    EXPECT_EQ(arrows[k]->Y2, node.Y);
  }
  // 1.35 1500 + 1.5 700 = 3075 kN
  EXPECT_EQ(Select(D, [](const TEntity& E) { return E.Text == "F,Ed = 3075.0 kN"; }).size(), 2u);
  const TEntity* title = FindText(D, "STM MODEL (GSN) - ZIDNI NOSAČ ZN-1");
  ASSERT_NE(title, nullptr);
  EXPECT_GT(title->Y1, FindText(D, "F,Ed = 3075.0 kN")->Y1 + 0.9 * DrawingTextHeight(B.M.Input));
}

TEST(ColumnLoadDrawings, EditableXOfEachLoad) {
  TKVInput in = TransferBeam();
  for (int k = 0; k < kMaxColumnLoads; ++k) {
    const TDimId id = ColumnDimId(static_cast<std::size_t>(k));
    EXPECT_EQ(static_cast<int>(id), 13 + k);
    EXPECT_EQ(DimensionLabel(id), "Položaj sile " + std::to_string(k + 1));
  }
  EXPECT_EQ(ColumnDimId(6), kDimNone);
  EXPECT_EQ(DimensionValue(in, kDimColumnX), 2500);
  EXPECT_EQ(DimensionValue(in, static_cast<TDimId>(kDimColumnX + 1)), 5500);
  SetDimensionValue(in, static_cast<TDimId>(kDimColumnX + 1), 6000);
  EXPECT_EQ(in.ColumnLoads[1].X, 6000);
  EXPECT_EQ(in.ColumnLoads[0].X, 2500);
  // A load the input does not have shows nothing and takes nothing.
  EXPECT_EQ(DimensionValue(in, static_cast<TDimId>(kDimColumnX + 2)), 0);
  const TKVInput before = in;
  SetDimensionValue(in, kDimLastColumnX, 1000);
  EXPECT_EQ(in.ColumnLoads.size(), before.ColumnLoads.size());
  EXPECT_EQ(in.L, before.L);
}

// Elevation marks (text, x, y) of the positions numbered up to Last.
std::vector<std::string> ElevationMarks(const TDrawing& D, double L, int Last) {
  std::vector<std::string> out;
  for (const TEntity* e : Select(D, [&](const TEntity& E) {
         return E.Kind == kEntText && E.Layer == "OZNAKE" && E.X1 <= L && std::atoi(E.Text.c_str()) >= 1 &&
                std::atoi(E.Text.c_str()) <= Last;
       }))
    out.push_back(e->Text + " " + FloatToTextPoint(e->X1, 3) + " " + FloatToTextPoint(e->Y1, 3));
  return out;
}

// The splitting bars of a load at x = 2 m, whose spread the section at 2.45 m cuts; the
// splitting steel asked for is more than the web mesh over the wall's height (5202 mm2).
TEST(ColumnLoadDrawings, SplittingBarsInElevationSectionAndSchedule) {
  const TKVInput loaded = WithLoads(test::DefaultBeam(), {{2000, 300, 250, 900, 400}});
  const TColumnBeam plain(loaded, 0);  // the same beam without splitting bars
  const TColumnBeam B(loaded, 6500);
  const TReinfDesign& R = B.R;
  ASSERT_EQ(R.Splitting.size(), 1u);
  const int at = R.Splitting[0].Position;
  ASSERT_EQ(at, static_cast<int>(plain.R.Positions.size()));
  const TPosition& P = R.Positions[static_cast<std::size_t>(at)];
  ASSERT_GT(P.Count, 0);
  TDrawing D, before;
  BuildReinforcementDrawing(R, D);
  BuildReinforcementDrawing(plain.R, before);
  const double th = 75, L = 7000;

  // Both legs of each U-bar in the elevation, the two legs of each as dots in the section.
  const auto legs = Select(D, [&](const TEntity& E) {
    return E.Layer == "ARMATURA" && E.Colour == P.Colour && E.Kind == kEntLine && E.X1 <= L;
  });
  EXPECT_EQ(static_cast<int>(legs.size()), 2 * P.Count);
  const auto dots = Select(D, [&](const TEntity& E) {
    return E.Layer == "ARMATURA" && E.Colour == P.Colour && E.Kind == kEntCircle && E.X1 > L;
  });
  EXPECT_EQ(static_cast<int>(dots.size()), 2 * P.Count);
  // A mark in the elevation and one in the section, clear of the other marks.
  const std::string number = std::to_string(P.Number);
  const auto marks = Select(
      D, [&](const TEntity& E) { return E.Kind == kEntText && E.Layer == "OZNAKE" && E.Text == number; });
  ASSERT_EQ(marks.size(), 2u);
  for (const TEntity* other :
       Select(D, [&](const TEntity& E) { return E.Kind == kEntText && E.Layer == "OZNAKE" && E.X1 <= L; })) {
    if (other == marks[0]) continue;
    EXPECT_GE(std::hypot(other->X1 - marks[0]->X1, other->Y1 - marks[0]->Y1), 1.5 * th) << other->Text;
  }
  // The other marks stay where they were; the schedule gains a row.
  EXPECT_EQ(ElevationMarks(D, L, P.Number - 1), ElevationMarks(before, L, P.Number - 1));
  const auto rules = [&](const TDrawing& X) {
    return Select(X,
                  [&](const TEntity& E) {
                    return E.Layer == "ISKAZ" && E.Kind == kEntLine && E.X1 == 0 && E.X2 == 52 * th;
                  })
        .size();
  };
  EXPECT_EQ(rules(D), rules(before) + 1);
  EXPECT_NE(FindText(D, FloatToTextPoint(P.Length, 0)), nullptr);
}

}  // namespace
}  // namespace kv
