// The batch program under hostile conditions: project files that are no regular file,
// too large or hold unreadable numbers, several runs into one folder at once, names
// long in bytes, a file size limit, a project in the output folder, control
// characters, lines that must come as soon as their projects are done, and a shared
// temporary folder.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BatchTestSupport.h"
#include "TempFolderSupport.h"
#include "platform/HostileFiles.h"
#include "platform/Profile.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerProject = 9;  // text, HTML and Word reports, four pictures, DXF and IFC

// The hidden temporary files of interrupted or failed writes in Folder.
int TemporaryFiles(const fs::path& Folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(Folder))
    if (entry.path().filename().string().rfind(".kvtmp", 0) == 0) ++count;
  return count;
}

// The names in Folder.
std::vector<std::string> Names(const fs::path& Folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Repeated(const std::string& Letter, int Count) {
  std::string text;
  for (int i = 0; i < Count; ++i)
    text += Letter;
  return text;
}

// A pipe, a device and a file past the bound are refused at once, each naming itself;
// the other projects go on.
TEST_F(Batch, ProjectsThatAreNoRegularFileOrTooLargeAreRefused) {
  WriteProject("dobar.kvs", "[Geometrija]\r\nL=6000\r\n");
  const test::TWaitingPipe pipe((Dir / "cijev.kvs").string(), "[Geometrija]\r\nL=6000\r\n");
  WriteProject("velik.kvs", test::PaddedProject(kMaxProfileFileBytes + 1));
  const TBatchRun R = RunBatch(Dir, "dobar.kvs cijev.kvs velik.kvs --jobs 1");
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_EQ(CountLines(R.Out), 1) << R.Out;
  EXPECT_EQ(
      R.Err,
      "[2/3] cijev.kvs: Datoteka se ne može pročitati: cijev.kvs nije obična datoteka (uređaj, cijev ili "
      "utičnica).\n"
      "[3/3] velik.kvs: Datoteka se ne može pročitati: velik.kvs je veća od 16 MB.\n");
  EXPECT_TRUE(fs::exists(Dir / "out" / "dobar_proracun.txt"));
  EXPECT_FALSE(fs::exists(Dir / "out" / "cijev_proracun.txt"));
}

// Read without a bound, /dev/zero fills the memory.
TEST_F(Batch, ADeviceAsProjectIsRefusedAtOnce) {
  const TBatchRun R = RunBatch(Dir, "/dev/zero --out izlaz");
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_EQ(
      R.Err,
      "[1/1] /dev/zero: Datoteka se ne može pročitati: /dev/zero nije obična datoteka (uređaj, cijev ili "
      "utičnica).\n");
  EXPECT_FALSE(fs::exists(Dir / "izlaz"));
}

// A number that cannot be read is an input error of its project, never the default's
// design of another beam.
TEST_F(Batch, AnUnreadableNumberIsAnInputError) {
  WriteProject("nan.kvs", "[Geometrija]\r\nL=NaN\r\n");
  WriteProject("velik.kvs", "[Opterecenje]\r\ngk_gore=1e309\r\n");
  WriteProject("dobar.kvs", "[Geometrija]\r\nL=6000\r\n");
  const TBatchRun R = RunBatch(Dir, "nan.kvs velik.kvs dobar.kvs");
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_EQ(R.Err,
            "[1/3] nan.kvs: Neispravan broj u projektu: [Geometrija] L=NaN\n"
            "[2/3] velik.kvs: Neispravan broj u projektu: [Opterecenje] gk_gore=1e309\n");
  EXPECT_EQ(CountLines(R.Out), 1) << R.Out;
  EXPECT_FALSE(fs::exists(Dir / "out" / "nan_proracun.txt"));
  // A file that cannot be read weighs more than an unreadable number.
  const TBatchRun mixed = RunBatch(Dir, "nan.kvs nema.kvs");
  EXPECT_EQ(mixed.ExitCode, 2);
}

// Three runs of one project into one folder at once: each writes every file, each file
// is whole, and no temporary file stays behind.
TEST_F(Batch, RunsIntoOneFolderAtOnceAllSucceed) {
  WriteProject("zid.kvs", "[Geometrija]\r\nL=6000\r\n");
  constexpr int kRuns = 3;
  std::string cmd = "cd '" + Dir.string() + "' && for i in";
  for (int i = 0; i < kRuns; ++i)
    cmd += " " + std::to_string(i);
  cmd += "; do ('" KV_BATCH_EXE "' zid.kvs --json >out$i.txt 2>err$i.txt; echo $? >rc$i.txt) & done; wait";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (int i = 0; i < kRuns; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(Slurp(Dir / ("rc" + n + ".txt")), "0\n") << Slurp(Dir / ("err" + n + ".txt"));
    EXPECT_EQ(Slurp(Dir / ("err" + n + ".txt")), "");
  }
  const fs::path out = Dir / "out";
  EXPECT_EQ(std::distance(fs::directory_iterator(out), {}), kFilesPerProject + 1);
  EXPECT_EQ(TemporaryFiles(out), 0);
  EXPECT_EQ(Slurp(out / "zid_stm.png").substr(1, 3), "PNG");
  EXPECT_EQ(Slurp(out / "zid_proracun.docx").substr(0, 2), "PK");
  const std::string ifc = Slurp(out / "zid.ifc");
  EXPECT_NE(ifc.find("END-ISO-10303-21;"), std::string::npos);
  EXPECT_EQ(Slurp(out / "zid.json").back(), '\n');
}

// File systems allow 255 bytes in a name: stems of multi-byte letters are cut in bytes.
TEST_F(Batch, NamesLongInBytesGetEveryFile) {
  const std::string euros = Repeated("€", 81), emoji = Repeated("😀", 62);
  WriteProject(euros + ".kvs", "[Geometrija]\r\nL=6000\r\n");
  WriteProject(emoji + ".kvs", "[Geometrija]\r\nL=6000\r\n");
  const TBatchRun R = RunBatch(Dir, "'" + euros + ".kvs' '" + emoji + ".kvs'");
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "out"), {}), 2 * kFilesPerProject);
  EXPECT_TRUE(fs::exists(Dir / "out" / (Repeated("€", 33) + "_geometrija.png")));
  EXPECT_TRUE(fs::exists(Dir / "out" / (Repeated("😀", 25) + "_proracun.docx")));
}

// Past the file size limit a file is not written, like on a full disk: the run names
// it and ends with 2 instead of dying by the limit's signal, and every file there is
// whole.
TEST_F(Batch, FileSizeLimitIsAWriteError) {
  WriteProject("zid.kvs", "[Geometrija]\r\nL=6000\r\n");
  // Above the text report, below the pictures of the reinforcement.
  constexpr rlim_t kLimit = 100 * 1024;  // bytes
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = kLimit;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const TBatchRun R = RunBatch(Dir, "zid.kvs");
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_EQ(R.ExitCode, 2) << R.Err;
  EXPECT_NE(R.Err.find("[1/1] zid.kvs: datoteke nisu spremljene: "), std::string::npos) << R.Err;
  EXPECT_NE(R.Err.find("zid_armatura.png (datoteka je veća od dopuštene veličine)."), std::string::npos)
      << R.Err;
  int whole = 0;
  for (const auto& entry : fs::directory_iterator(Dir / "out")) {
    EXPECT_LT(entry.file_size(), kLimit) << entry.path();
    ++whole;
  }
  EXPECT_GT(whole, 0);
  EXPECT_EQ(TemporaryFiles(Dir / "out"), 0);
  const std::string text = Slurp(Dir / "out" / "zid_proracun.txt");
  EXPECT_NE(text.find("ZAKLJUČAK"), std::string::npos);
}

// A project file named or linked like one of its outputs in the output folder is not
// replaced by that output: the project's files are refused, the others are written.
TEST_F(Batch, AProjectIsNeverReplacedByAnOutput) {
  const std::string project = "[Geometrija]\r\nL=6000\r\n";
  fs::create_directories(Dir / "out");
  WriteProject("out/zid.ifc", project);
  WriteProject("out/greda.json", project);
  WriteProject("tvrda.kvs", project);
  fs::create_hard_link(Dir / "tvrda.kvs", Dir / "out" / "tvrda_proracun.txt");
  WriteProject("dobar.kvs", project);
  const TBatchRun R = RunBatch(Dir, "out/zid.ifc out/greda.json tvrda.kvs dobar.kvs --json");
  EXPECT_EQ(R.ExitCode, 2);
  for (const char* output : {"out/zid.ifc", "out/greda.json", "out/tvrda_proracun.txt"})
    EXPECT_NE(R.Err.find(std::string("Izlazna datoteka ") + output +
                         " je projekt ovog pokretanja i ne zamjenjuje se."),
              std::string::npos)
        << output << "\n"
        << R.Err;
  EXPECT_EQ(CountLines(R.Err), 3) << R.Err;
  EXPECT_EQ(Slurp(Dir / "out" / "zid.ifc"), project);
  EXPECT_EQ(Slurp(Dir / "out" / "greda.json"), project);
  EXPECT_EQ(Slurp(Dir / "tvrda.kvs"), project);
  EXPECT_FALSE(fs::exists(Dir / "out" / "zid_proracun.txt"));
  EXPECT_TRUE(fs::exists(Dir / "out" / "dobar.ifc"));
}

// Control characters of a project's texts reach no file, and one of a file name does
// not split the project's line.
TEST_F(Batch, ControlCharactersReachNoOutput) {
  WriteProject("boje.kvs",
               "[Projekt]\r\nNaziv=Zgrada\x0B"
               "A\r\nElement=a\x01\x02\x1b[31mred\r\n");
  WriteProject("novi\nred.kvs", "[Geometrija]\r\nL=6000\r\n");
  const TBatchRun R = RunBatch(Dir, "boje.kvs 'novi\nred.kvs' --json");
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_EQ(CountLines(R.Out), 2) << R.Out;
  EXPECT_NE(R.Out.find("[2/2] novi red.kvs -> out"), std::string::npos) << R.Out;
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(Dir / "out")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".txt" && ext != ".htm" && ext != ".json" && ext != ".ifc" && ext != ".dxf") continue;
    const std::string text = Slurp(entry.path());
    for (const char control : {'\x01', '\x02', '\x0B', '\x1b'})
      EXPECT_EQ(text.find(control), std::string::npos) << entry.path() << " holds " << int(control);
    ++checked;
  }
  EXPECT_EQ(checked, 2 * 5);
  EXPECT_NE(Slurp(Dir / "out" / "boje_proracun.txt").find("a   [31mred"), std::string::npos);
}

// With one project at a time each line comes as soon as its project is done: when the
// first line arrives the last project has not been written yet.
TEST_F(Batch, EachLineComesAsSoonAsItsProjectIsDone) {
  constexpr int kProjects = 6;
  std::string args;
  for (int i = 0; i < kProjects; ++i) {
    WriteProject("p" + std::to_string(i) + ".kvs",
                 "[Geometrija]\r\nL=" + std::to_string(7000 + 500 * i) + "\r\n");
    args += " p" + std::to_string(i) + ".kvs";
  }
  const std::string cmd = "cd '" + Dir.string() + "' && '" KV_BATCH_EXE "'" + args + " --jobs 1";
  std::FILE* out = ::popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[4096];
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  const bool lastWritten = fs::exists(Dir / "out" / ("p" + std::to_string(kProjects - 1) + ".ifc"));
  const std::string first = line;
  int lines = 1;
  while (std::fgets(line, sizeof line, out))
    ++lines;
  EXPECT_EQ(::pclose(out), 0);
  EXPECT_EQ(first.rfind("[1/" + std::to_string(kProjects) + "] p0.kvs -> out", 0), 0u) << first;
  EXPECT_EQ(lines, kProjects);
  EXPECT_FALSE(lastWritten) << "the first line came only at the end";
}

// The command's mistakes are said in the program's language, the command-line parser's
// own included, and nothing is run.
TEST_F(Batch, MistakesInTheCommandAreSaidInCroatian) {
  const struct {
    const char* Args;
    const char* Error;
  } cases[] = {
      {"--jobs 0",
       "Broj istodobnih proračuna (--jobs) mora biti cijeli broj veći od nule, a zadano je \"0\".\n"},
      {"--jobs -3",
       "Broj istodobnih proračuna (--jobs) mora biti cijeli broj veći od nule, a zadano je \"-3\".\n"},
      {"--jobs dva",
       "Broj istodobnih proračuna (--jobs) mora biti cijeli broj veći od nule, a zadano je \"dva\".\n"},
      {"--out ''", "Izlazna mapa (--out) nije zadana: ime mape je prazno.\n"},
      {"--method simplex",
       "Metoda proračuna (--method) mora biti lp, stiffness ili stiffness-converged, a zadano je "
       "\"simplex\".\n"},
      {"--method=", "Opciji --method nedostaje vrijednost.\nZa upute pokrenite program s opcijom --help.\n"},
      {"--nepoznato", "Nepoznata opcija: --nepoznato.\nZa upute pokrenite program s opcijom --help.\n"},
      {"-x --y", "Nepoznate opcije: -x --y.\nZa upute pokrenite program s opcijom --help.\n"},
      {"--out", "Opciji --out nedostaje vrijednost.\nZa upute pokrenite program s opcijom --help.\n"},
      {"a.kvs --jobs", "Opciji --jobs nedostaje vrijednost.\nZa upute pokrenite program s opcijom --help.\n"},
      {"--out a --out b",
       "Opcija --out zadana je više puta.\nZa upute pokrenite program s opcijom --help.\n"},
      {"--json=mozda",
       "Opcija --json ne prima vrijednost \"mozda\".\nZa upute pokrenite program s opcijom --help.\n"},
  };
  for (const auto& c : cases) {
    const TBatchRun R = RunBatch(Dir, c.Args);
    EXPECT_EQ(R.ExitCode, 2) << c.Args;
    EXPECT_EQ(R.Err, c.Error) << c.Args;
    EXPECT_EQ(R.Out, "") << c.Args;
  }
  EXPECT_TRUE(fs::is_empty(Dir));
  // A count past the range of int runs as many projects side by side as there are.
  const TBatchRun many = RunBatch(Dir, "--jobs 99999999999999999999 --out izlaz");
  EXPECT_EQ(many.ExitCode, 0) << many.Err;
}

// A run leaves nothing in the temporary folder. Without a runtime folder of the
// session's (or with one that is no private folder), Qt would make "runtime-<user>" there
// and leave it: it gets the run's private folder instead, which goes at the end. Someone
// else's KorvanSTM there, a symbolic link, changes nothing.
TEST_F(Batch, LeavesNothingInTheTemporaryFolder) {
  const fs::path temp = Dir / "tmp", elsewhere = Dir / "elsewhere", runtime = Dir / "run";
  fs::create_directory(temp);
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directory_symlink(runtime, Dir / "run_link");
  test::MakeHostileKorvanStm(test::THostileKind::Link, temp, elsewhere);
  const auto shared = test::TreeRecord(temp / "KorvanSTM");
  struct Case {
    const char* Name;
    std::string Runtime;  // env's argument for XDG_RUNTIME_DIR
  };
  const Case cases[] = {
      {"no runtime folder", "-u XDG_RUNTIME_DIR"},
      {"an empty name", "XDG_RUNTIME_DIR="},
      {"a link to a private folder", "XDG_RUNTIME_DIR='" + (Dir / "run_link").string() + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBatchRun R = RunBatch(Dir, "--out out", "env " + c.Runtime + " TMPDIR='" + temp.string() + "' ");
    EXPECT_EQ(R.ExitCode, 0) << R.Err;
    EXPECT_EQ(R.Err, "");
    EXPECT_EQ(Names(temp), std::vector<std::string>{"KorvanSTM"});
    EXPECT_EQ(test::TreeRecord(temp / "KorvanSTM"), shared);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(fs::is_empty(runtime));
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "out"), fs::directory_iterator()), kFilesPerProject);
    fs::remove_all(Dir / "out");
  }
}

}  // namespace
}  // namespace kv
