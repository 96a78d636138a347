/*
 * Tests the design input: its defaults, ValidateInput, equality of records, and the design value
 * of a column load. ValidateInput checks its rules in a fixed order, returns false on the first
 * one that fails, puts that rule's message in the out string, and leaves the record unchanged.
 * Lengths are entered in millimetres while the messages speak of centimetres: L 1000 passes
 * against "100 - 4000 cm" and 999.9 fails. One parameterised test starts from the defaults,
 * applies one edit, and expects either a pass or an exact message; two tables feed it, one for the
 * beam's own rules and one for column loads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "design/KVTypes.h"

namespace kv {
namespace {

TKVInput Defaults() {
  TKVInput in;
  SetInputDefaults(in);
  return in;
}

TEST(ValidateInput, DefaultsPassAndMessageIsCleared) {
  // Starting from "old" shows that a pass clears the message rather than leaving it alone.
  std::string msg = "old";
  EXPECT_TRUE(ValidateInput(Defaults(), msg));
  EXPECT_EQ(msg, "");
  const TKVInput in = Defaults();
  EXPECT_EQ(in.Project, "Stambeno-poslovna građevina");
  EXPECT_EQ(in.Element, "Zidni nosač ZN-1");
  EXPECT_EQ(in.ConcreteClass, 2);
  EXPECT_DOUBLE_EQ(in.GammaS, 1.15);
}

struct Case {
  const char* name;
  std::function<void(TKVInput&)> edit;
  const char* message;  // nullptr: passes
};
// gtest prints a failing parameter through this, so the report shows the case name instead of raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class ValidateRules : public ::testing::TestWithParam<Case> {};

TEST_P(ValidateRules, FirstFailingRuleDecides) {
  TKVInput in = Defaults();
  GetParam().edit(in);
  // The copy lets the last check show that validation left L as it was.
  const TKVInput before = in;
  std::string msg;
  const bool ok = ValidateInput(in, msg);
  if (GetParam().message == nullptr) {
    EXPECT_TRUE(ok) << msg;
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(msg, GetParam().message);
  }
  // validation reports, it does not correct
  EXPECT_TRUE(in.L == before.L || (std::isnan(in.L) && std::isnan(before.L)));
}

// The messages are compared character for character, so any wording change in ValidateInput must
// be mirrored here.
const char* kLength = "Duljina nosača mora biti 100 - 4000 cm.";
const char* kHeight = "Visina nosača mora biti 50 - 1500 cm.";
const char* kThick = "Debljina nosača mora biti 12 - 100 cm.";
const char* kBearing = "Duljina oslonca mora biti 10 cm - L/4.";
const char* kCover = "Zaštitni sloj mora biti 1,5 - 8 cm.";
const char* kSize = "Otvor mora biti najmanje 20 x 20 cm.";
const char* kLeft = "Otvor ne smije biti iznad lijevog oslonca (razmak od oslonca najmanje 15 cm).";
const char* kRight = "Otvor ne smije biti iznad desnog oslonca (razmak od oslonca najmanje 15 cm).";
const char* kBelow = "Ispod otvora mora ostati barem 25 cm betona.";
const char* kAbove = "Iznad otvora mora ostati barem 30 cm betona.";
const char* kAlpha = "Koeficijent alfa,cc mora biti 0,5 - 1,0.";
const char* kLoad = "Opterećenje mora biti 0 - 10000 kN/m.";
const char* kFactors = "Faktori opterećenja moraju biti 1,0 - 2,0.";
const char* kPsi2 = "Faktor ψ2 mora biti 0,0 - 1,0.";
const char* kTooThin = "Zaštitni sloj je prevelik za debljinu nosača (potrebno je b ≥ 2c + 4 cm).";

// The generator names each test after its Case; gtest requires those names to be unique within one
// instantiation and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidateRules,
    ::testing::Values(
        Case{"L1000", [](TKVInput& i) { i.L = 1000, i.a = 250, i.HasOpening = false; }, nullptr},
        Case{"L40000", [](TKVInput& i) { i.L = 40000; }, nullptr},
        Case{"LBelow", [](TKVInput& i) { i.L = 999.9; }, kLength},
        Case{"LAbove", [](TKVInput& i) { i.L = 40000.1; }, kLength},
        Case{"LNaN", [](TKVInput& i) { i.L = kNaN; }, kLength},
        Case{"H500", [](TKVInput& i) { i.H = 500, i.HasOpening = false; }, nullptr},
        Case{"HAbove", [](TKVInput& i) { i.H = 15000.5; }, kHeight},
        Case{"bBelow", [](TKVInput& i) { i.b = 119; }, kThick},
        Case{"bNaN", [](TKVInput& i) { i.b = kNaN; }, kThick},
        Case{"aQuarter", [](TKVInput& i) { i.a = 1750, i.HasOpening = false; }, nullptr},
        Case{"aOverQuarter", [](TKVInput& i) { i.a = 1750.001; }, kBearing},
        Case{"aBelow", [](TKVInput& i) { i.a = 99; }, kBearing},
        Case{"CoverLimits", [](TKVInput& i) { i.Cover = 80; }, nullptr},
        Case{"CoverBelow", [](TKVInput& i) { i.Cover = 14.9; }, kCover},
        Case{"OpeningSmall", [](TKVInput& i) { i.OpH = 199; }, kSize},
        Case{"OpeningAtLeftLimit", [](TKVInput& i) { i.OpX = 550; }, nullptr},
        Case{"OpeningOverLeft", [](TKVInput& i) { i.OpX = 549; }, kLeft},
        Case{"OpeningAtRightLimit", [](TKVInput& i) { i.OpX = 7000 - 400 - 150 - 1000; }, nullptr},
        Case{"OpeningOverRight", [](TKVInput& i) { i.OpX = 5451; }, kRight},
        Case{"OpeningLow", [](TKVInput& i) { i.OpY = 249; }, kBelow},
        Case{"OpeningHigh", [](TKVInput& i) { i.OpY = 1501; }, kAbove},
        Case{"NoOpeningIgnoresNonsense",
             [](TKVInput& i) { i.HasOpening = false, i.OpW = 0, i.OpH = -5, i.OpX = -100, i.OpY = kNaN; },
             nullptr},
        Case{"SeveralFailLengthFirst", [](TKVInput& i) { i.L = 500, i.b = 50; }, kLength},
        Case{"AlphaZero", [](TKVInput& i) { i.AlphaCC = 0; }, kAlpha},
        Case{"AlphaTiny", [](TKVInput& i) { i.AlphaCC = 1e-310; }, kAlpha},
        Case{"AlphaHalf", [](TKVInput& i) { i.AlphaCC = 0.5; }, nullptr},
        Case{"AlphaAboveOne", [](TKVInput& i) { i.AlphaCC = 1.01; }, kAlpha},
        Case{"AlphaNaN", [](TKVInput& i) { i.AlphaCC = kNaN; }, kAlpha},
        Case{"AlphaOneAndPointEight", [](TKVInput& i) { i.AlphaCC = 0.85; }, nullptr},
        Case{"Psi2AtItsLimits", [](TKVInput& i) { i.Psi2 = 1; }, nullptr},
        Case{"Psi2Zero", [](TKVInput& i) { i.Psi2 = 0; }, nullptr},
        Case{"Psi2AboveOne", [](TKVInput& i) { i.Psi2 = 1.01; }, kPsi2},
        Case{"Psi2NaN", [](TKVInput& i) { i.Psi2 = kNaN; }, kPsi2},
        Case{"LoadsAtTheirLimits", [](TKVInput& i) { i.gkTop = 10000, i.qkBottom = 0; }, nullptr},
        Case{"LoadHuge", [](TKVInput& i) { i.gkTop = 1e308; }, kLoad},
        Case{"LoadNegative", [](TKVInput& i) { i.qkBottom = -1; }, kLoad},
        Case{"LoadNaN", [](TKVInput& i) { i.qkTop = kNaN; }, kLoad},
        Case{"FactorsAtTheirLimits", [](TKVInput& i) { i.GammaG = 1, i.GammaQ = 2; }, nullptr},
        Case{"FactorBelowOne", [](TKVInput& i) { i.GammaQ = 0.9; }, kFactors},
        Case{"FactorInfinite", [](TKVInput& i) { i.GammaG = HUGE_VAL; }, kFactors},
        Case{"LoadBeforeFactorsBeforeAlpha", [](TKVInput& i) { i.gkTop = -1, i.GammaG = 0, i.AlphaCC = 0; },
             kLoad},
        // Decimal inputs exactly at a limit pass although binary sums miss it by a hair.
        Case{"RightBearingDecimalLimit",
             [](TKVInput& i) { i.L = 1000.0, i.a = 100.7, i.OpX = 548.7, i.OpW = 200.6; }, nullptr},
        Case{"RightBearingHairBeyond",
             [](TKVInput& i) { i.L = 1000.0, i.a = 100.7, i.OpX = 548.7, i.OpW = 200.6001; }, kRight},
        Case{"AboveOpeningDecimalLimit", [](TKVInput& i) { i.H = 750.3, i.OpY = 250.3, i.OpH = 200.0; },
             nullptr},
        Case{"AboveOpeningHairBeyond", [](TKVInput& i) { i.H = 750.3, i.OpY = 250.3, i.OpH = 200.0001; },
             kAbove},
        Case{"CoversOverlap", [](TKVInput& i) { i.b = 150, i.Cover = 80; }, kTooThin},
        Case{"CoversJustFit", [](TKVInput& i) { i.b = 200, i.Cover = 80; }, nullptr}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// Column loads on the default beam (L 7000, a 400, b 250): a plate must stay between
// x = 450 and x = 6550.
TColumnLoad Column(double X, double C = 400, double T = 250, double Gk = 450, double Qk = 200) {
  // Aggregate order: centre X, plate length C, plate depth T, then permanent Gk and variable Qk.
  return {X, C, T, Gk, Qk};
}

// Seven loads fail, six pass.
const char* kCount = "Broj koncentriranih sila mora biti 0 - 6.";

INSTANTIATE_TEST_SUITE_P(
    ColumnLoads, ValidateRules,
    ::testing::Values(
        Case{"TwoColumns",
             [](TKVInput& i) {
               // The second load has a 300 mm plate, 200 mm depth, no permanent part and 1 of
               // variable load, all within the limits.
               i.ColumnLoads = {Column(2000), Column(5000, 300, 200, 0, 1)};
             },
             nullptr},
        Case{"SixColumns",
             [](TKVInput& i) {
               // Centres from 1000 to 6000 with 400 mm plates keep every plate between 450 and
               // 6550 without overlaps.
               for (int k = 0; k < 6; ++k)
                 i.ColumnLoads.push_back(Column(1000 + 1000 * k));
             },
             nullptr},
        Case{"SevenColumns", [](TKVInput& i) { i.ColumnLoads.assign(7, Column(3500)); }, kCount},
        // The beam's own rules come first.
        Case{"BeamRulesFirst", [](TKVInput& i) { i.L = 500, i.ColumnLoads.assign(7, Column(3500)); },
             kLength},
        Case{"PlateLengthLimits",
             [](TKVInput& i) {
               // 100 and 2000 are the lower and upper plate lengths; the long plate spans 3000 to
               // 5000.
               i.ColumnLoads = {Column(1500, 100), Column(4000, 2000)};
             },
             nullptr},
        Case{"PlateTooShort",
             [](TKVInput& i) {
               i.ColumnLoads = {Column(2000), Column(4000, 99)};
             },
             "Sila 2: ploča mora biti 10 - 200 cm."},
        Case{"PlateTooLong", [](TKVInput& i) { i.ColumnLoads = {Column(3500, 2000.01)}; },
             "Sila 1: ploča mora biti 10 - 200 cm."},
        Case{"PlateDepthIsWallThickness", [](TKVInput& i) { i.ColumnLoads = {Column(2000, 400, 250)}; },
             nullptr},
        Case{"PlateDeeperThanWall", [](TKVInput& i) { i.ColumnLoads = {Column(2000, 400, 251)}; },
             "Sila 1: dubina ploče mora biti 10 cm - b."},
        Case{"PlateDepthSmall", [](TKVInput& i) { i.ColumnLoads = {Column(2000, 400, 99)}; },
             "Sila 1: dubina ploče mora biti 10 cm - b."},
        Case{"PlateAtBothBearingLimits",
             [](TKVInput& i) {
               // X is the plate's centre: 650 - 200 = 450 and 6350 + 200 = 6550 sit exactly on the
               // limits, and 649 and 6351 fall just outside.
               i.ColumnLoads = {Column(650), Column(6350)};
             },
             nullptr},
        Case{"PlateOverLeftBearing", [](TKVInput& i) { i.ColumnLoads = {Column(649)}; },
             "Sila 1: ploča mora biti unutar duljine nosača i izvan oslonaca."},
        Case{"PlateOverRightBearing",
             [](TKVInput& i) {
               // The first load is valid, so the message names load 2.
               i.ColumnLoads = {Column(2000), Column(6351)};
             },
             "Sila 2: ploča mora biti unutar duljine nosača i izvan oslonaca."},
        Case{"PlateNaN", [](TKVInput& i) { i.ColumnLoads = {Column(kNaN)}; },
             "Sila 1: ploča mora biti unutar duljine nosača i izvan oslonaca."},
        // Decimal inputs at a limit pass although binary arithmetic misses it by a hair.
        Case{"PlateDecimalLimit", [](TKVInput& i) { i.a = 400.3, i.ColumnLoads = {Column(650.4, 400.2)}; },
             nullptr},
        Case{"Psi2AtItsLimits", [](TKVInput& i) { i.Psi2 = 1; }, nullptr},
        Case{"Psi2Zero", [](TKVInput& i) { i.Psi2 = 0; }, nullptr},
        Case{"Psi2AboveOne", [](TKVInput& i) { i.Psi2 = 1.01; }, kPsi2},
        Case{"Psi2NaN", [](TKVInput& i) { i.Psi2 = kNaN; }, kPsi2},
        Case{"LoadsAtTheirLimits", [](TKVInput& i) { i.ColumnLoads = {Column(3500, 400, 250, 20000, 0)}; },
             nullptr},
        Case{"LoadNegative", [](TKVInput& i) { i.ColumnLoads = {Column(3500, 400, 250, 450, -1)}; },
             "Sila 1: opterećenje mora biti 0 - 20000 kN."},
        Case{"LoadTooHigh", [](TKVInput& i) { i.ColumnLoads = {Column(3500, 400, 250, 20000.1, 0)}; },
             "Sila 1: opterećenje mora biti 0 - 20000 kN."},
        // A load of nothing, as a new row has it, would still change the model's grid.
        Case{"LoadOfNothing",
             [](TKVInput& i) {
               // Both parts zero fail; the next case shows a variable part alone is enough.
               i.ColumnLoads = {Column(2000), Column(3500, 400, 250, 0, 0)};
             },
             "Sila 2: opterećenje mora biti veće od 0."},
        Case{"OnlyAVariableLoad", [](TKVInput& i) { i.ColumnLoads = {Column(3500, 400, 250, 0, 0.5)}; },
             nullptr},
        Case{"PlatesTouch",
             [](TKVInput& i) {
               // Plates 1800 - 2200 and 2200 - 2600 share only their edge, which is allowed.
               i.ColumnLoads = {Column(2000), Column(2400)};
             },
             nullptr},
        Case{"PlatesOverlap",
             [](TKVInput& i) {
               // Load 3 (4600 - 5000) overlaps load 2 (4800 - 5200), although it comes later in
               // the list and lies left of load 2; the message names both by list position.
               i.ColumnLoads = {Column(2000), Column(5000), Column(4800)};
             },
             "Sila 3: ploče sila 2 i 3 se preklapaju."},
        // Within one load the order of the rules decides.
        Case{"PlateRulesBeforeLoadRule", [](TKVInput& i) { i.ColumnLoads = {Column(100, 50, 250, -5)}; },
             "Sila 1: ploča mora biti 10 - 200 cm."},
        // A plate over the opening is allowed: the load goes around it.
        Case{"PlateOverOpening", [](TKVInput& i) { i.ColumnLoads = {Column(4800)}; }, nullptr}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// Two records are equal exactly when every field is, the column loads included: a
// project is changed by any edit and unchanged by an edit taken back.
TEST(InputEquality, EveryFieldAndEveryColumnLoadCounts) {
  // Each edit touches one kind of field: a string, a length, a flag, an integer, a NaN and the
  // load list.
  const std::function<void(TKVInput&)> edits[] = {
      [](TKVInput& i) { i.Element += " "; },
      [](TKVInput& i) { i.H += 1; },
      [](TKVInput& i) { i.HasOpening = !i.HasOpening; },
      [](TKVInput& i) { i.ConcreteClass = 4; },
      [](TKVInput& i) { i.Cover = kNaN; },
      [](TKVInput& i) { i.ColumnLoads = {Column(3500)}; },
  };
  for (std::size_t k = 0; k < std::size(edits); ++k) {
    TKVInput edited = Defaults();
    edits[k](edited);
    // A NaN cover also breaks equality, since NaN compares unequal.
    EXPECT_FALSE(edited == Defaults()) << k;
  }
  TKVInput loaded = Defaults();
  loaded.ColumnLoads = {Column(2000), Column(5000)};
  TKVInput other = loaded;
  EXPECT_TRUE(other == loaded);
  // Pointers to members step through all five fields of one load with the same code.
  for (double TColumnLoad::*field :
       {&TColumnLoad::X, &TColumnLoad::C, &TColumnLoad::T, &TColumnLoad::Gk, &TColumnLoad::Qk}) {
    other.ColumnLoads[1].*field += 1;
    EXPECT_FALSE(other == loaded);
    // Adding and taking back 1 restores these whole values exactly, so equality returns.
    other.ColumnLoads[1].*field -= 1;
    EXPECT_TRUE(other == loaded);
  }
  // A shorter list alone makes the records differ.
  other.ColumnLoads.pop_back();
  EXPECT_FALSE(other == loaded);
}

TEST(ColumnLoadEd, PartialFactorsOnBothParts) {
  TKVInput in = Defaults();
  // With the default factors this is 607.5 + 300 = 907.5.
  EXPECT_DOUBLE_EQ(ColumnLoadEd(in, Column(3500, 400, 250, 450, 200)), 1.35 * 450 + 1.5 * 200);
  // The load is passed in directly; the input's own list stays empty.
  EXPECT_TRUE(in.ColumnLoads.empty());
}

}  // namespace
}  // namespace kv
