#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/KVTruss.h"
#include "platform/Clock.h"
#include "reinforcement/KVReinf.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

using Lines = std::vector<std::string>;

TKVInput DefaultInput() {
  TKVInput in;
  SetInputDefaults(in);
  return in;
}

TTieDesign Tie(const char* name, int count) {
  TTieDesign t;
  t.Name = name;
  t.Force = 1234.56;
  t.AsReq = 2839.4;
  t.Count = count;
  t.Diameter = 25;
  t.AsProv = 2945.2;
  t.Util = 0.964;
  return t;
}

// A model and design filled by hand, so that every branch of the report can be set.
class ReportChapters : public ::testing::Test {
 protected:
  ReportChapters() : model_(DefaultInput()), design_(model_) {
    SetFixedLocalTime(TLocalTime{2024, 3, 5, 10, 0, 0});
    model_.Material.fyd = 434.78;
    model_.TotalLoadEd = 100;
    design_.MainTie = Tie("Glavna donja zatega", 6);
    design_.TieBelowOpening = Tie("Zatega ispod otvora", 4);
    design_.TieAboveOpening = Tie("Zatega iznad otvora", 4);
    design_.OpeningVerticals = Tie("Vertikale uz otvor", 4);
    design_.TopEdge = Tie("Gornji rub", 2);
    design_.MeshMin = 150;
  }
  ~ReportChapters() override { SetFixedLocalTime(std::nullopt); }

  void AddMember(double force, TMemberKind kind = TMemberKind::Diagonal,
                 TMemberGroup group = TMemberGroup::Web) {
    TTrussMember t;
    t.NodeI = static_cast<int>(model_.Members.size());
    t.NodeJ = t.NodeI + 1;
    t.Kind = kind;
    t.Group = group;
    t.Force = force;
    if (force < 0) {
      t.Width = 200;
      t.Stress = 3.5;
      t.StressLimit = 10.56;
      t.Utilisation = 0.3314;
    }
    model_.Members.push_back(t);
  }

  Lines Text() {
    Lines lines;
    TTextWriter w(lines);
    WriteCalculationReport(w, model_, design_, {});
    return lines;
  }
  Lines Html(const TReportImages& images = {}) {
    THtmlWriter w;
    WriteCalculationReport(w, model_, design_, images);
    return w.Lines;
  }

  TTrussModel model_;
  TReinfDesign design_;
};

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines from the one equal to `first` up to, not including, the one equal to `last`.
Lines Between(const Lines& lines, const std::string& first, const std::string& last) {
  const auto b = std::find(lines.begin(), lines.end(), first);
  return Lines(b, std::find(b, lines.end(), last));
}

// The member labels of the rows of the member table of the HTML page.
std::vector<std::string> MemberTableLabels(const Lines& html) {
  const Lines block = Between(html, "<h2>4.1 Sile u najopterećenijim štapovima</h2>", "</table>");
  std::vector<std::string> labels;
  for (const std::string& row : block)
    if (row.rfind("<tr><td>", 0) == 0) labels.push_back(row.substr(8, row.find('<', 8) - 8));
  return labels;
}

TEST_F(ReportChapters, HeadWithFixedDate) {
  const Lines lines = Text();
  const Lines expected = {
      "PRORAČUN ZIDNOG NOSAČA S OTVOROM",
      std::string(32, '='),
      "  Projekt: Stambeno-poslovna građevina",
      "  Element: Zidni nosač ZN-1",
      "  Datum: 05.03.2024.     Program: Korvan STM 2.0",
      "",
      "1. UVOD I METODA PRORAČUNA",
  };
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + expected.size()), expected);
}

// Chapter 1 says which run produced the forces: the optimisation with or without the
// strut limit, the stiffness iteration chosen or fallen back to after an optimum out of
// balance, or the iteration run until it settles.
TEST_F(ReportChapters, ChapterOneFollowsTheMethod) {
  struct Case {
    TMethod method;
    bool strutLimitMet;
    double rejected;  // equilibrium error of a rejected optimisation run, kN
    int paragraphs;
    bool failedCheck;
    const char* rejectedCheck;  // or empty
  };
  const Case cases[] = {
      {TMethod::Optimisation, true, 0, 4, false, ""},
      {TMethod::Optimisation, false, 0, 4, true, ""},
      {TMethod::Stiffness, false, 0, 3, false, ""},
      {TMethod::StiffnessConverged, false, 0, 3, false, ""},
      {TMethod::Stiffness, false, 228.2227, 3, false,
       "   [!!] Optimizacija je završila s poljem sila izvan ravnoteže (greška 228,2 kN) - sile su određene "
       "metodom pomaka."},
      {TMethod::Optimisation, false, 690.61, 4, true,
       "   [!!] Optimizacija s ograničenjem nosivosti tlačnih štapova završila je s poljem sila izvan "
       "ravnoteže (greška 690,6 kN) - to rješenje je odbačeno."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    model_.Method = c.method;
    model_.StrutLimitMet = c.strutLimitMet;
    model_.LPRejectedError = c.rejected;
    const Lines ch1 = Between(Text(), "1. UVOD I METODA PRORAČUNA", "2. ULAZNI PODACI");
    const auto paragraphs = std::count_if(ch1.begin(), ch1.end(), [](const std::string& l) {
      return l.size() > 2 && l.rfind("  ", 0) == 0 && l[2] != ' ';
    });
    EXPECT_EQ(paragraphs, c.paragraphs);
    EXPECT_EQ(
        Has(ch1,
            "   [!!] Optimizacija nije našla rješenje unutar nosivosti tlačnih štapova - rezultat je bez "
            "tog ograničenja."),
        c.failedCheck);
    const auto checks =
        std::count_if(ch1.begin(), ch1.end(), [](const std::string& l) { return l.rfind("   [", 0) == 0; });
    EXPECT_EQ(checks, (c.failedCheck ? 1 : 0) + (*c.rejectedCheck ? 1 : 0));
    if (*c.rejectedCheck) {
      EXPECT_TRUE(Has(ch1, c.rejectedCheck));
    }
  }
  model_.Method = TMethod::StiffnessConverged;
  EXPECT_TRUE(
      Has(Text(),
          "  Sile u štapovima određene su metodom pomaka do konvergencije: metoda pomaka uz iterativnu "
          "prilagodbu krutosti (raspucani beton u vlaku, krutost zatega razmjerna potrebnoj armaturi) "
          "ponavlja se dok najveća promjena sile štapa u koraku ne padne ispod 0,1 % najveće sile "
          "(najviše 200 koraka)."));
}

// Chapter 4 tells how far a stiffness iteration got, before the member table.
TEST_F(ReportChapters, ChapterFourGivesTheStiffnessIterationsLastChange) {
  struct Case {
    TMethod method;
    int solves;
    double change;
    const char* line;  // or empty
  };
  const Case cases[] = {
      {TMethod::Optimisation, 0, 0, ""},
      {TMethod::Stiffness, 8, 0.2099251,
       "  Metoda pomaka: 8 koraka; najveća promjena sile štapa u zadnjem koraku 20,99 % najveće sile."},
      {TMethod::StiffnessConverged, 45, 0.000917,
       "  Metoda pomaka: 45 koraka; najveća promjena sile štapa u zadnjem koraku 0,09 % najveće sile."},
  };
  for (const Case& c : cases) {
    model_.Method = c.method;
    model_.StiffnessSolves = c.solves;
    model_.LastForceChange = c.change;
    const Lines ch4 =
        Between(Text(), "4. MODEL TLAČNIH ŠTAPOVA I ZATEGA", "  4.1 Sile u najopterećenijim štapovima");
    const auto lines = std::count_if(
        ch4.begin(), ch4.end(), [](const std::string& l) { return l.rfind("  Metoda pomaka:", 0) == 0; });
    EXPECT_EQ(lines, *c.line ? 1 : 0) << static_cast<int>(c.method);
    if (*c.line) {
      ASSERT_GE(ch4.size(), 2u);
      EXPECT_EQ(ch4[ch4.size() - 2], c.line);
    }
  }
}

TEST_F(ReportChapters, ActiveMembersAreThoseAboveOnePercentOfTheLargestForce) {
  for (double f : {100.0, 0.5, 1.5, -50.0, 1.0})
    AddMember(f);
  model_.LPIterations = 123;
  model_.EquilibriumError = 0.00123;
  EXPECT_TRUE(
      Has(Text(),
          "  Rješenje: 123 iteracija simpleksa, 3 aktivnih štapova, najveća greška ravnoteže 0,0012 kN."));
}

TEST_F(ReportChapters, MemberTableOrderAndLimits) {
  struct Case {
    const char* name;
    std::vector<double> forces;
    std::vector<std::string> labels;
  };
  std::vector<double> rising;
  std::vector<std::string> largestSixteen;
  for (int k = 0; k < 20; ++k)
    rising.push_back(k + 1.0);
  for (int k = 19; k >= 4; --k)
    largestSixteen.push_back(std::to_string(k + 1) + "-" + std::to_string(k + 2));
  const Case cases[] = {
      // The exchange sort leaves equal forces (members 0, 2, 4) in the order 2, 4, 0.
      {"exchange sort order", {5, -7, 5, 0.5, -5, 9}, {"6-7", "2-3", "3-4", "5-6", "1-2"}},
      {"at most 16 rows", rising, largestSixteen},
      {"header only below 1 kN", {0.9, -0.99}, {}},
      {"no members", {}, {}},
  };
  for (const Case& c : cases) {
    model_.Members.clear();
    for (double f : c.forces)
      AddMember(f);
    EXPECT_EQ(MemberTableLabels(Html()), c.labels) << c.name;
  }
}

TEST_F(ReportChapters, MemberTableRowsOfStrutsAndTies) {
  AddMember(-7, TMemberKind::Vertical);
  AddMember(12.34, TMemberKind::Horizontal, TMemberGroup::MainTie);
  const Lines block = Between(Html(), "<h2>4.1 Sile u najopterećenijim štapovima</h2>", "</table>");
  const Lines expected = {
      "<h2>4.1 Sile u najopterećenijim štapovima</h2>",
      "<table>",
      "<tr><th>Štap (čvorovi)</th><th>Vrsta</th><th>Grupa</th><th>F [kN]</th><th>w [mm]</th><th>&#963; "
      "[MPa]</th><th>&#963;,Rd [MPa]</th><th>&#951;</th></tr>",
      "<tr><td>2-3</td><td>horizontalni</td><td>glavna donja "
      "zatega</td><td>12,3</td><td>-</td><td>-</td><td>-</td><td>-</td></tr>",
      "<tr><td>1-2</td><td>vertikalni</td><td>tlačni "
      "štap</td><td>-7,0</td><td>200</td><td>3,50</td><td>10,56</td><td>0,331</td></tr>",
  };
  EXPECT_EQ(block, expected);
}

TEST(ReportKindName, Names) {
  EXPECT_EQ(KindName(TMemberKind::Horizontal), "horizontalni");
  EXPECT_EQ(KindName(TMemberKind::Vertical), "vertikalni");
  EXPECT_EQ(KindName(TMemberKind::Diagonal), "kosi");
  EXPECT_EQ(KindName(static_cast<TMemberKind>(7)), "kosi");
}

TEST_F(ReportChapters, UtilisationLimitsOfStrutsTiesAndNodes) {
  const double justAbove = 1.0000005;  // prints as 1,000
  AddMember(-100);
  model_.Members[0].Utilisation = justAbove;
  model_.MaxStrutMember = 0;
  model_.BearingUtilLeft = justAbove;
  model_.BearingUtilRight = 1.0;
  model_.TopNodeUtil = 1.0;
  design_.MainTie.Util = justAbove;
  model_.EquilibriumError = 0.01 * model_.TotalLoadEd + 0.5;
  const Lines lines = Text();
  const Lines ch5 = Between(lines, "5. PROVJERA TLAČNIH ŠTAPOVA", "6. PROVJERA ČVOROVA");
  EXPECT_TRUE(Has(ch5, "   [OK] eta = 1,000 <= 1,0"));
  const Lines ch6 = Between(lines, "6. PROVJERA ČVOROVA", "7. ZATEGE I ODABIR ARMATURE");
  const Lines nodeChecks = {"   [!!] eta = 1,000", "   [OK] eta = 1,000", "   [OK] eta = 1,000"};
  Lines checks;
  std::copy_if(ch6.begin(), ch6.end(), std::back_inserter(checks),
               [](const std::string& l) { return l.rfind("   [", 0) == 0; });
  EXPECT_EQ(checks, nodeChecks);
  EXPECT_TRUE(Has(lines, "   [OK] eta = A,s,req / A,s,prov = 1,000 <= 1,0"));
  EXPECT_TRUE(Has(lines, "   [!!] Ravnoteža zadovoljena (greška 1,5000 kN)"));
}

TEST_F(ReportChapters, TieSectionsWithAndWithoutOpening) {
  const auto headings = [&] {
    const Lines ch7 = Between(Text(), "7. ZATEGE I ODABIR ARMATURE",
                              "8. SIDRENJE GLAVNE ZATEGE (EN 1992-1-1, 8.4 I 9.7(3))");
    Lines h;
    std::copy_if(ch7.begin(), ch7.end(), std::back_inserter(h),
                 [](const std::string& l) { return l.rfind("  7.", 0) == 0; });
    return h;
  };
  EXPECT_EQ(headings(), (Lines{"  7.1 Glavna donja zatega", "  7.2 Zatega ispod otvora",
                               "  7.3 Zatega iznad otvora", "  7.4 Vertikale uz otvor", "  7.5 Gornji rub",
                               "  7.6 Hrptena armatura - mreža (EN 1992-1-1, 9.7)"}));
  model_.Input.HasOpening = false;
  EXPECT_EQ(headings(), (Lines{"  7.1 Glavna donja zatega", "  7.2 Gornji rub",
                               "  7.3 Hrptena armatura - mreža (EN 1992-1-1, 9.7)"}));
}

TEST_F(ReportChapters, TieGroupBlock) {
  Lines lines;
  TTextWriter w(lines);
  WriteTieGroup(w, design_.MainTie, model_.Material, "7.1");
  const Lines expected = {
      "",
      "  7.1 Glavna donja zatega",
      "      F,Ed = 1234,6 kN  (najveća sila u grupi \"Glavna donja zatega\")",
      "      A,s,req = F,Ed / f,yd = 1234,6*10^3 / 434,8 = 2839 mm^2",
      "      Odabrano: 6fi25  ->  A,s,prov = 2945 mm^2",
      "   [OK] eta = A,s,req / A,s,prov = 0,964 <= 1,0",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(
      Has(Text(),
          "      Raspored: 3 sloja po 2 šipke (obostrano), razmak slojeva 0 mm, težište na y = 0 mm (os u "
          "modelu 0 mm)"));
}

TEST_F(ReportChapters, MeshCheckAcceptsHalfAMillimetreShort) {
  struct Case {
    double asH;
    bool ok;
  };
  design_.MeshReqH = 200;
  design_.MeshAsV = 150;
  for (const Case& c : {Case{199.5, true}, Case{199.4, false}}) {
    design_.MeshAsH = c.asH;
    const Lines lines = Text();
    const auto check = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Odabrano obostrano") != std::string::npos;
    });
    ASSERT_NE(check, lines.end());
    EXPECT_EQ(check->substr(0, 8), c.ok ? "   [OK] " : "   [!!] ") << c.asH;
  }
}

TEST_F(ReportChapters, AnchorageStraightOrHooked) {
  design_.AnchLbd = 450;
  design_.AnchAvail = 370;
  design_.HookLeg = 300;
  struct Case {
    bool hooked, anchOk;
    Lines expected;
  };
  const Case cases[] = {
      {false, false, {"   [OK] Ravno sidrenje: l,bd = 450 mm <= 370 mm"}},
      {true,
       false,
       {"      ravno sidrenje nije dovoljno -> povijeni krajevi (a1 = 0,7):  l,bd = 450 mm",
        "   [!!] Krajevi šipki povijeni prema gore, duljina kraka 300 mm"}},
      {true,
       true,
       {"      ravno sidrenje nije dovoljno -> povijeni krajevi (a1 = 0,7):  l,bd = 450 mm",
        "   [OK] Krajevi šipki povijeni prema gore, duljina kraka 300 mm"}},
  };
  for (const Case& c : cases) {
    design_.Hooked = c.hooked;
    design_.AnchOK = c.anchOk;
    const Lines lines = Text();
    const Lines from =
        Between(lines, "      raspoloživo iza unutarnjeg ruba ležaja:  a - c = 400 - 30 = 370 mm", "");
    ASSERT_GE(from.size(), c.expected.size() + 1);
    EXPECT_EQ(Lines(from.begin() + 1, from.begin() + 1 + c.expected.size()), c.expected);
  }
}

TEST_F(ReportChapters, ConclusionWithAndWithoutWarnings) {
  model_.BearingUtilLeft = 0.5;
  model_.BearingUtilRight = 0.6;
  model_.MaxStrutUtil = 0.7;
  model_.TopNodeUtil = 0.87;
  design_.MainTie.Util = 0.99;  // tie utilisations do not enter
  struct Case {
    Lines warnings;
    Lines tail;
  };
  const Case cases[] = {
      {{}, {"   [OK] Sve provjere GSN su zadovoljene. Najveća iskorištenost betona eta = 0,870."}},
      {{"Prvo", "", "Drugo"}, {"   [!!] Prvo", "   [!!] ", "   [!!] Drugo"}},
  };
  for (const Case& c : cases) {
    design_.Warnings = c.warnings;
    const Lines lines = Text();
    // The text report has no reinforcement picture, so it ends with chapter 10.
    const Lines ch10 = Between(lines, "10. ZAKLJUČAK", "");
    EXPECT_EQ(Lines(ch10.begin() + 2, ch10.end()), c.tail) << testing::PrintToString(c.warnings);
  }
}

TEST_F(ReportChapters, PicturesOnlyWhereTheirPathIsGiven) {
  const Lines without = Html();
  EXPECT_EQ(std::count_if(without.begin(), without.end(),
                          [](const std::string& l) { return l.find("<img") != std::string::npos; }),
            0);
  EXPECT_EQ(without.back(),
            "<p class=\"ok\">&#10004; Sve provjere GSN su zadovoljene. Najveća iskorištenost betona &#951; "
            "= 0,000.</p>");

  const Lines with = Html({"/t/kv_logo.bmp", "/t/kv_geometrija.bmp", "/t/kv_stm.bmp", "/t/kv_armatura.bmp"});
  const auto img = [](const char* name, const char* width) {
    return std::string("<p style=\"text-align:center\"><img src=\"") + name + "\" style=\"width:" + width +
           "cm\"></p>";
  };
  const auto at = [&](const std::string& line) {
    return std::find(with.begin(), with.end(), line) - with.begin();
  };
  EXPECT_EQ(at(img("kv_logo.bmp", "7.0")), 11);  // first after the page head, before the title
  EXPECT_EQ(with[at(img("kv_geometrija.bmp", "16.0")) + 1], "<h2>2.2 Materijal</h2>");
  EXPECT_EQ(with[at(img("kv_stm.bmp", "16.5")) + 1],
            "<p>Crveno - zatege (vlak), plavo - tlačni štapovi; debljina linije razmjerna je sili.</p>");
  const Lines tail(with.end() - 2, with.end());
  EXPECT_EQ(tail, (Lines{"<h1>11. Nacrt armature</h1>", img("kv_armatura.bmp", "25.0")}));
}

}  // namespace
}  // namespace kv
