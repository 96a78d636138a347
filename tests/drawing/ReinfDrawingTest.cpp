/*
 * Tests the reinforcement drawing. A hand-written design on a beam without an opening exercises
 * the elevation, the marks, the enlarged section at the cut, the schedule table, the shape
 * sketches, the recapitulation and the notes. The cut position and section scale helpers are
 * checked separately. Full designs of the default and no-opening beams are also drawn, to check
 * the dimension identities and the single cut line, and to confirm that drawing leaves the design
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "drawing/KVDrawBuild.h"
#include "platform/Clock.h"
#include "reinforcement/KVReinf.h"

namespace kv {
namespace {

using test::FindText;
using test::OnLayer;
using test::Select;

// th is the text height and rh the schedule row height, 2 · 75 = 150.
constexpr double th = 75, rh = 2 * th;  // 7000 x 3000 beams
constexpr double xs = 3500;             // the cut without an opening
// xc is the section centre: 7000 + 8 · 75 + 250 · 2 / 2 = 7850, with k the scale that SectionScale
// gives for a 7000 × 250 beam.
constexpr double k = 2, xc = 7000 + 8 * th + 250 * k / 2;

// Each point list becomes one bar. The count comes from the number of bars, the shape points from
// the first bar (empty when there are none), and Dims reads "dims N" so that a schedule row can be
// found by its text.
TPosition Position(TBarShape Shape, int Colour, double Diameter, std::vector<std::vector<TBarPoint>> Bars) {
  TPosition P;
  P.Shape = Shape;
  P.Colour = Colour;
  P.Diameter = Diameter;
  P.Length = 1000;
  for (auto& pts : Bars)
    P.Bars.push_back(TBarInst{pts});
  P.Count = static_cast<int>(P.Bars.size());
  P.ShapePts = P.Bars.empty() ? std::vector<TBarPoint>{} : P.Bars[0].Pts;
  P.Dims = "dims " + std::to_string(P.Count);
  return P;
}

// A beam without opening whose schedule is written by hand, one position per
// rule of the elevation, the section and the schedule.
class ReinfSheet : public ::testing::Test {
 protected:
  // Loads are placed before the input and material are copied into the design.
  void SetUp() override {
    M.PlaceLoads();
    R.Input = M.Input;
    R.Material = M.Material;
    R.MeshDiamH = R.MeshDiamV = 8;
    R.MeshSpacingH = R.MeshSpacingV = 200;
    // Builds a hairpin at x: down one face from zTop to zBot at +y, across the thickness to -y,
    // and back up.
    auto U = [](double x, double y, double zTop, double zBot) {
      return std::vector<TBarPoint>{{x, y, zTop}, {x, y, zBot}, {x, -y, zBot}, {x, -y, zTop}};
    };
    R.Positions = {
        // 1: hooked main tie, front and back face.
        Position(TBarShape::Hooked, 1, 16,
                 {{{30, 80, 230}, {30, 80, 30}, {6970, 80, 30}, {6970, 80, 230}},
                  {{30, -80, 230}, {30, -80, 30}, {6970, -80, 30}, {6970, -80, 230}}}),
        // 2: vertical hairpins at the cut, exactly 0.6 spacings beside it, and far off.
        Position(TBarShape::U, 6, 8, {U(xs, 91, 2958, 34), U(xs + 120, 91, 2958, 34), U(1000, 91, 2958, 34)}),
        // 3: horizontal bars ending at the cut, and one crossing it twice.
        Position(TBarShape::Straight, 5, 8,
                 {{{38, 83, 1500}, {xs, 83, 1500}},
                  {{38, -83, 1500}, {xs, -83, 1500}},
                  {{3000, 83, 2000}, {4000, 83, 2000}, {4000, 83, 2100}, {3000, 83, 2100}}}),
        // 4: horizontal U-bar at the left end.
        Position(TBarShape::U, 140, 8,
                 {{{680, 83, 1000}, {30, 83, 1000}, {30, -83, 1000}, {680, -83, 1000}}}),
        // 5: inclined corner bar.
        Position(TBarShape::Straight, 2, 12, {{{1000, 83, 1000}, {1500, 83, 1500}}}),
        // 6: starts on the back face, then comes to the front.
        Position(TBarShape::Straight, 30, 12, {{{500, -83, 500}, {500, 83, 500}, {1500, 83, 500}}}),
        // 7: cap with its legs down, off the cut.
        Position(TBarShape::U, 200, 8, {U(3700, 91, 2358, 2958)}),
        // 8: a bar shorter than a millimetre.
        Position(TBarShape::Straight, 4, 12, {{{6000, 0, 1000}, {6000.5, 0, 1000.5}}}),
    };
    // Numbers run 1 to 8 in list order, so position n is R.Positions[n - 1].
    for (std::size_t i = 0; i < R.Positions.size(); ++i)
      R.Positions[i].Number = static_cast<int>(i) + 1;
    R.Totals = {{8, 100, 39.5}, {12, 50, 44.4}};
    R.TotalMass = 83.9;
    R.ConcreteVolume = 5.25;
    R.FormworkArea = 45.25;
    R.SteelPerM3 = 16.0;
    // A fixed clock keeps the note text stable; TearDown clears it again.
    SetFixedLocalTime(TLocalTime{2025, 3, 7, 10, 0, 0});
    // Built once here; tests that change R rebuild into the same D.
    BuildReinforcementDrawing(R, D);
  }
  void TearDown() override { SetFixedLocalTime(std::nullopt); }

  // Marks are a white circle of radius 0.75 th followed by the number.
  const TEntity* MarkCircle(int Number, double MinX, double MaxX) const {
    // A mark is a circle on OZNAKE immediately followed by its number text. The i + 1 bound keeps
    // the pair in range, and the X window tells the elevation from the section column.
    for (int i = 0; i + 1 < D.Count; ++i) {
      const TEntity &C = D.Entities[i], &T = D.Entities[i + 1];
      if (C.Kind == kEntCircle && C.Layer == "OZNAKE" && T.Text == std::to_string(Number) && C.X1 >= MinX &&
          C.X1 <= MaxX)
        return &C;
    }
    return nullptr;
  }

  // R is initialised from M, so M must stay declared before it.
  TTrussModel M{test::NoOpening()};
  TReinfDesign R{M};
  TDrawing D;
};

TEST_F(ReinfSheet, ElevationShowsFrontFaceSegmentsInTheirTrueView) {
  int lines = 0, back = 0;
  for (const TEntity* e : OnLayer(D, "ARMATURA")) {
    // Entities with X1 > 7000 belong to the section, right of the beam.
    if (e->Kind != kEntLine || e->X1 > 7000) continue;  // the elevation only
    ++lines;
    // Colour 30 is position 6, the bar that starts on the back face.
    back += e->Colour == 30;
  }
  // Tie 3 segments; hairpins 2 each (the leg across the thickness is skipped); bars 1 + 3;
  // U-bar 2; corner bar 1; the bar starting at the back face none; cap 2; tiny bar 1.
  EXPECT_EQ(lines, 3 + 6 + 4 + 2 + 1 + 0 + 2 + 1);
  EXPECT_EQ(back, 0);
}

TEST_F(ReinfSheet, MarksSitOnTheLongestSegmentOfTheMiddleShownBar) {
  struct Case {
    int number;
    double x, z;
  };
  // Case 1 puts the mark on the bottom run of the tie, 6940 long, at 0.2 of its length: 30 + 1388
  // = 1418. The hairpin leg runs downward, so its z decreases from 2958, and the U-bar's first
  // segment runs from 680 back to 30.
  const Case cases[] = {
      {1, 30 + 0.2 * 6940, 30},
      {2, xs + 120, 2958 - MarkFraction(1) * 2924},  // middle of three hairpins
      {3, 3000 + MarkFraction(2) * 1000, 2000},      // the second shown bar
      {4, 680 - MarkFraction(3) * 650, 1000},        //
      {6, 500 + MarkFraction(5) * 1000, 500},        // not drawn, still marked
      {8, 6000.25, 1000.25},                         // halfway along a short bar
  };
  for (const Case& c : cases) {
    const TEntity* circle = MarkCircle(c.number, 0, 7000);
    ASSERT_NE(circle, nullptr) << c.number;
    EXPECT_NEAR(circle->X1, c.x, 1e-9) << c.number;
    EXPECT_NEAR(circle->Y1, c.z, 1e-9) << c.number;
    // The radius is 0.75 · 75 = 56.25, and the circle takes its position's colour.
    EXPECT_EQ(circle->Radius, 0.75 * th);
    EXPECT_EQ(circle->FillColour, -1);
    EXPECT_EQ(circle->Colour, R.Positions[c.number - 1].Colour);
  }
  EXPECT_NEAR(MarkFraction(0), 0.2, 1e-12);
  EXPECT_NEAR(MarkFraction(1), 0.429, 1e-3);
  EXPECT_NEAR(MarkFraction(2), 0.658, 1e-3);
  EXPECT_NEAR(MarkFraction(3), 0.288, 1e-3);
}

TEST_F(ReinfSheet, SectionShowsCutHairpinAndOneDotPerBarThroughTheCut) {
  std::vector<const TEntity*> lines, dots;
  for (const TEntity* e : OnLayer(D, "ARMATURA")) {
    if (e->Kind == kEntLine && e->X1 > 7000) lines.push_back(e);
    if (e->Kind == kEntCircle) dots.push_back(e);
  }
  // The hairpin at xs is cut, while the one at xs + 120, exactly 0.6 spacings of 200 away, is left
  // out of the section.
  ASSERT_EQ(lines.size(), 3u);  // the hairpin at the cut only
  // Section Y offsets are scaled by k: 7850 + 2 · 91 = 8032.
  EXPECT_DOUBLE_EQ(lines[0]->X1, xc + k * 91);
  EXPECT_DOUBLE_EQ(lines[1]->X2, xc - k * 91);
  ASSERT_EQ(dots.size(), 5u);  // two tie bars, three bars of position 3
  // Tie dots have radius 16, which is k times half of 16 mm; the 8 mm bars get 0.18 · 75 = 13.5
  // instead. The bars ending exactly at xs count as crossing the cut, and the bar crossing it
  // twice gets one dot, at z = 2000.
  const double expected[5][3] = {{xc + k * 80, 30, 16},
                                 {xc - k * 80, 30, 16},
                                 {xc + k * 83, 1500, 0.18 * th},
                                 {xc - k * 83, 1500, 0.18 * th},
                                 {xc + k * 83, 2000, 0.18 * th}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(dots[i]->X1, expected[i][0]) << i;
    EXPECT_DOUBLE_EQ(dots[i]->Y1, expected[i][1]) << i;
    EXPECT_DOUBLE_EQ(dots[i]->Radius, expected[i][2]) << i;
  }
  ASSERT_NE(FindText(D, "(x = 350 cm, povećano 2,0x)"), nullptr);
}

TEST_F(ReinfSheet, SectionMarksInAColumnAtLeastTwoTextHeightsApart) {
  // The mark column is at x = 7850 + 250 + 225 = 8325.
  const double xl = xc + 250 * k / 2 + 3 * th;
  // Anchors: tie dot at 30, hairpin leg middle at 1496, bar dot at 1500.
  const double expected[3][2] = {{1, 30}, {2, 1496}, {3, 1496 + 2 * th}};
  for (const auto& e : expected) {
    const TEntity* c = MarkCircle(static_cast<int>(e[0]), xl, xl);
    ASSERT_NE(c, nullptr) << e[0];
    EXPECT_DOUBLE_EQ(c->Y1, e[1]) << e[0];
  }
  // Position 4 does not reach the cut, so it has no section mark.
  EXPECT_EQ(MarkCircle(4, xl, xl), nullptr);
  const auto leaders = Select(D, [&](const TEntity& E) {
    // Leaders end 0.75 th left of the column, at the circle's edge.
    return E.Kind == kEntLine && E.Layer == "OZNAKE" && std::abs(E.X2 - (xl - 0.75 * th)) < 1e-9;
  });
  ASSERT_EQ(leaders.size(), 3u);
  // The third leader starts at the bar's own dot, not at the shifted mark.
  EXPECT_DOUBLE_EQ(leaders[2]->X1, xc + k * 83);
  EXPECT_DOUBLE_EQ(leaders[2]->Y1, 1500);
}

TEST_F(ReinfSheet, ScheduleHasOneRowPerPositionBelowTheHeader) {
  // y0 = -180 - 187.5 - 525 = -892.5 is the table top, and n is the number of positions.
  const double y0 = -180 - 2.5 * th - 7 * th, n = 8;
  const auto rules = Select(D, [](const TEntity& E) {
    return E.Layer == "ISKAZ" && E.Kind == kEntLine && E.X1 == 0 && E.X2 == 52 * th;
  });
  // The full-width rules are spaced one row height apart: the top, the line below the header, and
  // one below each row.
  ASSERT_EQ(rules.size(), n + 2);
  for (std::size_t i = 0; i < rules.size(); ++i)
    EXPECT_DOUBLE_EQ(rules[i]->Y1, y0 - i * rh) << i;
  const auto columns = Select(D, [&](const TEntity& E) {
    return E.Layer == "ISKAZ" && E.Kind == kEntLine && E.X1 == E.X2 && E.Y1 == y0;
  });
  // Nine column lines run from the top to y0 - 9 rh; the last one closes the table at 52 th =
  // 3900.
  ASSERT_EQ(columns.size(), 9u);
  for (const TEntity* e : columns)
    EXPECT_DOUBLE_EQ(e->Y2, y0 - (n + 1) * rh);
  EXPECT_EQ(columns[8]->X1, 52 * th);
  const TEntity* header = FindText(D, "Oblik i mjere [mm]");
  ASSERT_NE(header, nullptr);
  EXPECT_DOUBLE_EQ(header->X1, 14 * th);
}

TEST_F(ReinfSheet, ScheduleRowTexts) {
  TPosition& P = R.Positions[4];  // 12 mm, 1 bar
  P.Length = 1234.4;
  P.Count = 3;
  BuildReinforcementDrawing(R, D);
  // yc is the middle of the fifth data row, where position 5 sits: -1717.5.
  const double yc = -180 - 9.5 * th - rh - 4.5 * rh;
  std::vector<std::string> cells;
  for (const TEntity* e : Select(D, [&](const TEntity& E) {
         return E.Kind == kEntText && E.Layer == "ISKAZ" && std::abs(E.Y1 - yc) < 1e-9;
       }))
    cells.push_back(e->Text);
  // Total length is 3 · 1.2344 = 3.70 m and mass is 3.7032 · 0.888 ≈ 3.3 kg. Dims stays "dims 1"
  // because changing Count does not rewrite it.
  EXPECT_EQ(cells, (std::vector<std::string>{"5", "12", "1234", "3", "3.70", "0.888", "3.3", "dims 1"}));
}

TEST_F(ReinfSheet, ShapeSketchesFollowTheTemplate) {
  // The sketch column is at x = 7.6 th = 570.
  const double sx = 7 * th + 0.6 * th;
  std::vector<std::string> sketches;
  // Sketches are told apart by weight 2. Lines are classified by slope, and polylines by their
  // first two points.
  for (const TEntity* e : Select(D, [](const TEntity& E) { return E.Layer == "ISKAZ" && E.Weight == 2; })) {
    if (e->Kind == kEntLine) {
      sketches.push_back(e->Y1 == e->Y2 ? "line" : "inclined");
    } else {
      const TDrawPoint &A = e->Points[0], &B = e->Points[1];
      if (A.X == sx && B.X == sx)
        sketches.push_back("hook");
      else if (A.X == B.X)
        sketches.push_back(B.Y > A.Y ? "U open below" : "U open above");
      else
        sketches.push_back("U open right");
    }
  }
  // One sketch per position, in order; the multi-segment position 6 and the tiny bar both sketch
  // as lines.
  EXPECT_EQ(sketches, (std::vector<std::string>{"hook", "U open above", "line", "U open right", "inclined",
                                                "line", "U open below", "line"}));
}

TEST_F(ReinfSheet, RecapitulationAndNotes) {
  // yTable is -2242.5, and the first row's text is at yTable - 90 - 75 = -2407.5.
  const double yTable = -180 - 9.5 * th - 9 * rh, yFirst = yTable - 0.6 * rh - rh / 2;
  const TEntity* title = FindText(D, "REKAPITULACIJA");
  ASSERT_NE(title, nullptr);
  EXPECT_DOUBLE_EQ(title->Y1, yFirst);
  EXPECT_DOUBLE_EQ(FindText(D, "@8")->Y1, yFirst);
  EXPECT_DOUBLE_EQ(FindText(D, "@12")->Y1, yFirst - rh);
  EXPECT_EQ(FindText(D, "100.0 m")->HAlign, THAlign::Right);
  const TEntity* total = FindText(D, "UKUPNO B500B");
  ASSERT_NE(total, nullptr);
  EXPECT_DOUBLE_EQ(total->Y1, yFirst - 2 * rh);
  EXPECT_EQ(total->TextHeight, 0.9 * th);
  const char* values[] = {"83.9 kg",  "Beton C30/37",     "5.250 m3",  "Oplata",
                          "45.25 m2", "Utrošak armature", "16.0 kg/m3"};
  for (const char* v : values)
    EXPECT_NE(FindText(D, v), nullptr) << v;

  const char* notes[] = {"NAPOMENE:",
                         "1. Zaštitni sloj betona c = 30 mm.",
                         "2. Mreža obostrano: horiz. @8/200, vert. @8/200.",
                         "3. Glavnu zategu sidriti preko ležaja (EN 1992-1-1, 9.7(3)).",
                         "4. Prikazana je prednja strana; stražnja je simetrična.",
                         "5. Korvan STM 2.0 - 07.03.2025"};
  // Notes start at x = 4200, y = -967.5. The first step after the heading is 1.8 text heights, and
  // each later one is 1.5.
  const double nx = 56 * th, ny = -180 - 2.5 * th - 8 * th, drop[] = {0, 1.8, 3.3, 4.8, 6.3, 7.8};
  for (int i = 0; i < 6; ++i) {
    const TEntity* e = FindText(D, notes[i]);
    ASSERT_NE(e, nullptr) << notes[i];
    EXPECT_EQ(e->Layer, "TEKST");
    EXPECT_DOUBLE_EQ(e->X1, nx);
    EXPECT_NEAR(e->Y1, ny - drop[i] * th, 1e-9);
  }
}

TEST_F(ReinfSheet, PositionWithoutBarsGetsARowButNoMark) {
  // With no bars, Position gives empty shape points and "dims 0".
  R.Positions.push_back(Position(TBarShape::Straight, 5, 8, {}));
  R.Positions.back().Number = 9;
  BuildReinforcementDrawing(R, D);
  EXPECT_EQ(MarkCircle(9, -1e9, 1e9), nullptr);
  EXPECT_NE(FindText(D, "dims 0"), nullptr);
}

TEST(ReinfSheetLayout, SectionCutAndScale) {
  TKVInput in = test::DefaultBeam();
  EXPECT_EQ(SectionCutX(in, 200), 2450);
  EXPECT_EQ(SectionCutX(test::NoOpening(), 200), 3500);
  in.L = 7010;
  // With an opening the cut stays at 2450 when L grows by 10 mm.
  EXPECT_EQ(SectionCutX(in, 200), 2450);
  in.HasOpening = false;
  EXPECT_EQ(SectionCutX(in, 200), 3500);  // 350.5 cm, a half to the even neighbour
  struct Case {
    double L, b, k;
  };
  // Expected scales: 7000/250 gives 2, 12000/200 gives 2.4, 30000/150 gives 4.
  const Case cases[] = {{7000, 250, 2}, {12000, 200, 2.4}, {30000, 150, 4}};
  for (const Case& c : cases) {
    in.L = c.L;
    in.b = c.b;
    EXPECT_DOUBLE_EQ(SectionScale(in), c.k) << c.L;
  }
}

// A solved and designed beam; the design refers to the model it holds.
class DesignedBeam {
 public:
  // A failed solve is reported, but Design still runs on whatever M holds.
  explicit DesignedBeam(const TKVInput& In) : M(In), R(M) {
    if (!M.Solve()) ADD_FAILURE() << M.Result.ErrorText;
    R.Design();
  }
  TTrussModel M;
  TReinfDesign R;
};

// Everything the drawing reads from a design, as text.
std::string DesignSnapshot(const TReinfDesign& R) {
  // Every value is written with six decimals, so any change the drawing makes to the design shows
  // in the comparison.
  std::string out = FloatToTextPoint(R.TotalMass, 6);
  for (const std::string& line : R.Warnings)
    out += line + "\n";
  for (const TPosition& P : R.Positions) {
    out += std::to_string(P.Number) + BarShapeName(P.Shape) + P.Dims + FloatToTextPoint(P.Length, 6) +
           std::to_string(P.Count);
    for (const TBarInst& B : P.Bars)
      for (const TBarPoint& pt : B.Pts)
        out += FloatToTextPoint(pt.X, 6) + FloatToTextPoint(pt.Y, 6) + FloatToTextPoint(pt.Z, 6);
  }
  for (const TDiameterTotal& T : R.Totals)
    out += FloatToTextPoint(T.Mass, 6);
  return out;
}

TEST(ReinfDrawing, DefaultAndNoOpeningBeams) {
  struct Case {
    bool opening;
    std::vector<int> dimIds;
    double sectionX;
    const char* sectionTitle;
  };
  const Case cases[] = {
      {true, {1, 3, 3, 4, 5, 6, 2, 7, 8, 9, 10}, 2450, "(x = 245 cm, povećano 2,0x)"},
      {false, {1, 3, 3, 12, 2, 10}, 3500, "(x = 350 cm, povećano 2,0x)"},
  };
  for (const Case& c : cases) {
    const DesignedBeam B(c.opening ? test::DefaultBeam() : test::NoOpening());
    const std::string before = DesignSnapshot(B.R);
    TDrawing D;
    BuildReinforcementDrawing(B.R, D);
    EXPECT_EQ(DesignSnapshot(B.R), before) << "the drawing changed the design";
    EXPECT_EQ(D.Title, "Nacrt armature");
    EXPECT_EQ(test::DimIds(D), c.dimIds);
    // The cut line is the only dashed entity and stands at the cut x.
    const auto cut = Select(D, [](const TEntity& E) { return E.Dashed; });
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0]->X1, c.sectionX);
    EXPECT_NE(FindText(D, c.sectionTitle), nullptr);
    EXPECT_NE(FindText(D, "POGLED - ZIDNI NOSAČ ZN-1"), nullptr);
    EXPECT_NE(
        FindText(
            D, "Beton C30/37, armatura B500B, c = 3 cm, debljina b = 25 cm.  Kote u cm, duljine šipki u mm."),
        nullptr);

    const std::size_t n = B.R.Positions.size();
    // Whatever the design, the schedule has n + 2 full-width rules.
    const auto rules = Select(D, [&](const TEntity& E) {
      return E.Layer == "ISKAZ" && E.Kind == kEntLine && E.X1 == 0 && E.X2 == 52 * th;
    });
    EXPECT_EQ(rules.size(), n + 2) << "header line and n + 1 rows";
    // One mark per position in the elevation, inside the beam.
    for (const TPosition& P : B.R.Positions) {
      // Each position has exactly one mark text in the elevation, between the bottom and top
      // edges.
      const auto marks = Select(D, [&](const TEntity& E) {
        return E.Kind == kEntText && E.Layer == "OZNAKE" && E.Text == std::to_string(P.Number) &&
               E.X1 <= 7000;
      });
      ASSERT_EQ(marks.size(), 1u) << P.Number;
      EXPECT_GE(marks[0]->Y1, 0);
      EXPECT_LE(marks[0]->Y1, 3000);
    }
    EXPECT_TRUE(OnLayer(D, "0").empty());
  }
}

}  // namespace
}  // namespace kv
