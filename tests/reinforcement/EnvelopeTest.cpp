// The design over several combinations of the variable loads: every tie group's bars
// carry the largest force of any combination, the checks of the concrete take the
// largest utilisation, and each names the combination that governs it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ReinfTestSupport.h"
#include "calc/KVCalc.h"

namespace kv {
namespace {

using test::DefaultBeam;
using test::NoOpening;

// Every combination of the input solved and the design over all of them, by the
// calculation run itself.
struct TCombined {
  explicit TCombined(const TKVInput& In) {
    std::string error;
    EXPECT_TRUE(RunCalculation(In, TMethod::Optimisation, Results, error)) << error;
    for (const TSolvedCombination& c : Results.Combinations)
      Models.push_back(c.Model.get());
  }
  TCalcResults Results;
  std::vector<const TTrussModel*> Models;  // K1 first
  const TReinfDesign& Design() const { return *Results.Design; }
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
    if (m->Combination.Name == Name) return m->MaxTieForce(Tie.Group, member) >= Tie.Force - kNoise;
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
  in.PartialCombinations = true;
  in.gkTop = 40;
  in.qkTop = 160;
  return in;
}

TEST(Envelope, BarsCarryEveryCombinationsTieForces) {
  for (const TKVInput& in : {OffCentreOpening(), [] {
                               TKVInput t = test::TwoColumns();
                               t.PartialCombinations = true;
                               return t;
                             }()}) {
    const TCombined c(in);
    const TReinfDesign& d = c.Design();
    ASSERT_EQ(d.Combinations.size(), 5u);
    for (const TTieDesign* tie : Ties(d)) {
      double largest = 0;
      for (const auto& m : c.Models) {
        int member = -1;
        const double force = m->MaxTieForce(tie->Group, member);
        largest = std::max(largest, force);
        // A_s,prov f,yd carries the combination's force (kN from mm2 and MPa).
        EXPECT_GE(tie->AsProv * d.Material.fyd / 1000, force) << tie->Name << " " << m->Combination.Name;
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
      strut = std::max(strut, m->Result.MaxStrutUtil);
      left = std::max(left, m->Result.BearingUtilLeft);
    }
    EXPECT_EQ(d.Check(TCheckKind::Strut).Util, strut);
    EXPECT_EQ(d.Check(TCheckKind::BearingLeft).Util, left);
    // All variable loads give the largest reactions.
    EXPECT_EQ(d.Check(TCheckKind::BearingLeft).Governing, "K1");
    // Each enveloped check of the concrete: the largest utilisation of its kind and place
    // over the models, and the record of the combination it names.
    for (const TCheck& check : d.Checks) {
      if (!ChecksConcrete(check.Kind)) continue;
      double largest = 0;
      const TCheck* named = nullptr;
      for (const TTrussModel* m : c.Models) {
        const TCheck* own = FindCheck(m->Result.Checks, check.Kind, check.Load);
        ASSERT_NE(own, nullptr) << CheckKindName(check.Kind);
        largest = std::max(largest, own->Util);
        if (m->Combination.Name == check.Governing) named = own;
      }
      EXPECT_EQ(check.Util, largest) << CheckKindName(check.Kind) << " " << check.Load;
      ASSERT_NE(named, nullptr) << check.Governing;
      EXPECT_GE(named->Util, largest - kNoise) << CheckKindName(check.Kind);
      EXPECT_EQ(check.Demand, named->Demand) << CheckKindName(check.Kind);
    }
  }
}

// The case above: the tie below the opening is governed by K4, with far more than K1's
// force; the main tie and its anchorage by K1.
TEST(Envelope, OffCentreOpeningHasAGroupGovernedByACutCombination) {
  const TCombined c(OffCentreOpening());
  const TReinfDesign& d = c.Design();
  EXPECT_EQ(d.TieBelowOpening.Governing, "K4");
  int member = -1;
  EXPECT_GT(d.TieBelowOpening.Force, 1.5 * c.Models[0]->MaxTieForce(TMemberGroup::BelowOpening, member));
  EXPECT_EQ(d.MainTie.Governing, "K1");
  EXPECT_EQ(d.AnchorageGoverning, "K1");
}

// With one combination the design names none and is the model's own.
TEST(Envelope, OneCombinationNamesNone) {
  const TCombined c(NoOpening());
  const TReinfDesign& d = c.Design();
  ASSERT_EQ(d.Combinations.size(), 1u);
  EXPECT_TRUE(d.MainTie.Governing.empty());
  EXPECT_TRUE(d.AnchorageGoverning.empty());
  for (const TCheck& check : d.Checks)
    EXPECT_TRUE(check.Governing.empty()) << CheckKindName(check.Kind);
  EXPECT_EQ(d.Check(TCheckKind::Strut).Util, c.Models[0]->Result.MaxStrutUtil);
  EXPECT_EQ(d.Check(TCheckKind::BearingRight).Util, c.Models[0]->Result.BearingUtilRight);
}

}  // namespace
}  // namespace kv
