#include <gtest/gtest.h>

#include <unistd.h>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "BatchTestSupport.h"
#include "batch/KVBatch.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(BatchPlan, StemsComeFromFileNamesAndNeverCollide) {
  const std::vector<TBatchJob> jobs =
      PlanJobs({"a/beam7.kvs", "b/beam7.kvs", "c/Beam7.kvs", "x/.kvs", "y/a:b.kvs", "beam7_2.kvs"});
  std::vector<std::string> stems;
  for (const TBatchJob& j : jobs)
    stems.push_back(j.Stem);
  const std::vector<std::string> expected = {"beam7", "beam7_2", "Beam7_3", "_kvs", "a_b", "beam7_2_2"};
  EXPECT_EQ(stems, expected);
  EXPECT_EQ(jobs[1].Source, "b/beam7.kvs");

  const std::vector<TBatchJob> defaultBeam = PlanJobs({});
  ASSERT_EQ(defaultBeam.size(), 1u);
  EXPECT_EQ(defaultBeam[0].Source, "");
  EXPECT_EQ(defaultBeam[0].Stem, "Zidni_nosač_ZN-1");
}

// Outcomes are printed in the order of the jobs, each as soon as it and all before it
// are done: with one worker before the next job starts, with several while later jobs
// still run.
TEST(BatchRun, EachOutcomeIsPrintedOnceItAndTheOnesBeforeAreDone) {
  constexpr std::size_t kJobs = 5;
  for (const int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    std::mutex mutex;
    std::condition_variable printedOne;
    std::vector<std::string> printed;
    const auto run = [&](std::size_t i) {
      std::unique_lock<std::mutex> lock(mutex);
      if (workers == 1)
        EXPECT_EQ(printed.size(), i);
      else if (i == kJobs - 1)  // the last job waits for the first line
        printedOne.wait(lock, [&] { return !printed.empty(); });
      return TJobOutcome{i == 2 ? kExitNotCalculated : kExitDone, std::to_string(i)};
    };
    const auto print = [&](const TJobOutcome& Outcome) {
      std::lock_guard<std::mutex> lock(mutex);
      printed.push_back(Outcome.Line);
      printedOne.notify_all();
    };
    EXPECT_EQ(RunJobs(kJobs, workers, run, print), kExitNotCalculated);
    EXPECT_EQ(printed, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  }
}

// The JSON keeps the codes and texts of the files before it: member kinds and groups
// as their numbers, the warnings as one text of CR LF separated lines.
TEST(BatchJson, CodesAsNumbersAndWarningsAsOneText) {
  TKVInput in;
  SetInputDefaults(in);
  in.b = 120;  // too thin for its load: several warnings
  in.gkTop = 400;
  in.qkTop = 200;
  TCalcResults results;
  std::string error;
  ASSERT_TRUE(RunCalculation(in, TMethod::Stiffness, results, error)) << error;
  const nlohmann::json json = ResultsJson(results);

  const std::vector<std::string>& lines = results.Design->Warnings;
  ASSERT_GE(lines.size(), 2u);
  std::string text = lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i)
    text += "\r\n" + lines[i];
  EXPECT_EQ(json["Design"]["Warnings"], text);

  const std::vector<TTrussMember>& members = results.Model().Members;
  ASSERT_EQ(json["Model"]["Members"].size(), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(json["Model"]["Members"][i]["Kind"], static_cast<int>(members[i].Kind));
    EXPECT_EQ(json["Model"]["Members"][i]["Group"], static_cast<int>(members[i].Group));
  }
  EXPECT_EQ(json["Model"]["Members"][0]["Group"], 1) << "the first member lies on the main tie";
  EXPECT_EQ(json["Model"]["Method"], 1);
  EXPECT_EQ(json["Design"]["MainTie"]["Group"], 1);
}

// Column loads in the echo of the input and their checks in the model, the node type by
// its name; without column loads both lists are empty.
TEST(BatchJson, ColumnLoadsAndTheirChecks) {
  TKVInput in;
  SetInputDefaults(in);
  TCalcResults plain;
  std::string error;
  ASSERT_TRUE(RunCalculation(in, TMethod::Optimisation, plain, error)) << error;
  const nlohmann::json none = ResultsJson(plain);
  EXPECT_EQ(none["Input"]["ColumnLoads"], nlohmann::json::array());
  EXPECT_EQ(none["Model"]["ColumnChecks"], nlohmann::json::array());
  EXPECT_EQ(none["Model"]["ColumnLoadsEd"], 0.0);

  in.ColumnLoads = {{2000, 400, 250, 450, 200}, {6000, 300, 200, 450, 200}};
  TCalcResults R;
  ASSERT_TRUE(RunCalculation(in, TMethod::Optimisation, R, error)) << error;
  const nlohmann::json json = ResultsJson(R);
  const nlohmann::json& loads = json["Input"]["ColumnLoads"];
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1],
            (nlohmann::json{{"X", 6000.0}, {"C", 300.0}, {"T", 200.0}, {"Gk", 450.0}, {"Qk", 200.0}}));
  const nlohmann::json& checks = json["Model"]["ColumnChecks"];
  ASSERT_EQ(checks.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const TColumnCheck& c = R.Model().Result.ColumnChecks[i];
    EXPECT_EQ(checks[i]["FEd"], c.FEd);
    EXPECT_EQ(checks[i]["NodeStress"], c.NodeStress);
    EXPECT_EQ(checks[i]["NodeType"], NodeTypeName(c.NodeType));
    EXPECT_EQ(checks[i]["NodeUtil"], c.NodeUtil);
    EXPECT_EQ(checks[i]["FRdu"], c.FRdu);
    EXPECT_EQ(checks[i]["AreaUtil"], c.AreaUtil);
    EXPECT_EQ(checks[i]["SplitForce"], c.SplitForce);
    EXPECT_EQ(checks[i]["Node"], c.Node);
  }
  EXPECT_EQ(json["Model"]["ColumnLoadsEd"], 2 * 907.5);
}

// The JSON of the input's run by the layout optimisation, which Results keeps.
nlohmann::json RunJson(const TKVInput& In, TCalcResults& Results) {
  std::string error;
  EXPECT_TRUE(RunCalculation(In, TMethod::Optimisation, Results, error)) << error;
  return Results.HasResults() ? ResultsJson(Results) : nlohmann::json();
}

// The load arrangements: the echo of the switch, and only with it on the combinations
// (name, loads, reactions, tie forces by group, largest utilisations) and the combination
// that governs each group and check.
TEST(BatchJson, LoadCombinationsAndTheirCombinations) {
  TKVInput in;
  SetInputDefaults(in);
  TCalcResults plain, R;
  const nlohmann::json none = RunJson(in, plain);
  EXPECT_EQ(none["Input"]["Patterns"], false);
  EXPECT_FALSE(none.contains("Combinations"));
  EXPECT_FALSE(none.contains("Governing"));

  in.PartialCombinations = true;
  const nlohmann::json json = RunJson(in, R);
  ASSERT_TRUE(R.HasResults());
  EXPECT_EQ(json["Input"]["Patterns"], true);
  const nlohmann::json& list = json["Combinations"];
  ASSERT_EQ(list.size(), 5u);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TTrussModel& m = *R.Design->Combinations[i];
    EXPECT_EQ(list[i]["Name"], "K" + std::to_string(i + 1));
    EXPECT_EQ(list[i]["ReactionLeft"], m.Result.ReactionLeft);
    EXPECT_EQ(list[i]["ReactionRight"], m.Result.ReactionRight);
    EXPECT_EQ(list[i]["TotalLoadEd"], m.Loads.TotalLoadEd);
    EXPECT_EQ(list[i]["MaxStrutUtil"], m.Result.MaxStrutUtil);
    int member = -1;
    EXPECT_EQ(list[i]["TieForces"]["TieAboveOpening"], m.MaxTieForce(TMemberGroup::AboveOpening, member));
    EXPECT_EQ(list[i]["TieForces"].size(), 5u);
  }
  const nlohmann::json& governing = json["Governing"];
  EXPECT_EQ(governing["MainTie"], R.Design->MainTie.Governing);
  EXPECT_EQ(governing["OpeningVerticals"], R.Design->OpeningVerticals.Governing);
  EXPECT_EQ(governing["Strut"], R.Design->Check(TCheckKind::Strut).Governing);
  EXPECT_EQ(governing["MainTie"], "K1");
}

TEST_F(Batch, InvalidProjectWritesNothingAndFails) {
  WriteProject("kratki.kvs", "[Geometrija]\r\nL=500\r\n");
  const TBatchRun R = RunBatch(Dir, "kratki.kvs --out izlaz");
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_NE(R.Err.find("kratki.kvs: Proračun nije moguć: Duljina nosača mora biti 100 - 4000 cm."),
            std::string::npos)
      << R.Err;
  EXPECT_FALSE(fs::exists(Dir / "izlaz"));
}

// A value the project cannot take is invalid input like a number that is none: the
// project is not calculated (never as another class, method or set of loads) and the
// run ends with 1.
TEST_F(Batch, ValuesOutOfRangeAndLoadsTheCountLeavesOutAreInvalidInput) {
  const struct {
    const char* Name;
    const char* Content;
    const char* Error;
  } cases[] = {
      {"beton.kvs", "[Materijal]\r\nBeton=7\r\n", "[Materijal] Beton=7: razred mora biti 0 - 6."},
      {"metoda.kvs", "[Metoda]\r\nSTM=7\r\n", "[Metoda] STM=7: metoda mora biti 0 - 2."},
      {"bez_broja.kvs", "[Geometrija]\r\nL=7000\r\n[Sile]\r\nx1=2000\r\nc1=400\r\nGk1=100\r\nQk1=50\r\n",
       "[Sile] Broj nedostaje, a zadana je sila 1."},
      {"broj.kvs", "[Sile]\r\nBroj=1\r\nx1=2000\r\nc1=400\r\nx2=4000\r\nc2=400\r\nx3=5000\r\nc3=400\r\n",
       "[Sile] Broj=1, a zadane su sile 1 - 3."},
  };
  for (const auto& c : cases) {
    WriteProject(c.Name, c.Content);
    const TBatchRun R = RunBatch(Dir, std::string(c.Name) + " --out izlaz");
    EXPECT_EQ(R.ExitCode, 1) << c.Name;
    EXPECT_EQ(R.Err, std::string("[1/1] ") + c.Name + ": " + c.Error + "\n");
    EXPECT_FALSE(fs::exists(Dir / "izlaz")) << c.Name;
  }
}

// Loads and factors that would overflow the analysis are refused before it runs.
TEST_F(Batch, InputsThatWouldGiveInfiniteForcesAreRefused) {
  WriteProject("teret.kvs", "[Opterecenje]\r\ngk_gore=1e308\r\n");
  WriteProject("alfa.kvs", "[Materijal]\r\nalfacc=1e-310\r\n");
  const TBatchRun R = RunBatch(Dir, "teret.kvs alfa.kvs");
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_NE(R.Err.find("teret.kvs: Proračun nije moguć: Opterećenje mora biti 0 - 10000 kN/m."),
            std::string::npos)
      << R.Err;
  EXPECT_NE(R.Err.find("alfa.kvs: Proračun nije moguć: Koeficijent alfa,cc mora biti 0,5 - 1,0."),
            std::string::npos)
      << R.Err;
  EXPECT_FALSE(fs::exists(Dir / "out"));
}

TEST_F(Batch, UsageMistakesAreExitCodeTwoAndHelpIsZero) {
  for (const char* args : {"--method simplex", "--nepoznato", "--jobs 0", "--jobs dva"}) {
    const TBatchRun R = RunBatch(Dir, args);
    EXPECT_EQ(R.ExitCode, 2) << args;
    EXPECT_FALSE(R.Err.empty()) << args;
  }
  EXPECT_TRUE(fs::is_empty(Dir));
  const TBatchRun help = RunBatch(Dir, "--help");
  EXPECT_EQ(help.ExitCode, 0);
  // The help is Croatian, the command-line parser's own labels and texts included.
  for (const char* shown :
       {"Izlazni kod: 0", "Upotreba: ", "[OPCIJE] [projekti...]", "Argumenti:\n", "Opcije:\n",
        "-h,--help                   Ispiši ove upute i završi\n", "--out MAPA=out", "--method METODA"})
    EXPECT_NE(help.Out.find(shown), std::string::npos) << shown << "\n" << help.Out;
  for (const char* english : {"Usage", "Options", "Positionals", "Print this help", "TEXT"})
    EXPECT_EQ(help.Out.find(english), std::string::npos) << english << "\n" << help.Out;
}

// A project file that cannot be read is an error of that project only; it is never
// calculated as the default beam.
TEST_F(Batch, ProjectsThatCannotBeReadAreErrorsAndTheOthersGoOn) {
  WriteProject("dobar.kvs", "[Geometrija]\r\nL=6000\r\n");
  WriteProject("prazan.kvs", "");
  WriteProject("utf16.kvs", std::string("\xFF\xFE[\0G\0]\0", 8));
  WriteProject("tudji.kvs", "[Boja]\r\nPozadina=plava\r\n");
  WriteProject("zatvoren.kvs", "[Geometrija]\r\nL=6000\r\n");
  fs::permissions(Dir / "zatvoren.kvs", fs::perms::none);
  fs::create_directories(Dir / "mapa.kvs");
  std::vector<std::string> bad = {"nema.kvs", "prazan.kvs", "utf16.kvs", "tudji.kvs", "mapa.kvs"};
  if (::geteuid() != 0) bad.push_back("zatvoren.kvs");  // root reads it all the same

  std::string args = "dobar.kvs";
  for (const std::string& b : bad)
    args += " " + b;
  const TBatchRun R = RunBatch(Dir, args + " --jobs 2");
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_EQ(CountLines(R.Out), 1) << R.Out;
  EXPECT_EQ(CountLines(R.Err), static_cast<int>(bad.size())) << R.Err;
  for (const std::string& b : bad)
    EXPECT_NE(R.Err.find("] " + b + ": Datoteka"), std::string::npos) << b << "\n" << R.Err;
  EXPECT_TRUE(fs::exists(Dir / "out" / "dobar_proracun.txt"));
  for (const char* stem : {"nema", "prazan", "utf16", "tudji", "mapa"})
    EXPECT_FALSE(fs::exists(Dir / "out" / (std::string(stem) + "_proracun.txt"))) << stem;
}

// Hostile element labels and file names: every file lands inside the output folder.
TEST_F(Batch, EveryFileLiesInsideTheOutputFolder) {
  const fs::path outside = Dir.parent_path() / ("kv_batch_outside_" + std::to_string(::getpid()));
  const std::string labels[] = {"../../x", outside.string() + "/abs", "", std::string(300, 'z')};
  int n = 0;
  for (const std::string& label : labels)
    WriteProject("p" + std::to_string(n++) + ".kvs", "[Projekt]\r\nElement=" + label + "\r\n");
  WriteProject(".skriven.kvs", "[Projekt]\r\nElement=.\r\n");
  const std::string longName = std::string(240, 'd') + ".kvs";
  WriteProject(longName, "[Projekt]\r\nElement=..\r\n");
  const TBatchRun R = RunBatch(Dir, "p0.kvs p1.kvs p2.kvs p3.kvs .skriven.kvs " + longName + " --out izlaz");
  ASSERT_EQ(R.ExitCode, 0) << R.Err;

  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Dir)) {
    if (entry.is_directory() || entry.path().extension() == ".kvs") continue;
    ++files;
    EXPECT_EQ(entry.path().parent_path(), Dir / "izlaz") << entry.path();
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
  EXPECT_EQ(files, 6 * 9);  // text, HTML and Word reports, four pictures, DXF and IFC per project
  EXPECT_TRUE(fs::exists(Dir / "izlaz" / "_skriven_proracun.htm"));
  EXPECT_TRUE(fs::exists(Dir / "izlaz" / (std::string(100, 'd') + ".ifc")));
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(Dir.parent_path().parent_path() / "x_proracun.txt"));
}

}  // namespace
}  // namespace kv
