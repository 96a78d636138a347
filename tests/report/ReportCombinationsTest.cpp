// The report of a run with the unfavourable arrangements of the variable loads: the
// combinations with their loads and totals, each tie group's force per combination, the
// governing combination beside each check and the other governing models' pictures,
// checked against the run's own models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "ReportBeams.h"
#include "calc/KVCalc.h"
#include "platform/Format.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

using Lines = std::vector<std::string>;

constexpr double kPrintTolKn = 0.051;  // one printed decimal of a force, and its rounding

TCalcResults RunOf(TKVInput Input) {
  Input.PartialCombinations = true;
  TCalcResults results;
  std::string error;
  EXPECT_TRUE(RunCalculation(Input, TMethod::Optimisation, results, error)) << error;
  return results;
}

TKVInput DefaultInput() {
  TKVInput in;
  SetInputDefaults(in);
  return in;
}

// The lines from the heading that starts with From up to the next chapter heading.
Lines Chapter(const Lines& All, const std::string& From) {
  const auto begin =
      std::find_if(All.begin(), All.end(), [&](const std::string& l) { return l.rfind(From, 0) == 0; });
  EXPECT_NE(begin, All.end()) << From;
  if (begin == All.end()) return {};
  // A chapter heading is a line of its own under a row of dashes; the next one ends it.
  auto end = begin + 1;
  while (end != All.end() &&
         !(end + 1 != All.end() && !end->empty() && std::isdigit(static_cast<unsigned char>((*end)[0])) &&
           (end + 1)->rfind("---", 0) == 0))
    ++end;
  return Lines(begin, end);
}

// The cells of a plain-text table row: the text between runs of two blanks or more.
std::vector<std::string> Cells(const std::string& Row) {
  std::vector<std::string> cells;
  std::size_t pos = Row.find_first_not_of(' ');
  while (pos != std::string::npos) {
    const std::size_t end = Row.find("  ", pos);
    cells.push_back(Row.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    pos = end == std::string::npos ? end : Row.find_first_not_of(' ', end);
  }
  return cells;
}

// A report number (decimal comma) as a double.
double Number(std::string Text) {
  std::replace(Text.begin(), Text.end(), ',', '.');
  return std::stod(Text);
}

// The table row whose first cell is First, within Lines.
std::vector<std::string> RowOf(const Lines& Within, const std::string& First) {
  for (const std::string& line : Within) {
    const std::vector<std::string> cells = Cells(line);
    if (!cells.empty() && cells[0] == First) return cells;
  }
  ADD_FAILURE() << "no row " << First;
  return {};
}

bool Contains(const Lines& Within, const std::string& Text) {
  return std::any_of(Within.begin(), Within.end(),
                     [&](const std::string& l) { return l.find(Text) != std::string::npos; });
}

class ReportCombinations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Default = new TCalcResults(RunOf(DefaultInput()));
    Transfer = new TCalcResults(RunOf(test::ReportTransferBeam()));
  }
  static void TearDownTestSuite() {
    delete Default;
    delete Transfer;
  }
  static TCalcResults* Default;
  static TCalcResults* Transfer;
};

TCalcResults* ReportCombinations::Default = nullptr;
TCalcResults* ReportCombinations::Transfer = nullptr;

// Each combination by name, where its variable loads stand and its totals; the variable
// part follows from the loaded stretch, and every combination carries the same permanent load.
TEST_F(ReportCombinations, ChapterThreeListsEachCombinationWithItsLoadsAndTotals) {
  struct Case {
    const char* Title;
    double From, To;  // mm
  };
  const Case cases[] = {{"K1: promjenjivo opterećenje na cijelom nosaču", 0, 7000},
                        {"K2: promjenjivo opterećenje lijevo od sredine raspona", 0, 3500},
                        {"K3: promjenjivo opterećenje desno od sredine raspona", 3500, 7000},
                        {"K4: promjenjivo opterećenje lijevo od osi otvora", 0, 4800},
                        {"K5: promjenjivo opterećenje desno od osi otvora", 4800, 7000}};
  const TCalcResults& r = *Default;
  ASSERT_EQ(r.Design->Combinations.size(), std::size(cases));
  const Lines loads = Chapter(r.ReportLines, "3. OPTEREĆENJE");
  ASSERT_TRUE(Contains(loads, "  3.1 Kombinacije opterećenja"));
  const TKVInput& in = r.Model().Input;
  const double permanent = r.Model().Loads.TotalLoadEd - r.Model().Loads.VariableLoadEd;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const TTrussModel& m = *r.Design->Combinations[i];
    EXPECT_TRUE(Contains(loads, Format("      %s  (x = %s - %s mm)",
                                       {c.Title, ReportNumber(0, c.From), ReportNumber(0, c.To)})))
        << c.Title;
    const std::vector<std::string> row = RowOf(loads, m.Combination.Name);
    ASSERT_EQ(row.size(), 5u) << c.Title;
    const double variable = in.GammaQ * (in.qkTop + in.qkBottom) * (c.To - c.From) / 1000;  // kN/m over mm
    EXPECT_NEAR(Number(row[1]), variable, kPrintTolKn) << c.Title;
    EXPECT_NEAR(Number(row[2]), permanent + variable, kPrintTolKn) << c.Title;
    EXPECT_NEAR(Number(row[3]) + Number(row[4]), Number(row[2]), 2 * kPrintTolKn) << c.Title;
    EXPECT_EQ(row[3], ReportNumber(1, m.Result.ReactionLeft)) << c.Title;
  }
}

// A column carries its variable load in the combinations whose loaded stretch holds its
// centre: the one at x 2000 left of mid-span and of the opening, the one at x 5900 right.
TEST_F(ReportCombinations, ColumnLoadsCountForTheSideOfTheirCentre) {
  const TCalcResults& r = *Transfer;
  const Lines loads = Chapter(r.ReportLines, "3. OPTEREĆENJE");
  const char* const carried[][2] = {{"K1", "1, 2"}, {"K2", "1"}, {"K3", "2"}, {"K4", "1"}, {"K5", "2"}};
  for (const auto& c : carried) {
    const std::vector<std::string> row = RowOf(loads, c[0]);
    ASSERT_EQ(row.size(), 6u) << c[0];
    EXPECT_EQ(row[1], c[1]) << c[0];
  }
  // Each plate's checks name the combination whose utilisation they show.
  const Lines nodes = Chapter(r.ReportLines, "6. PROVJERA");
  int plateChecks = 0;
  for (const TCheck& check : r.Design->Checks) {
    if (check.Kind != TCheckKind::ColumnNode && check.Kind != TCheckKind::ColumnArea) continue;
    ++plateChecks;
    ASSERT_FALSE(check.Governing.empty());
    EXPECT_TRUE(
        Contains(nodes, ReportNumber(3, check.Util) + "  (mjerodavna kombinacija " + check.Governing + ")"))
        << check.Load;
  }
  EXPECT_EQ(plateChecks, 4);
}

// Each group's row holds every combination's largest tie force; the governing column names
// the largest, which chapter 7 designs for.
TEST_F(ReportCombinations, ChapterFourTablesEachGroupsForcePerCombination) {
  const TCalcResults& r = *Default;
  const TReinfDesign& d = *r.Design;
  const Lines model = Chapter(r.ReportLines, "4. MODEL");
  ASSERT_TRUE(Contains(model, "  4.2 Najveće sile zatega po kombinacijama"));
  const std::vector<std::string> header = RowOf(model, "Grupa zatega");
  ASSERT_EQ(header.size(), d.Combinations.size() + 2);
  EXPECT_EQ(header[2], "K2 [kN]");
  EXPECT_EQ(header.back(), "Mjerodavna");
  const Lines ties = Chapter(r.ReportLines, "7. ZATEGE");
  for (const TTieDesign* tie :
       {&d.MainTie, &d.TieBelowOpening, &d.TieAboveOpening, &d.OpeningVerticals, &d.TopEdge}) {
    const std::vector<std::string> row = RowOf(model, tie->Name);
    ASSERT_EQ(row.size(), header.size()) << tie->Name;
    std::size_t largest = 1;
    for (std::size_t k = 0; k < d.Combinations.size(); ++k) {
      int member = -1;
      EXPECT_EQ(row[k + 1], ReportNumber(1, d.Combinations[k]->MaxTieForce(tie->Group, member))) << tie->Name;
      if (Number(row[k + 1]) > Number(row[largest])) largest = k + 1;
    }
    EXPECT_EQ(row.back(), header[largest].substr(0, 2)) << tie->Name;
    EXPECT_EQ(row.back(), tie->Governing) << tie->Name;
    EXPECT_NEAR(Number(row[largest]), tie->Force, kPrintTolKn) << tie->Name;
    EXPECT_TRUE(Contains(
        ties, ReportNumber(3, tie->Util) + " <= 1,0  (mjerodavna kombinacija " + tie->Governing + ")"))
        << tie->Name;
  }
}

// The struts, bearings and top nodes are shown in the model of their governing combination,
// the utilisation that of the envelope; the anchorage names the combination of its force.
TEST_F(ReportCombinations, ChecksNameTheirGoverningCombination) {
  const TCalcResults& r = *Default;
  const TReinfDesign& d = *r.Design;
  const auto named = [](const TCheck& Check) {
    return ReportNumber(3, Check.Util) + "  (mjerodavna kombinacija " + Check.Governing + ")";
  };
  const Lines struts = Chapter(r.ReportLines, "5. PROVJERA");
  const TCheck& strut = d.Check(TCheckKind::Strut);
  EXPECT_TRUE(Contains(
      struts, ReportNumber(3, strut.Util) + " <= 1,0  (mjerodavna kombinacija " + strut.Governing + ")"));
  const Lines nodes = Chapter(r.ReportLines, "6. PROVJERA");
  for (TCheckKind kind : {TCheckKind::BearingLeft, TCheckKind::BearingRight, TCheckKind::TopNode}) {
    const TCheck& check = d.Check(kind);
    ASSERT_FALSE(check.Governing.empty());
    EXPECT_TRUE(Contains(nodes, named(check))) << named(check);
  }
  // The left bearing's stress is that of its governing combination's reaction.
  for (const TTrussModel* m : d.Combinations)
    if (m->Combination.Name == d.Check(TCheckKind::BearingLeft).Governing) {
      EXPECT_TRUE(Contains(nodes, "R,A / (b*a) = " + ReportNumber(1, m->Result.ReactionLeft) + "*10^3"));
    }
  ASSERT_FALSE(d.AnchorageGoverning.empty());
  EXPECT_TRUE(Contains(Chapter(r.ReportLines, "8. SIDRENJE"),
                       "(mjerodavna kombinacija " + d.AnchorageGoverning + ")"));
}

// The page shows K1's model as always and, in chapter 4, the model of each other
// combination that governs a tie group with a caption naming it and its groups.
TEST_F(ReportCombinations, PageAddsTheModelOfEachOtherGoverningCombination) {
  const TCalcResults& r = *Default;
  const TReinfDesign& d = *r.Design;
  TReportImages images{"logo.png", "geometrija.png", "stm.png", "armatura.png"};
  std::vector<std::string> expected;  // the other combinations that govern a group, by the design
  for (const TTieDesign* tie :
       {&d.MainTie, &d.TieBelowOpening, &d.TieAboveOpening, &d.OpeningVerticals, &d.TopEdge})
    if (tie->Governing != "K1" &&
        std::find(expected.begin(), expected.end(), tie->Governing) == expected.end())
      expected.push_back(tie->Governing);
  std::sort(expected.begin(), expected.end());
  ASSERT_FALSE(expected.empty()) << "the default beam's opening ties are governed by a one-sided load";
  std::vector<std::string> governing;
  for (const std::size_t i : GoverningOtherCombinations(d)) {
    governing.push_back(d.Combinations[i]->Combination.Name);
    images.OtherStmModels.push_back({governing.back(), "stm_" + governing.back() + ".png"});
  }
  EXPECT_EQ(governing, expected);

  THtmlWriter w;
  WriteCalculationReport(w, d, images);
  const auto at = [&](const std::string& Text) {
    return std::find_if(w.Lines.begin(), w.Lines.end(),
                        [&](const std::string& l) { return l.find(Text) != std::string::npos; }) -
           w.Lines.begin();
  };
  const auto table = at("<h2>4.2 "), struts = at("<h1>5. ");
  EXPECT_LT(at("<img src=\"stm.png\""), table);
  for (const std::string& name : governing) {
    const auto picture = at("<img src=\"stm_" + name + ".png\"");
    EXPECT_GT(picture, table) << name;
    EXPECT_LT(picture, struts) << name;
    const std::string& caption = w.Lines[static_cast<std::size_t>(picture) + 1];
    EXPECT_EQ(caption.rfind("<p>Model kombinacije " + name + ": promjenjivo opterećenje ", 0), 0u) << caption;
    for (const TTieDesign* tie : {&d.TieBelowOpening, &d.TieAboveOpening, &d.TopEdge, &d.OpeningVerticals})
      if (tie->Governing == name) {
        EXPECT_NE(caption.find(tie->Name.substr(1)), std::string::npos) << caption << " / " << tie->Name;
      }
  }
}

// With the option off the report holds one combination and says nothing of any other.
TEST_F(ReportCombinations, OneCombinationReportsNone) {
  TCalcResults r;
  std::string error;
  ASSERT_TRUE(RunCalculation(DefaultInput(), TMethod::Optimisation, r, error)) << error;
  ASSERT_EQ(r.Design->Combinations.size(), 1u);
  EXPECT_TRUE(GoverningOtherCombinations(*r.Design).empty());
  for (const char* text : {"Kombinacij", "mjerodavna", "K1", "K2"})
    EXPECT_FALSE(Contains(r.ReportLines, text)) << text;
}

}  // namespace
}  // namespace kv
