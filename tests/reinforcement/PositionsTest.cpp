// Bar positions laid out from given bars (no analysis): records, layering, lengths,
// the opening's bars, U-bars and U-caps.
#include <gtest/gtest.h>

#include "ReinfTestSupport.h"

namespace kv {
namespace {

using test::DefaultBeam;
using test::FindPosition;
using test::NoOpening;
using test::SetTie;
using test::SetWorkedBars;
using test::TBuilt;

// The design of the input with the worked-case bars, laid out.
struct TLaid : TBuilt {
  // The optional adjust runs after the worked-case bars are set and before BuildPositions, so
  // whatever it changes (hooks, spacing, the tie) overrides those bars and shapes the layout.
  explicit TLaid(const TKVInput& in, void (*adjust)(TReinfDesign&) = nullptr) : TBuilt(in) {
    SetWorkedBars(Design);
    if (adjust) adjust(Design);
    Design.BuildPositions();
  }
  // A missing description records a test failure and hands back a shared, default-built position,
  // so the checks after it fail on its values instead of dereferencing null.
  const TPosition& At(const std::string& description) const {
    const TPosition* p = FindPosition(Design, description);
    EXPECT_NE(p, nullptr) << description;
    static const TPosition kNone;
    return p ? *p : kNone;
  }
};

// Besides collecting descriptions in order, checks that each position's Number is its index plus
// one, so the numbering has no gaps.
std::vector<std::string> Descriptions(const TReinfDesign& d) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < d.Positions.size(); ++i) {
    EXPECT_EQ(d.Positions[i].Number, static_cast<int>(i) + 1);
    out.push_back(d.Positions[i].Description);
  }
  return out;
}

TEST(Positions, RecordsAndRoutines) {
  TTrussModel m(DefaultBeam());
  TReinfDesign d(m);
  // AddPosition returns the zero-based index, while the record's Number starts at 1.
  EXPECT_EQ(d.AddPosition(TBarShape::Straight, "prva", 8, 5), 0);
  EXPECT_EQ(d.AddPosition(TBarShape::U, "druga", 10, 6), 1);
  EXPECT_EQ(d.Positions[1].Number, 2);
  // The three bars of one position are 6941.2, 3000 + 4000 = 7000 and 5 (a 3-4-5 triangle) long.
  d.AddBar(1, {BarPoint(0, 0, 0), BarPoint(6941.2, 0, 0)});
  d.AddBar(1, {BarPoint(0, 0, 0), BarPoint(3000, 0, 0), BarPoint(3000, 0, 4000)});  // 7000
  d.AddBar(1, {BarPoint(0, 0, 0), BarPoint(0, 3, 4)});
  // Length follows the longest bar, not the last one; ShapePts keeps the first bar's two points;
  // Count counts every bar added.
  const TPosition& p = d.Positions[1];
  EXPECT_EQ(p.Length, 7000);
  EXPECT_EQ(p.Count, 3);
  ASSERT_EQ(p.ShapePts.size(), 2u);
  EXPECT_EQ(p.ShapePts[1].X, 6941.2);
  // A single 6941.2 mm bar gives 6950, so lengths are rounded up to 10 mm.
  d.AddBar(0, {BarPoint(0, 0, 0), BarPoint(6941.2, 0, 0)});
  EXPECT_EQ(d.Positions[0].Length, 6950);

  // Here 125 is half the 250 mm wall, 30 the cover, then the 8 mm bar and half of the 16 mm one:
  // 79 mm.
  EXPECT_DOUBLE_EQ(d.FaceOffset(8, 16), 125 - 30 - 8 - 8);
  EXPECT_TRUE(d.InsideConcrete(30, 30));
  // The opening starts at X 4300, so 4270 is its edge less the 30 mm cover; a point on that line
  // counts as inside the concrete, 1 mm further does not.
  EXPECT_TRUE(d.InsideConcrete(4270, 1500));   // on the opening's cover line
  EXPECT_FALSE(d.InsideConcrete(4271, 1500));  // within it
  // 29 lies 1 mm short of the 30 mm cover at the beam's end.
  EXPECT_FALSE(d.InsideConcrete(29, 1500));
  // 2130 is 30 mm over the opening's top at 2100; 2971 passes the top face's cover line at 2970.
  EXPECT_TRUE(d.InsideConcrete(5000, 2130));
  EXPECT_FALSE(d.InsideConcrete(5000, 2971));
}

TEST(Positions, WithoutOpeningSixPositions) {
  TLaid b(NoOpening());
  EXPECT_EQ(Descriptions(b.Design),
            (std::vector<std::string>{"glavna donja zatega", "gornji rub", "horizontalna mreža",
                                      "vertikalna mreža (U)", "U-šipke - krajevi nosača",
                                      "U-kape - gornji rub zida"}));
  // Shape name, colour and diameter of each position, in the order of the descriptions above.
  struct Expect {
    const char* shape;
    int colour;
    double diameter;
  } expect[] = {{"ravna", 1, 16}, {"ravna", 3, 12}, {"ravna", 5, 8},
                {"U", 6, 8},      {"U", 140, 8},    {"U", 200, 8}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_STREQ(BarShapeName(b.Design.Positions[i].Shape), expect[i].shape);
    EXPECT_EQ(b.Design.Positions[i].Colour, expect[i].colour);
    EXPECT_EQ(b.Design.Positions[i].Diameter, expect[i].diameter);
  }
  // Every bar lies within the cover and each Count matches its bars.
  EXPECT_EQ(test::GeometryFault(b.Design), "");
}

// With the opening the schedule grows to fourteen positions, the mesh split left and right of it
// and the opening's own bars inserted before the U-bars and U-caps.
TEST(Positions, DefaultBeamPositionsInOrder) {
  TLaid b(DefaultBeam());
  EXPECT_EQ(Descriptions(b.Design),
            (std::vector<std::string>{
                "glavna donja zatega", "gornji rub", "horizontalna mreža", "horiz. mreža lijevo od otvora",
                "horiz. mreža desno od otvora", "vertikalna mreža (U)", "vert. mreža ispod otvora (U)",
                "vert. mreža iznad otvora", "ispod otvora", "iznad otvora (nadvoj)", "vertikalno uz otvor",
                "kose u kutovima otvora (2 po kutu)", "U-šipke - krajevi i bokovi otvora",
                "U-kape - vrh zida i rubovi otvora"}));
  EXPECT_EQ(test::GeometryFault(b.Design), "");
  EXPECT_EQ(b.Design.Warnings, test::TLines{});
}

// The tie lies in count / 2 layers of two bars. For 6@16: layers at 46, 87 and 128 with pitch 41,
// and the centroid 87 is their mean; 4@32 gives 54 and 118, mean 86.
TEST(Positions, MainTieLayers) {
  struct Case {
    int count;
    double diameter, pitch, centroid, top;
  } cases[] = {{6, 16, 41, 87, 128}, {4, 32, 64, 86, 118}, {4, 12, 37, 62.5, 81}};
  for (const Case& c : cases) {
    // Laid out once with the worked bars, then laid out again after the case's tie replaces them.
    TLaid b(DefaultBeam(), nullptr);
    SetTie(b.Design.MainTie, c.count, c.diameter);
    b.Design.BuildPositions();
    EXPECT_EQ(b.Design.MainLayerPitch, c.pitch);
    EXPECT_EQ(b.Design.MainCentroid, c.centroid);
    EXPECT_EQ(b.Design.MainTopLayer, c.top);
    const TPosition& p = b.At("glavna donja zatega");
    ASSERT_EQ(p.Count, c.count);
    // The first bar sits in the bottom layer: 128 - (3 - 1) x 41 = 46 for the first case.
    EXPECT_EQ(p.Bars[0].Pts[0].Z, c.top - (c.count / 2 - 1) * c.pitch);
    // Each layer's two bars mirror each other across the mid-plane.
    EXPECT_EQ(p.Bars[0].Pts[0].Y, -p.Bars[1].Pts[0].Y);
    EXPECT_GT(p.Bars[0].Pts[0].Y, 0);
    EXPECT_EQ(p.Bars.back().Pts[0].Z, c.top);
  }
}

// Bars whose centroid lies above the model's tie axis (150 mm; top chord at 2760 mm) carry
// the model's moment on a shorter arm: they are checked against F z / z' and chosen again
// when they fall short.
TEST(Positions, MainTieBarsCarryTheForceOfTheirOwnLeverArm) {
  struct Case {
    const char* name;
    double asReq;  // of the model's force, mm2
    int count;
    double diameter, centroid;
    bool scaled, warned;
  } cases[] = {
      // 10@28 (6158 mm2) in 5 layers, centroid 52 + 2 * 56 = 164: 6150 mm2 x 2610 / 2596 =
      // 6183 mm2 falls short; 8@32 in 4 layers has its centroid on the axis (54 + 3 * 32).
      {"chosen again", 6150, 8, 32, 150, false, false},
      // 12@32 in 6 layers, centroid 214: 9500 x 2610 / 2546 = 9739 mm2, more than the most
      // bars the tie may take (9651 mm2).
      {"no bars suffice", 9500, 12, 32, 214, true, true},
      {"below the axis", 3000, 4, 32, 86, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TBuilt b(DefaultBeam());
    for (TTrussMember& m : b.Model.Members)
      if (m.Group == TMemberGroup::MainTie) m.Force = c.asReq * b.Model.Material.fyd / 1000;
    b.Design.Design();
    const TTieDesign& t = b.Design.MainTie;
    EXPECT_EQ(t.Count, c.count);
    EXPECT_EQ(t.Diameter, c.diameter);
    EXPECT_DOUBLE_EQ(b.Design.MainCentroid, c.centroid);
    // LeverArmAsBuilt is set only when the bars' centroid lies above the 150 mm axis.
    EXPECT_EQ(t.LeverArmAsBuilt > 0, c.scaled);
    // z is the model's arm, 2760 - 150; with the centroid on the axis zBars equals z and the force
    // is unscaled.
    const double z = 2610, zBars = 2760 - c.centroid;
    EXPECT_NEAR(t.ForceAsBuilt, c.scaled ? t.Force * z / zBars : t.Force, 1e-9);
    // The tie check fails exactly in the case that also warns.
    EXPECT_EQ(b.Design.Check(TCheckKind::Tie, static_cast<int>(TMemberGroup::MainTie)).Passes(), !c.warned);
    EXPECT_EQ(test::CountWarningLines(b.Design.Warnings, "ne nose silu"), c.warned ? 1 : 0)
        << testing::PrintToString(b.Design.Warnings);
  }
}

TEST(Positions, MainBarLengths) {
  TLaid straight(NoOpening());
  const TPosition& s = straight.At("glavna donja zatega");
  EXPECT_EQ(s.Shape, TBarShape::Straight);
  // 6940 is the 7000 mm beam less the 30 mm cover at each end.
  EXPECT_EQ(s.Length, 6940);
  EXPECT_EQ(s.Dims, "6940");

  // A lambda without captures converts to the constructor's plain function pointer.
  TLaid hooked(NoOpening(), [](TReinfDesign& d) {
    d.Hooked = true;
    d.HookLeg = 200;
  });
  const TPosition& h = hooked.At("glavna donja zatega");
  EXPECT_EQ(h.Shape, TBarShape::Hooked);
  // Two 200 mm hooks on the 6940 mm run: 6940 + 2 x 200 = 7340.
  EXPECT_EQ(h.Length, 7340);
  EXPECT_EQ(h.Dims, "200 / 6940 / 200");
  ASSERT_EQ(h.ShapePts.size(), 4u);
  // The hook's free end rises 200 mm from the bottom layer at 46, at the end's cover line X = 30.
  EXPECT_EQ(h.ShapePts[0].Z, 46 + 200);
  EXPECT_EQ(h.ShapePts[0].X, 30);
}

TEST(Positions, VerticalUBar) {
  TLaid b(NoOpening());
  const TPosition& p = b.At("vertikalna mreža (U)");
  // The legs run from 34 to 2958 (2924 mm) and the bars lie at Y ±91, 182 apart: 2 x 2924 + 182 =
  // 6030.
  EXPECT_EQ(p.Dims, "2924 / 182 / 2924");
  EXPECT_EQ(p.Length, 6030);
  ASSERT_EQ(p.ShapePts.size(), 4u);
  EXPECT_EQ(p.ShapePts[0].Z, 2958);
  EXPECT_EQ(p.ShapePts[1].Z, 34);
  EXPECT_EQ(p.ShapePts[0].Y, 91);
  EXPECT_EQ(p.ShapePts[2].Y, -91);
  // Stations from 52 to 6948 mm at no more than 200 mm.
  EXPECT_EQ(p.Count, 36);
  EXPECT_EQ(p.ShapePts[0].X, 52);
}

TEST(Positions, ClosingLegs) {
  struct Case {
    double dH, dV, H;
    const char* uBarDims;
    const char* capDims;
  } cases[] = {
      {8, 8, 3000, "650 / 166 / 650", "600 / 182 / 600"},
      {10, 12, 3000, "800 / 156 / 800", "650 / 178 / 650"},
      {12, 14, 3000, "950 / 150 / 950", "800 / 176 / 800"},
      {8, 8, 1000, "650 / 166 / 650", "470 / 182 / 470"},
  };
  // Each case changes the wall height and the mesh diameters after the worked bars are set, before
  // the layout.
  for (const Case& c : cases) {
    TKVInput in = NoOpening();
    in.H = c.H;
    TBuilt b(in);
    SetWorkedBars(b.Design);
    b.Design.MeshDiamH = c.dH;
    b.Design.MeshDiamV = c.dV;
    b.Design.BuildPositions();
    EXPECT_EQ(FindPosition(b.Design, "U-šipke - krajevi nosača")->Dims, c.uBarDims) << c.dH;
    EXPECT_EQ(FindPosition(b.Design, "U-kape - gornji rub zida")->Dims, c.capDims) << c.dV;
    EXPECT_EQ(test::GeometryFault(b.Design), "");
  }
}

TEST(Positions, OpeningTies) {
  TLaid b(DefaultBeam());
  for (const char* name : {"ispod otvora", "iznad otvora (nadvoj)"}) {
    const TPosition& p = b.At(name);
    // Both ties run 650 mm past the opening's edges at 4300 and 5300: 3650 to 5950.
    EXPECT_EQ(p.Dims, "2300");
    EXPECT_EQ(p.Count, 4);
    EXPECT_EQ(p.Colour, 30);
    EXPECT_EQ(p.ShapePts[0].X, 3650);
    EXPECT_EQ(p.ShapePts[1].X, 5950);
  }
  // The first layer sits 55 mm below the opening's bottom at 900 and 55 mm above its top at 2100,
  // the third 42 mm further out.
  EXPECT_EQ(b.At("ispod otvora").Bars[0].Pts[0].Z, 845);
  EXPECT_EQ(b.At("ispod otvora").Bars[2].Pts[0].Z, 845 - 42);
  EXPECT_EQ(b.At("iznad otvora (nadvoj)").Bars[0].Pts[0].Z, 2155);
  EXPECT_EQ(b.At("iznad otvora (nadvoj)").Bars[2].Pts[0].Z, 2155 + 42);

  const TPosition& v = b.At("vertikalno uz otvor");
  ASSERT_EQ(v.Count, 8);  // twice the tie's count: both faces at each side
  // The first four bars stand 55 mm outside the opening's sides, the next four 42 mm further out.
  const double x[] = {4245, 4245, 5355, 5355, 4245 - 42, 4245 - 42, 5355 + 42, 5355 + 42};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(v.Bars[static_cast<std::size_t>(i)].Pts[0].X, x[i]) << i;
  EXPECT_EQ(v.Bars[0].Pts[0].Y, 91);
  EXPECT_EQ(v.Bars[1].Pts[0].Y, -91);
  EXPECT_EQ(v.Dims, "2500");  // 900 - 650 to 2100 + 650
}

TEST(Positions, CornerBars) {
  TLaid b(DefaultBeam());
  const TPosition& p = b.At("kose u kutovima otvora (2 po kutu)");
  // Four corners, two bars each, on both faces.
  EXPECT_EQ(p.Count, 16);
  EXPECT_EQ(p.Dims, "1300");
  EXPECT_EQ(p.Length, 1300);
  EXPECT_EQ(p.Diameter, 12);
  // Bottom-left corner, first bar: centred 115 mm out on the bisector.
  const TBarPoint& a = p.Bars[0].Pts[0];
  const TBarPoint& e = p.Bars[0].Pts[1];
  // The midpoint lies 115 mm from the corner (4300, 900) along the 45° line, so 115 / sqrt(2) off
  // in X and in Z.
  EXPECT_NEAR((a.X + e.X) / 2, 4300 - 115 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR((a.Z + e.Z) / 2, 900 - 115 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(e.X - a.X, -(e.Z - a.Z), 1e-9);  // across the bisector
  EXPECT_EQ(p.Bars[0].Pts[0].Y, -p.Bars[1].Pts[0].Y);

  // A corner near the bottom shortens every corner bar.
  TKVInput in = DefaultBeam();
  // The opening now spans 400 to 1400 in height, close to the bottom.
  in.OpY = 400;
  in.OpH = 1000;
  TLaid low(in);
  const TPosition& q = low.At("kose u kutovima otvora (2 po kutu)");
  EXPECT_EQ(q.Count, 16);
  EXPECT_EQ(q.Dims, "650");  // the bottom-left corner's second bar allows 325 mm
  EXPECT_EQ(q.Length, 650);
  EXPECT_EQ(test::GeometryFault(low.Design), "");
}

TEST(Positions, CapsAndUBarsAtTheOpening) {
  TLaid b(DefaultBeam());
  const TPosition& below = b.At("vert. mreža ispod otvora (U)");
  // The U-bar under the opening runs from 34 to 858: 824 mm legs.
  EXPECT_EQ(below.ShapePts[0].Z, 858);  // a cap fits under the opening
  EXPECT_EQ(below.Dims, "824 / 182 / 824");
  const TPosition& above = b.At("vert. mreža iznad otvora");
  EXPECT_EQ(above.Dims, "820");  // 2138 to 2958
  const TPosition& caps = b.At("U-kape - vrh zida i rubovi otvora");
  const TPosition& legs = b.At("vertikalna mreža (U)");
  const int within = below.Count;
  EXPECT_EQ(caps.Count,
            legs.Count + within + 2 * within);  // top caps everywhere, two more per station over the opening
  // Caps under the opening bend at 866 with legs down to 266, the lintel's bend at 2134 with legs
  // up to 2734; both sets take one cap per station over the opening.
  int under = 0, lintel = 0;
  for (const TBarInst& bar : caps.Bars) {
    if (bar.Pts[1].Z == 866) {
      ++under;
      EXPECT_EQ(bar.Pts[0].Z, 266);
    }
    if (bar.Pts[1].Z == 2134) {
      ++lintel;
      EXPECT_EQ(bar.Pts[0].Z, 2734);
    }
  }
  EXPECT_EQ(under, within);
  EXPECT_EQ(lintel, within);
}

TEST(Positions, NoLevelBesideTheOpening) {
  // Levels 353, 625.6 ... at 300 mm spacing; the opening's band (355, 623) lies between.
  TKVInput in = DefaultBeam();
  in.OpY = 389;
  in.OpH = 200;
  TLaid b(in, [](TReinfDesign& d) { d.MeshSpacingH = 300; });
  EXPECT_EQ(FindPosition(b.Design, "horiz. mreža lijevo od otvora"), nullptr);
  EXPECT_EQ(FindPosition(b.Design, "horiz. mreža desno od otvora"), nullptr);
  // Without the two side positions the later ones close up, so the vertical U-bars become position
  // 4.
  EXPECT_EQ(b.Design.Positions[3].Description, "vertikalna mreža (U)");
  EXPECT_EQ(b.Design.Positions[3].Number, 4);
}

// Ten 16 mm bars lie in five layers, 46 + 4 x 41 = 210.
TEST(Positions, LevelsCoincideInALowBand) {
  // Main tie 10@16 tops out at 210, so zLow = 360; the top edge at 456 gives zHigh 356.
  TKVInput in = NoOpening();
  in.H = 500;
  TLaid b(in, [](TReinfDesign& d) { SetTie(d.MainTie, 10, 16); });
  const TPosition& p = b.At("horizontalna mreža");
  ASSERT_EQ(p.Count, 4);
  // With zHigh below zLow the two levels merge at zLow rather than 356: four bars, two faces at
  // one height.
  EXPECT_EQ(p.Bars[0].Pts[0].Z, p.Bars[2].Pts[0].Z);
  EXPECT_EQ(p.Bars[0].Pts[0].Z, 210 + 150);
  EXPECT_EQ(test::GeometryFault(b.Design), "");
}

TEST(Positions, ThinWallKeepsTheFacesApart) {
  // b = 2c + 40: 16 mm main bars against 8 mm verticals would lie 4 mm off the mid-plane.
  TKVInput in = NoOpening();
  in.b = 120;
  in.Cover = 40;
  TLaid b(in);
  const TPosition& main = b.At("glavna donja zatega");
  // 60 - 40 - 8 - 8 would give 4; the bars keep 8 instead, one diameter apart, and that position
  // is warned.
  EXPECT_EQ(main.Bars[0].Pts[0].Y, 8);
  EXPECT_EQ(main.Bars[1].Pts[0].Y, -8);
  EXPECT_EQ(b.At("gornji rub").Bars[0].Pts[0].Y, 6);  // 60 - 40 - 8 - 6: exactly half the diameter
  EXPECT_EQ(b.Design.FaceOffset(8, 16), 8);
  EXPECT_EQ(b.Design.Warnings,
            test::TLines{"Armatura \"glavna donja zatega\" ne stane u beton sa zaštitnim slojem - provjerite "
                         "debljinu nosača, zaštitni sloj i položaj otvora."});
  // The fault check tests bar axes only, so ±8 still lies within 60 - 40 + 1.
  EXPECT_EQ(test::GeometryFault(b.Design), "");
}

}  // namespace
}  // namespace kv
