#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "BatchTestSupport.h"
#include "LocaleSupport.h"
#include "MaskedFiles.h"
#include "batch/KVBatch.h"
#include "report/KVReportCore.h"
#include "wordserver/DocxParts.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST_F(Batch, UnwritableFolderIsAClearError) {
  WriteProject("datoteka", "nije mapa");
  const TBatchRun R = RunBatch(Dir, "--out datoteka/izlaz");
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_NE(R.Err.find("datoteke nisu spremljene: Izlazna mapa se ne može stvoriti: datoteka/izlaz"),
            std::string::npos)
      << R.Err;
}

// A file that cannot be replaced is named with the reason; the project's other files are
// still written.
TEST_F(Batch, EveryFileNotWrittenIsNamed) {
  WriteProject("zid.kvs", "[Geometrija]\r\nL=6000\r\n");
  fs::create_directories(Dir / "out" / "zid.ifc");
  fs::create_directories(Dir / "out" / "zid_armatura.dxf");
  const TBatchRun R = RunBatch(Dir, "zid.kvs");
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_EQ(CountLines(R.Err), 1) << R.Err;
  EXPECT_NE(R.Err.find("zid_armatura.dxf je mapa."), std::string::npos) << R.Err;
  EXPECT_NE(R.Err.find("zid.ifc je mapa."), std::string::npos) << R.Err;
  EXPECT_TRUE(fs::exists(Dir / "out" / "zid_proracun.htm"));
}

// A picture file that cannot be replaced (read-only from an earlier run) or written at
// all is named, but the Word report holds this run's pictures as painted, never an
// earlier run's file, and leaves none out.
TEST_F(Batch, WordReportHoldsThisRunsPicturesWhateverTheirFilesHold) {
  fs::create_directories(Dir / "old");
  fs::create_directories(Dir / "new");
  WriteProject("old/beam.kvs", "[Geometrija]\r\nL=8000\r\n");
  WriteProject("new/beam.kvs", "[Geometrija]\r\nL=7000\r\n");
  ASSERT_EQ(RunBatch(Dir, "old/beam.kvs --out o").ExitCode, 0);
  ASSERT_EQ(RunBatch(Dir, "new/beam.kvs --out svjeze").ExitCode, 0);  // what the 7 m beam paints
  const fs::path out = Dir / "o";
  const std::string oldModel = Slurp(out / "beam_stm.png");
  fs::permissions(out / "beam_stm.png",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::remove(out / "beam_geometrija.png");
  fs::create_directories(out / "beam_geometrija.png");

  const TBatchRun R = RunBatch(Dir, "new/beam.kvs --out o");
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_NE(R.Err.find("beam_stm.png"), std::string::npos) << R.Err;
  EXPECT_NE(R.Err.find("beam_geometrija.png"), std::string::npos) << R.Err;
  EXPECT_EQ(R.Err.find("beam_proracun.docx"), std::string::npos) << R.Err;
  const std::map<std::string, std::string> parts = test::DocxParts(Slurp(out / "beam_proracun.docx"));
  ASSERT_EQ(parts.count("word/media/image4.png"), 1u);
  EXPECT_TRUE(parts.at("word/media/image2.png") == Slurp(Dir / "svjeze" / "beam_geometrija.png"));
  EXPECT_TRUE(parts.at("word/media/image3.png") == Slurp(Dir / "svjeze" / "beam_stm.png"));
  EXPECT_FALSE(parts.at("word/media/image3.png") == oldModel);
}

TEST_F(Batch, DefaultBeamWritesEveryFileAndItsJsonAgreesWithTheReport) {
  const TBatchRun R = RunBatch(Dir, "--json");
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_EQ(R.Err, "");
  EXPECT_EQ(CountLines(R.Out), 1);

  const fs::path out = Dir / "out";
  const std::string stem = (out / "Zidni_nosač_ZN-1").string();
  const std::string text = Slurp(stem + "_proracun.txt");
  const std::string html = Slurp(stem + "_proracun.htm");
  for (const char* picture : {"_logo.png", "_geometrija.png", "_stm.png", "_armatura.png"}) {
    EXPECT_EQ(Slurp(stem + picture).substr(1, 3), "PNG") << picture;
    // The page is in Windows-1250, so is the picture's name in it.
    EXPECT_NE(html.find("<img src=\"Zidni_nosa\xE8_ZN-1" + std::string(picture) + "\""), std::string::npos)
        << picture;
  }
  EXPECT_NE(Slurp(stem + "_armatura.dxf").find("AC1009"), std::string::npos);
  EXPECT_EQ(Slurp(stem + "_proracun.docx").substr(0, 2), "PK");
  EXPECT_EQ(Slurp(stem + ".ifc").rfind("ISO-10303-21;", 0), 0u);
  ASSERT_FALSE(text.empty());

  const nlohmann::json J = nlohmann::json::parse(Slurp(stem + ".json"));
  const nlohmann::json& model = J["Model"];
  const nlohmann::json& design = J["Design"];
  EXPECT_EQ(J["Input"]["Element"], "Zidni nosač ZN-1");
  EXPECT_EQ(J["Material"]["Name"], "C30/37");
  EXPECT_EQ(model["Nodes"].size(),
            model["RowCount"].get<std::size_t>() * model["ColCount"].get<std::size_t>());
  EXPECT_EQ(model["XLines"].size(), model["ColCount"].get<std::size_t>());
  EXPECT_FALSE(model["Members"].empty());
  EXPECT_EQ(design["Totals"].empty(), design["Positions"].empty());
  EXPECT_NE(R.Out.find(J["Status"].get<std::string>()), std::string::npos);

  // The report's figures, as the report writes them, from the values in the JSON.
  struct Figure {
    const char* Before;
    double Value;
    int Decimals;
    const char* After;
  };
  const Figure figures[] = {
      {"F,Ed = ", model["TotalLoadEd"], 1, " kN"},
      {"R,A = ", model["ReactionLeft"], 1, " kN"},
      {"R,B = ", model["ReactionRight"], 1, " kN"},
      {"= ", model["QTopEd"], 2, " kN/m"},
      {"", design["TotalMass"], 1, " kg"},
      {"", design["ConcreteVolume"], 3, " m"},
      {"", J["Material"]["fcd"], 2, ""},
  };
  for (const Figure& F : figures) {
    const std::string expected = F.Before + ReportNumber(F.Decimals, F.Value) + F.After;
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  const int bars = design["MainTie"]["Count"], diameter = design["MainTie"]["Diameter"].get<double>();
  EXPECT_NE(text.find(std::to_string(bars) + "fi" + std::to_string(diameter)), std::string::npos)
      << bars << " bars of " << diameter;
}

// A beam whose optimisation ends "optimal" far out of balance: the run is rejected, the
// stiffness iteration gives the forces, and the report and the JSON say so.
TEST_F(Batch, OptimumOutOfBalanceIsReplacedAndSaidSo) {
  WriteProject("w.kvs",
               "[Projekt]\nElement=W0169\n[Geometrija]\nL=15450.0\nH=1070.0\nb=200.0\na=701.0\n[Otvor]\n"
               "Postoji=0\n[Opterecenje]\ngk_gore=107.5\nqk_gore=142.9\ngk_dolje=12.0\nqk_dolje=17.6\n"
               "[Materijal]\nBeton=0\nc=60.0\n");
  const TBatchRun R = RunBatch(Dir, "w.kvs --json");
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  const nlohmann::json model = nlohmann::json::parse(Slurp(Dir / "out" / "w.json"))["Model"];
  EXPECT_EQ(model["Method"], 1);
  EXPECT_EQ(model["LPStatus"], 0);
  EXPECT_EQ(model["StrutLimitMet"], false);
  EXPECT_NEAR(model["LPRejectedError"].get<double>(), 228.2227, 5e-5);
  EXPECT_EQ(model["StiffnessSolves"], 8);
  EXPECT_LT(model["EquilibriumError"].get<double>(), 1e-3);
  const std::string text = Slurp(Dir / "out" / "w_proracun.txt");
  for (const char* line :
       {"   [!!] Optimizacija je završila s poljem sila izvan ravnoteže (greška 228,2 kN) - sile su određene "
        "metodom pomaka.",
        "   [OK] Ravnoteža zadovoljena (greška 0,0000 kN)"})
    EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line;
  EXPECT_EQ(text.find("statički dopustivo"), std::string::npos);
}

// A transfer beam from its project file: the loads reach the JSON, and the largest
// concrete utilisation of its status line counts the concrete under the plates.
TEST_F(Batch, ColumnLoadsFromTheProjectReachTheJson) {
  WriteProject("prijenosni.kvs",
               "[Sile]\r\nBroj=2\r\nx1=2000\r\nc1=300\r\nt1=200\r\nGk1=800\r\nQk1=300\r\n"
               "x2=6000\r\nc2=400\r\nGk2=450\r\nQk2=200\r\n");
  const TBatchRun R = RunBatch(Dir, "prijenosni.kvs --json");
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  const nlohmann::json J = nlohmann::json::parse(Slurp(Dir / "out" / "prijenosni.json"));
  const nlohmann::json& loads = J["Input"]["ColumnLoads"];
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1]["T"], 250.0);  // the wall's thickness
  const nlohmann::json& checks = J["Model"]["ColumnChecks"];
  ASSERT_EQ(checks.size(), 2u);
  // 1.35*800 + 1.5*300 = 1530 kN on 300 x 200 mm: 25.5 MPa, more than any node takes.
  EXPECT_EQ(checks[0]["FEd"], 1530.0);
  EXPECT_DOUBLE_EQ(checks[0]["NodeStress"].get<double>(), 25.5);
  EXPECT_GT(checks[0]["NodeUtil"].get<double>(), 1);
  EXPECT_NE(R.Out.find("Sila 1: prekoračena nosivost čvora ispod ploče"), std::string::npos) << R.Out;
  EXPECT_NEAR(J["Model"]["TotalLoadEd"].get<double>(), J["Model"]["ColumnLoadsEd"].get<double>() + 1589.8125,
              1e-9);
}

// The load arrangements from the command line override the project's switch; the
// project's own switch turns them on as well.
TEST_F(Batch, LoadCombinationsFromTheCommandLineOrTheProject) {
  WriteProject("zid.kvs", "[Geometrija]\r\nL=7000\r\n");
  WriteProject("raspored.kvs", "[Opterecenje]\r\nRaspored=1\r\n");
  for (const auto& [args, stem, on] :
       {std::tuple{"zid.kvs --json", "zid", false}, std::tuple{"zid.kvs --json --patterns", "zid", true},
        std::tuple{"raspored.kvs --json", "raspored", true}}) {
    SCOPED_TRACE(args);
    const TBatchRun R = RunBatch(Dir, args);
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
    const nlohmann::json J = nlohmann::json::parse(Slurp(Dir / "out" / (std::string(stem) + ".json")));
    EXPECT_EQ(J["Input"]["Patterns"], on);
    EXPECT_EQ(J.contains("Combinations"), on);
    if (on) {
      EXPECT_EQ(J["Combinations"].size(), 5u);
    }
  }
}

// The stiffness iteration run until it settles, chosen on the command line.
TEST_F(Batch, ConvergedStiffnessMethodFromTheCommandLine) {
  WriteProject("zid.kvs", "[Metoda]\r\nSTM=0\r\n");
  const TBatchRun R = RunBatch(Dir, "zid.kvs --json --method stiffness-converged");
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  const nlohmann::json model = nlohmann::json::parse(Slurp(Dir / "out" / "zid.json"))["Model"];
  EXPECT_EQ(model["Method"], 2);
  EXPECT_EQ(model["LPStatus"], -1);
  EXPECT_EQ(model["StiffnessSolves"], 45);
  EXPECT_LT(model["LastForceChange"].get<double>(), 0.001);
  const std::string text = Slurp(Dir / "out" / "zid_proracun.txt");
  EXPECT_NE(text.find("  Sile u štapovima određene su metodom pomaka do konvergencije:"), std::string::npos);
  EXPECT_NE(text.find("  Metoda pomaka: 45 koraka; najveća promjena sile štapa u zadnjem koraku 0,09 %"),
            std::string::npos);
}

TEST_F(Batch, SeveralProjectsWithOneLineEachInTheirOrder) {
  WriteProject("zid.kvs", "[Projekt]\r\nElement=Zid A 1\r\n[Metoda]\r\nSTM=1\r\n");
  WriteProject("los.kvs", "[Otvor]\r\nh=5000\r\n");
  fs::create_directories(Dir / "b");
  fs::copy_file(Dir / "zid.kvs", Dir / "b" / "zid.kvs");
  const TBatchRun R = RunBatch(Dir, "zid.kvs los.kvs b/zid.kvs --method lp");
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_EQ(CountLines(R.Out), 2) << R.Out;
  EXPECT_EQ(CountLines(R.Err), 1) << R.Err;
  EXPECT_EQ(R.Out.rfind("[1/3] zid.kvs -> out (9 datoteka): Proračun završen", 0), 0u) << R.Out;
  EXPECT_NE(R.Out.find("\n[3/3] b/zid.kvs -> out (9 datoteka): Proračun završen"), std::string::npos)
      << R.Out;
  EXPECT_NE(R.Err.find("[2/3] los.kvs: Proračun nije moguć: Iznad otvora mora ostati barem 30 cm betona."),
            std::string::npos)
      << R.Err;
  // Each project's files, pictures included, carry its own stem, so none replaces another's.
  EXPECT_TRUE(fs::exists(Dir / "out" / "zid_proracun.txt"));
  EXPECT_TRUE(fs::exists(Dir / "out" / "zid_2_stm.png"));
  EXPECT_NE(Slurp(Dir / "out" / "zid_2_proracun.htm").find("<img src=\"zid_2_stm.png\""), std::string::npos);
  EXPECT_FALSE(fs::exists(Dir / "out" / "los_proracun.txt"));
}

// A Word report's parts by name, the times in its properties masked; with Time, the
// time it was last saved.
std::map<std::string, std::string> MaskedDocx(const std::string& Docx, std::string* Time = nullptr) {
  std::map<std::string, std::string> parts = test::DocxParts(Docx);
  std::string& core = parts["docProps/core.xml"];
  for (const char* element : {"<dcterms:created ", "<dcterms:modified "}) {
    const std::size_t start = core.find('>', core.find(element)) + 1, end = core.find('<', start);
    if (Time && std::string_view(element) == "<dcterms:modified ") *Time = core.substr(start, end - start);
    core.replace(start, end - start, "#");
  }
  return parts;
}

// Projects side by side give, file for file and line for line, what they give one at a
// time.
TEST_F(Batch, SideBySideGivesTheSameFilesAsOneAtATime) {
  std::string args;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "p" + std::to_string(i) + ".kvs";
    WriteProject(name, "[Geometrija]\r\nL=" + std::to_string(4000 + 1000 * i) +
                           "\r\nH=" + std::to_string(2500 + 250 * (i % 5)) + "\r\n[Otvor]\r\nPostoji=" +
                           std::to_string(i % 3 == 0 ? 0 : 1) + "\r\nx=" + std::to_string(600 + 100 * i) +
                           "\r\n[Metoda]\r\nSTM=" + std::to_string(i % 4 == 3 ? 1 : 0) + "\r\n");
    args += "../" + name + " ";
  }
  fs::create_directories(Dir / "jedan");
  fs::create_directories(Dir / "vise");
  const TBatchRun one = RunBatch(Dir / "jedan", args + "--json --jobs 1");
  const TBatchRun many = RunBatch(Dir / "vise", args + "--json --jobs 6");
  ASSERT_EQ(one.ExitCode, 0) << one.Err;
  ASSERT_EQ(many.ExitCode, 0) << many.Err;
  EXPECT_EQ(CountLines(one.Out), 12);
  EXPECT_EQ(test::Masked(one.Out), test::Masked(many.Out));
  int compared = 0;
  std::set<std::string> times;  // when the run's Word reports were saved
  for (const auto& entry : fs::directory_iterator(Dir / "jedan" / "out")) {
    const fs::path twin = Dir / "vise" / "out" / entry.path().filename();
    ASSERT_TRUE(fs::exists(twin)) << twin;
    if (entry.path().extension() == ".docx") {
      std::string time;
      EXPECT_TRUE(MaskedDocx(Slurp(entry.path())) == MaskedDocx(Slurp(twin), &time))
          << entry.path().filename();
      times.insert(time);
    } else {
      EXPECT_TRUE(test::Masked(Slurp(entry.path())) == test::Masked(Slurp(twin))) << entry.path().filename();
    }
    ++compared;
  }
  EXPECT_EQ(compared, 12 * 10);
  // One time for the whole run, however its projects were spread.
  EXPECT_EQ(times.size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "vise" / "out"), {}), 12 * 10);
}

// On a desktop whose locale writes a decimal comma (Qt's application object hands it to
// the C library) every file and line comes out as under the C locale: the numbers of the
// project are read as written, and the files hold the numbers their formats want.
TEST_F(Batch, EveryFileIsTheSameUnderACommaLocale) {
  WriteProject("zarez.kvs",
               "[Geometrija]\r\nL=7250.5\r\nH=3100\r\n[Opterecenje]\r\ngk_gore=80.750\r\nqk_gore=20.25\r\n"
               "gamaG=1.350\r\ngamaQ=1.500\r\nRaspored=1\r\n[Sile]\r\nBroj=1\r\nx1=2000\r\nc1=300.5\r\n"
               "Gk1=450.5\r\nQk1=100.25\r\n");
  std::map<std::string, TBatchRun> runs;
  for (const char* locale : {"C", test::kCommaLocales[0], test::kCommaLocales[1]}) {
    fs::create_directories(Dir / locale);
    runs[locale] = RunBatch(Dir / locale, "../zarez.kvs --json", test::LocaleEnvironment(locale));
    ASSERT_EQ(runs[locale].ExitCode, 0) << locale << ": " << runs[locale].Err;
  }
  EXPECT_NE(runs["C"].Out.find("armatura "), std::string::npos);
  int compared = 0;
  for (const char* locale : test::kCommaLocales) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(test::Masked(runs[locale].Out), test::Masked(runs["C"].Out));
    EXPECT_EQ(runs[locale].Err, runs["C"].Err);
    for (const auto& entry : fs::directory_iterator(Dir / "C" / "out")) {
      const fs::path twin = Dir / locale / "out" / entry.path().filename();
      ASSERT_TRUE(fs::exists(twin)) << twin;
      if (entry.path().extension() == ".docx")
        EXPECT_TRUE(MaskedDocx(Slurp(entry.path())) == MaskedDocx(Slurp(twin))) << entry.path().filename();
      else
        EXPECT_TRUE(test::Masked(Slurp(entry.path())) == test::Masked(Slurp(twin)))
            << entry.path().filename();
      ++compared;
    }
  }
  EXPECT_GE(compared, 2 * 10);
  const std::string hr = test::kCommaLocales[0];
  // The project's decimals were read as written.
  const nlohmann::json input = nlohmann::json::parse(Slurp(Dir / hr / "out" / "zarez.json"))["Input"];
  EXPECT_EQ(input["GammaG"], 1.35);
  EXPECT_EQ(input["gkTop"], 80.75);
  EXPECT_EQ(input["L"], 7250.5);
}

}  // namespace
}  // namespace kv
