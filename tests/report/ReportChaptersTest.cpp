#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ReportBeams.h"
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
    model_.Loads.TotalLoadEd = 100;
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
    ListChecks();
    Lines lines;
    TTextWriter w(lines);
    WriteCalculationReport(w, design_, {});
    return lines;
  }
  Lines Html(const TReportImages& images = {}) {
    ListChecks();
    THtmlWriter w;
    WriteCalculationReport(w, design_, images);
    return w.Lines;
  }
  // The check records of the values the test set by hand, as the analysis and the
  // design make them.
  void ListChecks() {
    model_.ListChecks();
    design_.EnvelopeChecks();
  }

  // The transfer beam's two column loads with their checks and splitting design as the
  // analysis and the reinforcement design give them. By hand, C30/37: f,cd = 20 MPa,
  // nu' = 0,88; f,yd = 434,78 MPa; H = 3000, b = 250, the opening at x 4300 to 5300.
  // Load 1: x 2000, plate 400 x 250 (t = b), G 450, Q 200 kN: F,Ed = 1,35*450 + 1,5*200 = 907,5 kN.
  //   Node CCT: sigma = 907,5e3 / (400*250) = 9,075 <= 0,85*0,88*20 = 14,96 MPa, eta = 0,607.
  //   t = b: A,c1 = A,c0 = 100000 mm2, F,Rdu = 100000*20 / 1e3 = 2000 kN, eta = 0,454.
  //   e = min(2000, (5900 - 2000) / 2) = 1950, b = 3900 > H/2 = 1500, h = 1500:
  //   T = 0,25*(1 - 0,7*400/1500)*907,5 = 184,5 kN, A,s = 184525 / 434,78 = 424 mm2 within
  //   0 to 3000 mm, where the mesh gives 1508 mm2: no new bars.
  // Load 2: x 5900, plate 300 x 200, G 300, Q 150 kN: F,Ed = 405 + 225 = 630 kN.
  //   Node CTT, 2 ties: sigma = 630e3 / (300*200) = 10,5 <= 0,75*0,88*20 = 13,2 MPa, eta = 0,795.
  //   t1 = b = 250, c1 = 250*300/200 = 375 <= 3c, h = max(375 - 300, 250 - 200) = 75 mm:
  //   A,c1 = 93750 mm2, F,Rdu = 60000*20*1,25 / 1e3 = 1500 <= 3*20*60000 / 1e3 = 3600 kN, eta = 0,42.
  //   e = min(7000 - 5900, 1950) = 1100, b = 2200 > 1500: T = 0,25*(1 - 0,7*300/1500)*630 =
  //   135,45 kN, A,s = 312 mm2; the mesh gives 201 mm2, new bars 2@12 (226 mm2) as position 15.
  void AddColumnLoads() {
    model_.Input.ColumnLoads.assign(std::begin(test::kTransferColumns), std::end(test::kTransferColumns));
    const TKVMaterial& mat = model_.Material;
    // The checks of a plate c x t under F,Ed by the formulas above, the wall below it
    // 3000 mm deep and the spread wider than half of that.
    const auto check = [&](double fEd, int node, TNodeType type, int ties, double limit, double c, double t,
                           double c1, double t1, double h, double splitWidth) {
      TColumnCheck k;
      k.FEd = fEd;
      k.Node = node;
      k.NodeStress = fEd * 1000 / (c * t);
      k.NodeType = type;
      k.NodeTies = ties;
      k.NodeStressLimit = limit;
      k.NodeUtil = k.NodeStress / limit;
      k.Ac0 = c * t;
      k.Ac1 = c1 * t1;
      k.C1 = c1;
      k.T1 = t1;
      k.SpreadDepth = h;
      k.FRdu = k.Ac0 * mat.fcd * std::sqrt(k.Ac1 / k.Ac0) / 1000;
      k.AreaUtil = fEd / k.FRdu;
      k.SplitWidth = splitWidth;
      k.SplitHeight = 3000;
      k.FullDiscontinuity = true;
      k.SplitForce = 0.25 * (1 - 0.7 * c / 1500) * fEd;
      k.SplitDepth = 3000;
      k.SplitAsReq = k.SplitForce * 1000 / mat.fyd;
      return k;
    };
    const TColumnCheck first =
        check(907.5, 112, TNodeType::CCT, 1, mat.SigRdCCT, 400, 250, 400, 250, 0, 3900);
    const TColumnCheck second =
        check(630, 118, TNodeType::CTT, 2, mat.SigRdCTT, 300, 200, 375, 250, 75, 2200);
    model_.Result.ColumnChecks = {first, second};
    model_.Loads.ColumnLoadsEd = 907.5 + 630;
    model_.Loads.TotalLoadEd += model_.Loads.ColumnLoadsEd;

    TPosition bars;
    bars.Number = 15;
    design_.Positions.push_back(bars);
    const double twelve = 2 * BarArea(12);
    design_.Splitting = {{first.SplitAsReq, 1508, 0, 0, 0, 1508, -1},
                         {second.SplitAsReq, 201, second.SplitAsReq - 201, 2, 12, 201 + twelve, 0}};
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
    model_.Result.Method = c.method;
    model_.Result.StrutLimitMet = c.strutLimitMet;
    model_.Result.LPRejectedError = c.rejected;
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
  model_.Result.Method = TMethod::StiffnessConverged;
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
    model_.Result.Method = c.method;
    model_.Result.StiffnessSolves = c.solves;
    model_.Result.LastForceChange = c.change;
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
  model_.Result.LPIterations = 123;
  model_.Result.EquilibriumError = 0.00123;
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

// One limit for every check: a utilisation that prints as 1,000 passes the struts, the
// nodes and the ties alike when it is rounding noise, and fails them alike beyond it.
TEST_F(ReportChapters, OneUtilisationLimitForEveryCheck) {
  AddMember(-100);
  model_.Result.MaxStrutMember = 0;
  for (const double util : {1.0000005, 1.000002}) {
    const bool passes = util <= kUtilisationLimit;
    const std::string mark = passes ? "   [OK]" : "   [!!]", relation = passes ? " <= " : " > ";
    model_.Members[0].Utilisation = util;
    model_.Result.MaxStrutUtil = util;
    model_.Result.BearingUtilLeft = util;
    model_.Result.BearingUtilRight = util;
    model_.Result.TopNodeUtil = util;
    design_.MainTie.Util = util;
    const Lines lines = Text();
    const Lines ch5 = Between(lines, "5. PROVJERA TLAČNIH ŠTAPOVA", "6. PROVJERA ČVOROVA");
    EXPECT_TRUE(Has(ch5, mark + " eta = 1,000" + relation + "1,0")) << util;
    const Lines ch6 = Between(lines, "6. PROVJERA ČVOROVA", "7. ZATEGE I ODABIR ARMATURE");
    Lines checks;
    std::copy_if(ch6.begin(), ch6.end(), std::back_inserter(checks),
                 [](const std::string& l) { return l.rfind("   [", 0) == 0; });
    EXPECT_EQ(checks, Lines(3, mark + " eta = 1,000")) << util;
    // The node checks' stress lines say which side of the limit they stand on.
    const auto relations = std::count_if(ch6.begin(), ch6.end(), [&](const std::string& l) {
      return l.find(" MPa " + relation + " ") != std::string::npos;
    });
    EXPECT_EQ(relations, 3) << util;
    EXPECT_TRUE(Has(lines, mark + " eta = A,s,req / A,s,prov = 1,000" + relation + "1,0")) << util;
  }
  model_.Result.EquilibriumError = 0.01 * model_.Loads.TotalLoadEd + 0.5;
  EXPECT_TRUE(Has(Text(), "   [!!] Ravnoteža zadovoljena (greška 1,5000 kN)"));
}

// Bars that do not fit the concrete fail their tie's check, whatever their area.
TEST_F(ReportChapters, ATieWhoseBarsDoNotFitFails) {
  design_.MainTie.Fits = false;
  EXPECT_TRUE(Has(
      Text(), "   [!!] eta = A,s,req / A,s,prov = 0,964 <= 1,0; šipke ne stanu u beton sa zaštitnim slojem"));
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

  // Bars above the model's tie axis: the force of their own lever arm before the area.
  TTieDesign raised = design_.MainTie;
  raised.LeverArm = 2610;
  raised.LeverArmAsBuilt = 2596;
  raised.ForceAsBuilt = 1241.3;
  lines.clear();
  WriteTieGroup(w, raised, model_.Material, "7.1");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3],
            "      težište šipki iznad osi zatege u modelu:  F,Ed,z = F,Ed*z / z' = 1234,6*2610 / 2596 = "
            "1241,3 kN");
  EXPECT_EQ(lines[4], "      A,s,req = F,Ed,z / f,yd = 1241,3*10^3 / 434,8 = 2839 mm^2");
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
  model_.Result.BearingUtilLeft = 0.5;
  model_.Result.BearingUtilRight = 0.6;
  model_.Result.MaxStrutUtil = 0.7;
  model_.Result.TopNodeUtil = 0.87;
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

// The rows of the check lines ("   [OK] ..." or "   [!!] ...") among the lines.
Lines Checks(const Lines& lines) {
  Lines checks;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(checks),
               [](const std::string& l) { return l.rfind("   [", 0) == 0; });
  return checks;
}

TEST_F(ReportChapters, ColumnLoadTableAndLoadLines) {
  AddColumnLoads();
  const Lines lines = Text();
  const Lines table = Between(lines, "  2.3 Koncentrirane sile na gornjem rubu", "");
  const Lines expectedTable = {
      "  2.3 Koncentrirane sile na gornjem rubu",
      "  Stupovi se oslanjaju na gornji rub preko ležajnih ploča: x je položaj središta ploče od lijevog "
      "kraja nosača, c duljina ploče uzduž nosača, t dubina ploče po debljini zida (ploča je centrirana na "
      "debljini zida).",
      "   Sila  x [mm]  c [mm]  t [mm]  G,k [kN]  Q,k [kN]  F,Ed [kN]",
      "   " + std::string(59, '-'),
      "   1     2000    400     250     450,0     200,0     907,5",
      "   2     5900    300     200     300,0     150,0     630,0",
  };
  EXPECT_EQ(table, expectedTable);
  // The loads' lines come after the self-weight, and the total includes them.
  const Lines loads = Between(lines, "      sila 1 (x = 2000 mm):  F,Ed = 1,35*450,0 + 1,50*200,0 = 907,5 kN",
                              "   [OK] Ravnoteža zadovoljena (greška 0,0000 kN)");
  const Lines expectedLoads = {
      "      sila 1 (x = 2000 mm):  F,Ed = 1,35*450,0 + 1,50*200,0 = 907,5 kN",
      "      sila 2 (x = 5900 mm):  F,Ed = 1,35*300,0 + 1,50*150,0 = 630,0 kN",
      "      koncentrirane sile:  Suma F,Ed = 1537,5 kN",
      "      ukupno:  Suma F,Ed = 1637,5 kN",
      "      reakcije:  R,A = 0,0 kN;  R,B = 0,0 kN;  R,A + R,B = 0,0 kN",
  };
  EXPECT_EQ(loads, expectedLoads);
  const auto selfWeight = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("      vlastita težina:", 0) == 0;
  });
  ASSERT_NE(selfWeight, lines.end());
  EXPECT_EQ(*(selfWeight + 1), expectedLoads[0]);

  // The HTML page holds the same table with its seven columns.
  const Lines html = Between(Html(), "<h2>2.3 Koncentrirane sile na gornjem rubu</h2>", "</table>");
  EXPECT_TRUE(Has(html,
                  "<tr><th>Sila</th><th>x [mm]</th><th>c [mm]</th><th>t [mm]</th><th>G,k [kN]</th><th>Q,k "
                  "[kN]</th><th>F,Ed [kN]</th></tr>"));
  EXPECT_TRUE(Has(
      html,
      "<tr><td>2</td><td>5900</td><td>300</td><td>200</td><td>300,0</td><td>150,0</td><td>630,0</td></tr>"));
}

TEST_F(ReportChapters, NodeAndPartiallyLoadedAreaOfEachLoad) {
  AddColumnLoads();
  const Lines lines = Text();
  const Lines nodes = Between(lines, "  6.3 Čvorovi ispod ploča koncentriranih sila", "");
  const Lines expectedNodes = {
      "  6.3 Čvorovi ispod ploča koncentriranih sila",
      "  Naprezanje ispod ploče: s,Ed = F,Ed / (c*t) <= s,Rd,max = k*v'*f,cd (EN 1992-1-1, 6.5.4). Vrsta "
      "čvora slijedi iz riješenog modela prema broju zatega koje se u njemu sastaju (zatega je štap s "
      "vlačnom silom većom od 5 % sile F,Ed): CCC bez zatega (k1 = 1,0; izraz 6.60), CCT s jednom zategom "
      "(k2 = 0,85; izraz 6.61), CTT s više zatega (k3 = 0,75; izraz 6.62).",
      "      sila 1 (x = 2000 mm):  čvor 113, CCT (jedna zatega), izraz 6.61:  s,Rd,max = k2*v'*f,cd = "
      "0,85*0,880*20,00 = 14,96 MPa",
      "      s,Ed = F,Ed / (c*t) = 907,5*10^3 / (400*250) = 9,08 MPa  <=  14,96 MPa",
      "   [OK] eta = 0,607",
      "      sila 2 (x = 5900 mm):  čvor 119, CTT (2 zatege), izraz 6.62:  s,Rd,max = k3*v'*f,cd = "
      "0,75*0,880*20,00 = 13,20 MPa",
      "      s,Ed = F,Ed / (c*t) = 630,0*10^3 / (300*200) = 10,50 MPa  <=  13,20 MPa",
      "   [OK] eta = 0,795",
  };
  EXPECT_EQ(nodes, expectedNodes);
  const Lines areas =
      Between(lines, "  6.4 Djelomično opterećene površine ispod ploča (EN 1992-1-1, 6.7)", "");
  const Lines expectedAreas = {
      "  6.4 Djelomično opterećene površine ispod ploča (EN 1992-1-1, 6.7)",
      "  Nosivost djelomično opterećene površine (izraz 6.63): F,Rdu = A,c0*f,cd*(A,c1/A,c0)^0,5 <= "
      "3,0*f,cd*A,c0, gdje je A,c0 = c*t površina ploče, a A,c1 = c1*t1 najveća površina istog oblika (c1/t1 "
      "= c/t) na dubini h ispod ploče, sa središtem na "
      "pravcu sile: t1 <= b, c1 <= 3c, h >= c1 - c i h >= t1 - t; rasprostiranje ostaje unutar nosača, iznad "
      "donjeg ruba i otvora i ne preklapa se sa susjednom silom. Kad je t = b, A,c1 = A,c0 i F,Rdu = "
      "A,c0*f,cd.",
      "      sila 1 (x = 2000 mm):  A,c0 = c*t = 400*250 = 100000 mm^2;  A,c1 = c1*t1 = 400*250 = 100000 "
      "mm^2  (h = 0 mm)",
      "      F,Rdu = A,c0*f,cd*(A,c1/A,c0)^0,5 = 100000*20,00*(100000/100000)^0,5 / 10^3 = 2000,0 kN  <=  "
      "3,0*f,cd*A,c0 = 6000,0 kN",
      "   [OK] eta = F,Ed / F,Rdu = 907,5 / 2000,0 = 0,454",
      "      sila 2 (x = 5900 mm):  A,c0 = c*t = 300*200 = 60000 mm^2;  A,c1 = c1*t1 = 375*250 = 93750 mm^2  "
      "(h = 75 mm)",
      "      F,Rdu = A,c0*f,cd*(A,c1/A,c0)^0,5 = 60000*20,00*(93750/60000)^0,5 / 10^3 = 1500,0 kN  <=  "
      "3,0*f,cd*A,c0 = 3600,0 kN",
      "   [OK] eta = F,Ed / F,Rdu = 630,0 / 1500,0 = 0,420",
  };
  EXPECT_EQ(areas, expectedAreas);
  // The bearing and top-edge checks keep their numbers and come first.
  const Lines ch6 = Between(lines, "6. PROVJERA ČVOROVA", "7. ZATEGE I ODABIR ARMATURE");
  Lines headings;
  std::copy_if(ch6.begin(), ch6.end(), std::back_inserter(headings),
               [](const std::string& l) { return l.rfind("  6.", 0) == 0; });
  EXPECT_EQ(headings,
            (Lines{"  6.1 Ležajni čvorovi (CCT)", "  6.2 Čvorovi pod opterećenjem na gornjem rubu (CCC)",
                   expectedNodes[0], expectedAreas[0]}));
}

// The strength of the node under a plate by its type, and the limits of both checks:
// exactly 1,0 passes, beyond the rounding noise fails although it prints as 1,000.
TEST_F(ReportChapters, NodeTypesAndCheckLimitsUnderAPlate) {
  AddColumnLoads();
  struct Case {
    TNodeType type;
    int ties;
    double util;
    const char* head;  // the first node line of load 1 after the load's name
    const char* check;
  };
  const double justAbove = 1.000002;
  const Case cases[] = {
      {TNodeType::CCC, 0, 1.0,
       "čvor 113, CCC (bez zatega), izraz 6.60:  s,Rd,max = k1*v'*f,cd = 1,0*0,880*20,00",
       "   [OK] eta = 1,000"},
      {TNodeType::CCT, 1, justAbove,
       "čvor 113, CCT (jedna zatega), izraz 6.61:  s,Rd,max = k2*v'*f,cd = 0,85*0,880*20,00",
       "   [!!] eta = 1,000"},
      {TNodeType::CTT, 3, 0.5,
       "čvor 113, CTT (3 zatege), izraz 6.62:  s,Rd,max = k3*v'*f,cd = 0,75*0,880*20,00",
       "   [OK] eta = 0,500"},
      {TNodeType::CTT, 5, 0.5,
       "čvor 113, CTT (5 zatega), izraz 6.62:  s,Rd,max = k3*v'*f,cd = 0,75*0,880*20,00",
       "   [OK] eta = 0,500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    TColumnCheck& check = model_.Result.ColumnChecks[0];
    check.NodeType = c.type;
    check.NodeTies = c.ties;
    check.NodeUtil = c.util;
    check.AreaUtil = c.util;
    const Lines block = Between(Text(), "  6.3 Čvorovi ispod ploča koncentriranih sila", "");
    ASSERT_GE(block.size(), 5u);
    const std::string head = std::string("      sila 1 (x = 2000 mm):  ") + c.head;
    EXPECT_EQ(block[2].substr(0, head.size()), head);
    EXPECT_EQ(block[4], c.check);
    const Lines areaChecks =
        Checks(Between(Text(), "  6.4 Djelomično opterećene površine ispod ploča (EN 1992-1-1, 6.7)", ""));
    ASSERT_EQ(areaChecks.size(), 2u);
    EXPECT_EQ(areaChecks[0].substr(0, 8), std::string(c.check).substr(0, 8));
  }
  // Without the node's number the line names the type alone.
  model_.Result.ColumnChecks[0].Node = -1;
  const std::string alone = "      sila 1 (x = 2000 mm):  čvor CTT (5 zatega), izraz 6.62:";
  EXPECT_EQ(Between(Text(), "  6.3 Čvorovi ispod ploča koncentriranih sila", "")[2].substr(0, alone.size()),
            alone);
}

// The splitting force by the discontinuity, and what carries it: the mesh alone, new
// bars beside it, nothing when there is no force; the force alone while the design
// holds no splitting record.
TEST_F(ReportChapters, SplittingForceAndItsReinforcement) {
  AddColumnLoads();
  // The lines of one load from its first line to the end of the chapter.
  const auto block = [&](const char* load) {
    const Lines lines = Text();
    const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(std::string("      ") + load + ":  a = c", 0) == 0;
    });
    return Lines(first, std::find(first, lines.end(), ""));
  };
  const Lines load1 = block("sila 1 (x = 2000 mm)");
  const Lines expected1 = {
      "      sila 1 (x = 2000 mm):  a = c = 400 mm;  b = 2e = 3900 mm;  H = 3000 mm;  F,Ed = 907,5 kN",
      "      b = 3900 mm > H/2 = 1500 mm:  potpuni diskontinuitet, h = H/2 = 1500 mm (izraz 6.59)",
      "      T = 1/4*(1 - 0,7*a/h)*F,Ed = 0,25*(1 - 0,7*400/1500)*907,5 = 184,5 kN",
      "      A,s,req = T / f,yd = 184,5*10^3 / 434,8 = 424 mm^2  (horizontalno, na dubini 0 - 3000 mm ispod "
      "ploče)",
      "      horizontalna mreža u toj dubini (obostrano):  A,s,mreža = 1508 mm^2",
      "   [OK] Mreža je dovoljna, dodatne šipke nisu potrebne:  A,s,req / A,s,mreža = 0,281 <= 1,0",
  };
  EXPECT_EQ(Lines(load1.begin(), load1.begin() + std::min(load1.size(), expected1.size())), expected1);
  const Lines expected2 = {
      "      sila 2 (x = 5900 mm):  a = c = 300 mm;  b = 2e = 2200 mm;  H = 3000 mm;  F,Ed = 630,0 kN",
      "      b = 2200 mm > H/2 = 1500 mm:  potpuni diskontinuitet, h = H/2 = 1500 mm (izraz 6.59)",
      "      T = 1/4*(1 - 0,7*a/h)*F,Ed = 0,25*(1 - 0,7*300/1500)*630,0 = 135,5 kN",
      "      A,s,req = T / f,yd = 135,5*10^3 / 434,8 = 312 mm^2  (horizontalno, na dubini 0 - 3000 mm ispod "
      "ploče)",
      "      horizontalna mreža u toj dubini (obostrano):  A,s,mreža = 201 mm^2",
      "      za nove šipke:  A,s,req - A,s,mreža = 111 mm^2",
      "      Odabrano: 2fi12, poz. 15  ->  A,s,prov = 201 + 226 = 427 mm^2",
      "   [OK] eta = A,s,req / A,s,prov = 0,729 <= 1,0",
  };
  EXPECT_EQ(block("sila 2 (x = 5900 mm)"), expected2);

  // A narrow spread over a deep wall: partial discontinuity over the depth b, the mesh
  // enough or, when short of the force and without new bars, failing.
  TColumnCheck& check = model_.Result.ColumnChecks[1];
  check.FullDiscontinuity = false;
  check.SplitWidth = 1200;
  check.SplitForce = 0.25 * (1200 - 300) / 1200 * 630;
  check.SplitDepth = 1200;
  check.SplitAsReq = check.SplitForce * 1000 / model_.Material.fyd;
  design_.Splitting[1] = {check.SplitAsReq, 301, 0, 0, 0, 301, -1};
  const Lines partial = {
      "      sila 2 (x = 5900 mm):  a = c = 300 mm;  b = 2e = 1200 mm;  H = 3000 mm;  F,Ed = 630,0 kN",
      "      b = 1200 mm <= H/2 = 1500 mm:  djelomični diskontinuitet (izraz 6.58)",
      "      T = 1/4*(b - a)/b*F,Ed = 0,25*(1200 - 300)/1200*630,0 = 118,1 kN",
      "      A,s,req = T / f,yd = 118,1*10^3 / 434,8 = 272 mm^2  (horizontalno, na dubini 0 - 1200 mm ispod "
      "ploče)",
      "      horizontalna mreža u toj dubini (obostrano):  A,s,mreža = 301 mm^2",
      "   [OK] Mreža je dovoljna, dodatne šipke nisu potrebne:  A,s,req / A,s,mreža = 0,903 <= 1,0",
  };
  EXPECT_EQ(block("sila 2 (x = 5900 mm)"), partial);
  design_.Splitting[1].AsMesh = design_.Splitting[1].AsProv = 250;
  EXPECT_EQ(block("sila 2 (x = 5900 mm)").back(),
            "   [!!] Mreža je dovoljna, dodatne šipke nisu potrebne:  A,s,req / A,s,mreža = 1,087 > 1,0");

  // A spread narrower than the plate leaves no tension and needs no bars.
  check.SplitWidth = 250;
  check.SplitForce = check.SplitAsReq = 0;
  design_.Splitting[1] = {};
  const Lines none = {
      "      sila 2 (x = 5900 mm):  a = c = 300 mm;  b = 2e = 250 mm;  H = 3000 mm;  F,Ed = 630,0 kN",
      "      b = 250 mm <= H/2 = 1500 mm:  djelomični diskontinuitet (izraz 6.58)",
      "      T = 1/4*(b - a)/b*F,Ed = 0,25*(250 - 300)/250*630,0 <= 0  ->  T = 0 kN",
      "      A,s,req = T / f,yd = 0,0*10^3 / 434,8 = 0 mm^2  (horizontalno, na dubini 0 - 1200 mm ispod "
      "ploče)",
      "   [OK] Armatura za cijepanje nije potrebna.",
  };
  EXPECT_EQ(block("sila 2 (x = 5900 mm)"), none);

  // Without the design's splitting records only the force and its steel are written.
  design_.Splitting.clear();
  EXPECT_EQ(block("sila 2 (x = 5900 mm)"), Lines(none.begin(), none.begin() + 4));
}

// The splitting section follows the mesh, so the numbers of the tie sections stay.
TEST_F(ReportChapters, SplittingSectionFollowsTheMesh) {
  AddColumnLoads();
  const auto last = [&] {
    const Lines ch7 = Between(Text(), "7. ZATEGE I ODABIR ARMATURE",
                              "8. SIDRENJE GLAVNE ZATEGE (EN 1992-1-1, 8.4 I 9.7(3))");
    Lines h;
    std::copy_if(ch7.begin(), ch7.end(), std::back_inserter(h),
                 [](const std::string& l) { return l.rfind("  7.", 0) == 0; });
    return Lines(h.end() - 2, h.end());
  };
  const std::string splitting = " Armatura za cijepanje ispod ploča (EN 1992-1-1, 6.5.3(3) i 6.7(4))";
  EXPECT_EQ(last(), (Lines{"  7.6 Hrptena armatura - mreža (EN 1992-1-1, 9.7)", "  7.7" + splitting}));
  model_.Input.HasOpening = false;
  EXPECT_EQ(last(), (Lines{"  7.3 Hrptena armatura - mreža (EN 1992-1-1, 9.7)", "  7.4" + splitting}));
}

// The largest concrete utilisation of the conclusion takes in the nodes under the plates
// and the partially loaded areas.
TEST_F(ReportChapters, ConclusionTakesInTheColumnChecks) {
  AddColumnLoads();
  model_.Result.MaxStrutUtil = 0.7;
  const auto conclusion = [&] { return Text().back(); };
  EXPECT_EQ(conclusion(),
            "   [OK] Sve provjere GSN su zadovoljene. Najveća iskorištenost betona eta = 0,795.");
  model_.Result.ColumnChecks[0].AreaUtil = 0.912;
  EXPECT_EQ(conclusion(),
            "   [OK] Sve provjere GSN su zadovoljene. Najveća iskorištenost betona eta = 0,912.");
}

}  // namespace
}  // namespace kv
