// Tie bar choice, the design run's order of warnings and the final checks.
#include <gtest/gtest.h>

#include "ReinfTestSupport.h"
#include "platform/Format.h"

namespace kv {
namespace {

using test::DefaultBeam;
using test::NoOpening;
using test::TBuilt;

// A model whose only member is a tie of the group carrying the force that needs AsReq.
struct TOneTie {
  // Stores a single member whose force is asReq * fyd / 1000 (kN), so that dividing it back by fyd
  // gives asReq in mm2 as the required area.
  explicit TOneTie(TMemberGroup group, double asReq) : Model(DefaultBeam()) {
    Model.Members.push_back(test::Member(group, asReq * Model.Material.fyd / 1000));
  }
  TTrussModel Model;
};

// Each row gives the group, the allowed bar counts, the required area and the expected pick; the
// third limit, 12, is the diameter the zero-tension rows fall back to.
TEST(TieDesign, ChoosesCheapestBars) {
  struct Case {
    const char* name;
    TMemberGroup group;
    int minCount, maxCount;
    double asReq;
    int count;
    double diameter;
    // Set only when AsReq exceeds maxCount bars of 32 mm. For example, 12 * BarArea(32) is about
    // 9650.97 mm2, so 9650 fits and 9651 warns. Likewise 4 * BarArea(32) is about 3217.0 mm2, so
    // 3218 warns. Either way the largest set is still stored.
    bool warned;
  } cases[] = {
      {"no tension", TMemberGroup::MainTie, 4, 12, 0, 4, 12, false},
      {"10@12 loses to 6@16", TMemberGroup::MainTie, 4, 12, 1000, 6, 16, false},
      {"10@14 beats 8@16", TMemberGroup::MainTie, 4, 12, 1500, 10, 14, false},
      {"4@32", TMemberGroup::MainTie, 4, 12, 3000, 4, 32, false},
      {"12@32 just enough", TMemberGroup::MainTie, 4, 12, 9650, 12, 32, false},
      {"beyond 12@32", TMemberGroup::MainTie, 4, 12, 9651, 12, 32, true},
      {"top edge without tension", TMemberGroup::TopChord, 2, 4, 0, 2, 12, false},
      {"top edge 2@28", TMemberGroup::TopChord, 2, 4, 1000, 2, 28, false},
      {"top edge beyond 4@32", TMemberGroup::TopChord, 2, 4, 3218, 4, 32, true},
      {"opening tie", TMemberGroup::BelowOpening, 4, 8, 500, 4, 14, false},
  };
  // Each case builds a fresh model and design, so Warnings starts empty and one row's warning
  // cannot leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOneTie model(c.group, c.asReq);
    TReinfDesign d(model.Model);
    TTieDesign tie;
    d.DesignTie(tie, "Veza", c.group, {c.minCount, c.maxCount, 12});
    EXPECT_EQ(tie.Name, "Veza");
    EXPECT_EQ(tie.Group, c.group);
    EXPECT_NEAR(tie.AsReq, c.asReq, 1e-6);
    EXPECT_EQ(tie.Count, c.count);
    EXPECT_EQ(tie.Diameter, c.diameter);
    // AsProv is always count times bar area, also for the zero-tension rows, where Util then comes
    // out as 0.
    EXPECT_DOUBLE_EQ(tie.AsProv, c.count * BarArea(c.diameter));
    EXPECT_DOUBLE_EQ(tie.Util, tie.AsReq / tie.AsProv);
    EXPECT_EQ(d.Warnings.empty(), !c.warned);
  }
}

// 10500 mm2 exceeds the roughly 9651 mm2 of 12@32. The warning names the group, the required area
// rounded to whole mm2 and the largest set.
TEST(TieDesign, WarningForTooMuchSteel) {
  TOneTie model(TMemberGroup::MainTie, 10500);
  TReinfDesign d(model.Model);
  d.DesignTie(d.MainTie, "Glavna donja zatega", TMemberGroup::MainTie, {4, 12, 12});
  EXPECT_EQ(d.Warnings, test::TLines{"Glavna donja zatega: potrebna armatura 10500 mm2 premašuje 12@32 - "
                                     "povećajte debljinu nosača."});
}

// Warn appends each line at the end, in call order.
TEST(TieDesign, WarnAddsALine) {
  const TTrussModel m(DefaultBeam());
  TReinfDesign d(m);
  d.Warn("a");
  EXPECT_EQ(d.Warnings, test::TLines{"a"});
  d.Warn("b");
  EXPECT_EQ(d.Warnings, (test::TLines{"a", "b"}));
}

// Without an opening the opening groups keep their defaults of diameter 12, count 0, no force and
// no name, and the design warns of nothing.
TEST(DesignRun, WithoutOpeningOnlyTheTwelveMillimetreDiameters) {
  TBuilt b(NoOpening());
  b.Design.Design();
  for (const TTieDesign* t : {&b.Design.TieBelowOpening, &b.Design.TieAboveOpening}) {
    EXPECT_EQ(t->Diameter, 12);
    EXPECT_EQ(t->Count, 0);
    EXPECT_EQ(t->Force, 0);
    EXPECT_TRUE(t->Name.empty());
  }
  EXPECT_EQ(b.Design.OpeningVerticals.Diameter, 0);
  EXPECT_EQ(b.Design.OpeningVerticals.Count, 0);
  EXPECT_EQ(b.Design.OpeningAnchLen, 650);
  EXPECT_EQ(b.Design.Warnings, test::TLines{});
}

// With an opening, Design names all five groups, and the verticals beside the opening get 4 bars.
TEST(DesignRun, WithOpeningNamesEveryTie) {
  TBuilt b(DefaultBeam());
  b.Design.Design();
  const TReinfDesign& d = b.Design;
  EXPECT_EQ(d.MainTie.Name, "Glavna donja zatega");
  EXPECT_EQ(d.TopEdge.Name, "Gornji rub");
  EXPECT_EQ(d.TieBelowOpening.Name, "Zatega ispod otvora");
  EXPECT_EQ(d.TieAboveOpening.Name, "Zatega iznad otvora");
  EXPECT_EQ(d.OpeningVerticals.Name, "Vertikale uz otvor");
  EXPECT_EQ(d.OpeningVerticals.Group, TMemberGroup::OpeningVertical);
  EXPECT_EQ(d.OpeningVerticals.Count, 4);
}

// The limits are strict: utilisations of exactly 1 and a span of exactly 3H pass. Every other row
// raises just one value above its limit.
TEST(DesignRun, FinalChecksAreStrictAndComeLast) {
  struct Case {
    const char* name;
    double strut, bearingLeft, bearingRight, topNode, span;  // span: support axes apart, in H
    test::TLines warnings;
  } cases[] = {
      {"all at the limit", 1, 1, 1, 1, 3, {}},
      {"strut",
       1.234,
       0,
       0,
       0,
       1,
       {"Prekoračena nosivost tlačnog štapa (iskorištenost 1,23) - povećajte debljinu ili klasu betona."}},
      {"right bearing",
       0,
       0,
       1.01,
       0,
       1,
       {"Prekoračena nosivost ležajnog čvora - povećajte duljinu oslonca ili debljinu nosača."}},
      {"top node", 0, 0, 0, 1.01, 1, {"Prekoračena nosivost čvora pod opterećenjem na gornjem rubu."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTrussModel model = test::BuiltOn(
        NoOpening(), [&](TTrussGrid& g) { g.XRightSupport = g.XLeftSupport + c.span * g.Input.H; });
    // 1.234 prints with two decimals and a decimal comma as 1,23.
    model.Result.MaxStrutUtil = c.strut;
    model.Result.BearingUtilLeft = c.bearingLeft;
    model.Result.BearingUtilRight = c.bearingRight;
    model.Result.TopNodeUtil = c.topNode;
    // The hand-set results are turned into check records before the design reads them.
    model.ListChecks();
    TReinfDesign design(model);
    design.Design();
    EXPECT_EQ(design.Warnings, c.warnings);
  }

  // L/H just above 3, after a tie warning.
  TTrussModel model =
      test::BuiltOn(NoOpening(), [](TTrussGrid& g) { g.XRightSupport = g.XLeftSupport + 3 * g.Input.H + 1; });
  // Adds a main tie needing 10500 mm2, so that a tie warning is issued before the final span
  // check.
  model.Members.push_back(test::Member(TMemberGroup::MainTie, 10500 * model.Material.fyd / 1000));
  TReinfDesign design(model);
  design.Design();
  const test::TLines& w = design.Warnings;
  const std::string span = "L/H > 3 - nosač nije zidni nosač prema HRN EN 1992-1-1, 5.3.1(3).";
  const std::size_t tieAt = test::WarningLineOf(w, "Glavna donja zatega: potrebna armatura 10500 mm2");
  const std::size_t spanAt = test::WarningLineOf(w, span);
  // Both lines must be found in the list before their order is compared, or w[spanAt] below could
  // index past the end.
  ASSERT_LT(tieAt, w.size()) << testing::PrintToString(w);
  ASSERT_LT(spanAt, w.size()) << testing::PrintToString(w);
  // The final checks are written after the tie warnings.
  EXPECT_LT(tieAt, spanAt);
  EXPECT_EQ(w[spanAt], span);
}

// A stiffness iteration that has not settled is a warning: the 8 solves when their
// last one still moved a force by more than 5 % of the largest, the iteration run until
// it settles when it stopped at its limit of solves instead.
TEST(DesignRun, UnsettledStiffnessIterationIsWarned) {
  // The warning depends on the method. An 8-solve run warns only above 5 %, so 0.2099 warns and
  // prints as 21,0 % while exactly 0.05 does not. The run to convergence warns when it used all
  // 200 solves, even with a change of 0.1 %. Optimisation never warns.
  struct Case {
    const char* name;
    TMethod method;
    int solves;
    double change;
    std::vector<std::string> warnings;
  } cases[] = {
      {"optimisation", TMethod::Optimisation, 0, 0, {}},
      {"8 solves, 5 %", TMethod::Stiffness, 8, 0.05, {}},
      {"8 solves, 21 %",
       TMethod::Stiffness,
       8,
       0.2099,
       {"Metoda pomaka nije konvergirala (promjena sila u zadnjem koraku 21,0 %) - rezultat ovisi o broju "
        "koraka; usporedite s optimizacijom ili metodom pomaka do konvergencije."}},
      {"settled", TMethod::StiffnessConverged, 45, 0.000917, {}},
      {"limit of solves",
       TMethod::StiffnessConverged,
       200,
       0.001,
       {"Metoda pomaka do konvergencije nije konvergirala u 200 koraka (promjena sila u zadnjem koraku 0,10 "
        "%) - usporedite s optimizacijom."}},
  };
  // A fresh built model per case, with the iteration's results overwritten before Design reads
  // them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBuilt b(NoOpening());
    b.Model.Result.Method = c.method;
    b.Model.Result.StiffnessSolves = c.solves;
    b.Model.Result.LastForceChange = c.change;
    b.Design.Design();
    EXPECT_EQ(b.Design.Warnings, c.warnings);
  }
}

}  // namespace
}  // namespace kv
