// Anchorage of the main tie and the extension of the bars around the opening.
#include <gtest/gtest.h>

#include "ReinfTestSupport.h"

namespace kv {
namespace {

using test::DefaultBeam;
using test::SetTie;

// A model whose supports are nodes 0 and 1, with main-tie members at both.
struct TSupports {
  // Builds a model on the input with nodes 0 and 1 as supports, with a main-tie member touching
  // node 0 carrying leftForce, one touching node 1 carrying rightForce, and a below-opening member
  // with a large force between them.
  TSupports(const TKVInput& in, double leftForce, double rightForce)
      : Model(test::BuiltOn(in, [](TTrussGrid& g) {
          g.LeftSupportNode = 0;
          g.RightSupportNode = 1;
        })) {
    Model.Members = {test::Member(TMemberGroup::MainTie, leftForce, TMemberKind::Horizontal, 0, 0, 2),
                     test::Member(TMemberGroup::MainTie, rightForce, TMemberKind::Horizontal, 0, 3, 1),
                     test::Member(TMemberGroup::BelowOpening, 1e6, TMemberKind::Horizontal, 0, 2,
                                  3)};  // other groups do not anchor
  }
  TTrussModel Model;
};

TEST(Anchorage, WorkedCases) {
  const char* kNotAnchored =
      "Sidrenje glavne zatege nije ostvareno - povećajte duljinu oslonca ili predvidite sidrene ploče.";
  struct Case {
    const char* name;
    double a, H, atSupport, tieForce;
    int count;
    double diameter;
    double sigma, lbRqd, lbMin, lbd, hookLeg;
    bool hooked, ok;
  } cases[] = {
      {"hooked 6@16", 400, 3000, 500, 520, 6, 16, 414.5, 545.1, 163.5, 381.6, 200, true, true},
      {"quarter rule, straight", 400, 3000, 100, 520, 6, 16, 107.8, 141.7, 160, 160, 0, false, true},
      {"a 600, straight", 600, 3000, 520, 520, 6, 16, 431.0, 566.9, 170.1, 566.9, 0, false, true},
      {"12@32 in 500 mm", 400, 500, 3000, 3000, 12, 32, 310.8, 817.7, 320, 572.4, 250, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKVInput in = DefaultBeam();
    in.a = c.a;
    in.H = c.H;
    // The right support gets half the left force, so the left one governs, and the expected
    // AnchForce is the larger of it and a quarter of the tie force; in the second case that is
    // max(100, 0.25 × 520) = 130.
    TSupports s(in, c.atSupport, c.atSupport / 2);
    TReinfDesign d(s.Model);
    SetTie(d.MainTie, c.count, c.diameter);
    d.MainTie.Force = c.tieForce;
    d.TieBelowOpening.Diameter = d.TieAboveOpening.Diameter = 12;
    d.DesignAnchorage();
    EXPECT_DOUBLE_EQ(d.AnchForce, std::max(c.atSupport, 0.25 * c.tieForce));
    EXPECT_NEAR(d.AnchSigma, c.sigma, 0.05);
    EXPECT_NEAR(d.AnchLbRqd, c.lbRqd, 0.05);
    EXPECT_NEAR(d.AnchLbMin, c.lbMin, 0.05);
    EXPECT_NEAR(d.AnchLbd, c.lbd, 0.05);
    // The available length is the support length less 30, for example 400 − 30 = 370 mm.
    EXPECT_DOUBLE_EQ(d.AnchAvail, c.a - 30);
    // In the first case the required 545.1 mm exceeds 370, so a hook is used. In the second the
    // 160 mm minimum becomes the design length. With a = 600 the 566.9 mm fits straight in 570. In
    // the last case the 572.4 mm design length exceeds 370 even with a hook, so anchorage fails
    // with the warning.
    EXPECT_EQ(d.Hooked, c.hooked);
    EXPECT_EQ(d.HookLeg, c.hookLeg);
    EXPECT_EQ(d.AnchOK, c.ok);
    EXPECT_EQ(d.Warnings, c.ok ? test::TLines{} : test::TLines{kNotAnchored});
  }
}

TEST(Anchorage, CompressedSupportMembersAnchorNothing) {
  TSupports s(DefaultBeam(), -300, -200);
  TReinfDesign d(s.Model);
  SetTie(d.MainTie, 4, 12);
  d.DesignAnchorage();
  // Compressed support members give no anchorage force and no stress, so no hook is needed.
  EXPECT_EQ(d.AnchForce, 0);
  EXPECT_EQ(d.AnchSigma, 0);
  EXPECT_FALSE(d.Hooked);
  EXPECT_DOUBLE_EQ(d.AnchLbd, 120);  // 10 diameters
}

TEST(Anchorage, OpeningBarExtension) {
  struct Case {
    double below, above, length;
  } cases[] = {{12, 12, 650}, {16, 12, 850}, {12, 20, 1050}};
  for (const Case& c : cases) {
    TTrussModel m(DefaultBeam());
    TReinfDesign d(m);
    SetTie(d.MainTie, 4, 12);
    d.TieBelowOpening.Diameter = c.below;
    d.TieAboveOpening.Diameter = c.above;
    d.DesignAnchorage();
    // The extension follows the larger of the two diameters: 12 and 12 give 650 mm, a 16 below
    // gives 850 and a 20 above gives 1050.
    EXPECT_EQ(d.OpeningAnchLen, c.length) << c.below << " " << c.above;
  }
}

TEST(Anchorage, BasicAndLapLengths) {
  TTrussModel m(DefaultBeam());
  const TKVMaterial& mat = m.Material;
  // The lap of an 8 mm bar in poor bond equals the basic length of a 12 mm bar, 612.7 mm, since
  // 1.5 × 8 = 12.
  EXPECT_NEAR(BasicAnchorageLength(12, mat.fyd, mat.fbdPoor), 612.7, 0.05);
  EXPECT_NEAR(LapLength(8, mat.fyd, mat.fbdPoor), 612.7, 0.05);  // 1.5 lb governs
  EXPECT_NEAR(LapLength(8, mat.fyd, mat.fbd), 428.9, 0.05);
  EXPECT_DOUBLE_EQ(LapLength(8, 10, mat.fbd), 200);   // the 200 mm minimum
  EXPECT_DOUBLE_EQ(LapLength(16, 10, mat.fbd), 240);  // 15 diameters
}

}  // namespace
}  // namespace kv
