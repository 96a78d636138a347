// The design over several combinations of the variable loads: every tie group's bars
// carry the largest force of any combination, the checks of the concrete take the
// largest utilisation, and each names the combination that governs it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ReinfTestSupport.h"

namespace kv {
namespace {

using test::DefaultBeam;
using test::NoOpening;

// Every combination of the input solved, and the design over all of them.
struct TCombined {
  explicit TCombined(const TKVInput& In) {
    for (const TLoadArrangement& arrangement : LoadArrangements(In)) {
      Models.push_back(std::make_unique<TTrussModel>(In));
      Models.back()->Arrangement = arrangement;
      EXPECT_TRUE(Models.back()->Solve()) << arrangement.Name << ": " << Models.back()->ErrorText;
    }
    std::vector<const TTrussModel*> others;
    for (std::size_t i = 1; i < Models.size(); ++i)
      others.push_back(Models[i].get());
    Design = std::make_unique<TReinfDesign>(*Models.front(), others);
    Design->Design();
  }
  std::vector<std::unique_ptr<TTrussModel>> Models;
  std::unique_ptr<TReinfDesign> Design;
};

std::vector<const TTieDesign*> Ties(const TReinfDesign& D) {
  return {&D.MainTie, &D.TopEdge, &D.TieBelowOpening, &D.TieAboveOpening, &D.OpeningVerticals};
}

// Rounding noise of the solves: a combination that exceeds another by no more does not
// take over as the governing one (kN).
constexpr double kNoise = 1e-6;

// Whether the model of the combination named Name gives the tie its force, up to noise.
bool Gives(const TCombined& C, const TTieDesign& Tie, const std::string& Name) {
  for (const auto& m : C.Models) {
    int member = -1;
    if (m->Arrangement.Name == Name) return m->MaxTieForce(Tie.Group, member) >= Tie.Force - kNoise;
  }
  return false;
}

// The default beam's opening stands right of mid-span (centre at 4800 mm of 7000 mm). A
// variable load four times the permanent one on the top edge makes the arrangements
// matter. The ties around the opening carry the shear through it (the chords above and
// below it bend as a frame): the right reaction less the load right of the section. With
// the variable load left of the opening's centre only (K4) the right reaction loses less
// than the load right of the section does: about 750 kN less 216 kN of permanent load,
// 534 kN of shear, against 1234 kN less 777 kN, 457 kN, with the load everywhere (K1).
TKVInput OffCentreOpening() {
  TKVInput in = DefaultBeam();
  in.Patterns = true;
  in.gkTop = 40;
  in.qkTop = 160;
  return in;
}

TEST(Envelope, BarsCarryEveryCombinationsTieForces) {
  for (const TKVInput& in : {OffCentreOpening(), [] {
                               TKVInput t = test::TwoColumns();
                               t.Patterns = true;
                               return t;
                             }()}) {
    const TCombined c(in);
    const TReinfDesign& d = *c.Design;
    ASSERT_EQ(d.Combinations.size(), 5u);
    for (const TTieDesign* tie : Ties(d)) {
      double largest = 0;
      for (const auto& m : c.Models) {
        int member = -1;
        const double force = m->MaxTieForce(tie->Group, member);
        largest = std::max(largest, force);
        // A_s,prov f,yd carries the combination's force (kN from mm2 and MPa).
        EXPECT_GE(tie->AsProv * d.Material.fyd / 1000, force) << tie->Name << " " << m->Arrangement.Name;
      }
      EXPECT_EQ(tie->Force, largest) << tie->Name;
      EXPECT_TRUE(Gives(c, *tie, tie->Governing)) << tie->Name << " " << tie->Governing;
      // A group no combination loads (forces of 1e-12 kN; the transfer beam's top edge) is
      // not said to be governed by whichever left the largest noise.
      if (largest < kNoise) {
        EXPECT_EQ(tie->Governing, "K1") << tie->Name;
      }
    }
    // The concrete's checks: the largest utilisation, from the combination named.
    double strut = 0, left = 0;
    for (const auto& m : c.Models) {
      strut = std::max(strut, m->MaxStrutUtil);
      left = std::max(left, m->BearingUtilLeft);
    }
    EXPECT_EQ(d.StrutCheck.Util, strut);
    EXPECT_EQ(d.BearingLeftCheck.Util, left);
    EXPECT_EQ(d.BearingLeftCheck.Governing, "K1");  // all variable loads give the largest reactions
    // The status line's figure: the largest of the enveloped checks.
    double concrete = std::max({d.StrutCheck.Util, d.BearingLeftCheck.Util, d.BearingRightCheck.Util});
    for (std::size_t k = 0; k < d.ColumnNodeChecks.size(); ++k)
      concrete = std::max({concrete, d.ColumnNodeChecks[k].Util, d.ColumnAreaChecks[k].Util});
    EXPECT_EQ(d.MaxConcreteUtil(), concrete);
  }
}

// The case above: the tie below the opening is governed by K4, with far more than K1's
// force; the main tie and its anchorage by K1.
TEST(Envelope, OffCentreOpeningHasAGroupGovernedByACutCombination) {
  const TCombined c(OffCentreOpening());
  const TReinfDesign& d = *c.Design;
  EXPECT_EQ(d.TieBelowOpening.Governing, "K4");
  int member = -1;
  EXPECT_GT(d.TieBelowOpening.Force, 1.5 * c.Models[0]->MaxTieForce(TMemberGroup::BelowOpening, member));
  EXPECT_EQ(d.MainTie.Governing, "K1");
  EXPECT_EQ(d.AnchorageGoverning, "K1");
}

// With one combination the design names none and is the model's own.
TEST(Envelope, OneCombinationNamesNone) {
  const TCombined c(NoOpening());
  const TReinfDesign& d = *c.Design;
  ASSERT_EQ(d.Combinations.size(), 1u);
  EXPECT_TRUE(d.MainTie.Governing.empty());
  EXPECT_TRUE(d.StrutCheck.Governing.empty());
  EXPECT_TRUE(d.AnchorageGoverning.empty());
  EXPECT_EQ(d.StrutCheck.Util, c.Models[0]->MaxStrutUtil);
  EXPECT_EQ(d.BearingRightCheck.Util, c.Models[0]->BearingUtilRight);
}

}  // namespace
}  // namespace kv
