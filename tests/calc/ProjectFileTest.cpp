#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/KVProject.h"
#include "platform/HostileFiles.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

using namespace std::string_literals;

class ProjectFile : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this suite in parallel processes.
    Dir = std::filesystem::path(testing::TempDir()) /
          ("kv_project_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }
  std::string WriteRaw(const std::string& Name, const std::string& Bytes) const {
    std::string error;
    EXPECT_TRUE(ReplaceFileContent(PathOf(Name), Bytes, error)) << error;
    return PathOf(Name);
  }

  // Each file is refused with exactly its message (Prefix and Error): no input but the
  // defaults, no method but the default one.
  struct TRefused {
    std::string Content;
    std::string Error;
  };
  void ExpectEachRefused(const std::vector<TRefused>& Cases, const std::string& Prefix = "") const {
    for (const TRefused& c : Cases) {
      SCOPED_TRACE(c.Content.substr(0, 60));
      TKVInput in;
      in.L = 1;
      TMethod method = TMethod::Stiffness;
      std::string error;
      TProjectFailure failure = TProjectFailure::None;
      EXPECT_FALSE(ReadProjectFile(WriteRaw("refused.kvs", c.Content), in, method, error, failure));
      EXPECT_EQ(error, Prefix + c.Error);
      EXPECT_EQ(failure, TProjectFailure::Invalid);
      EXPECT_DOUBLE_EQ(in.L, 7000);
      EXPECT_TRUE(in.ColumnLoads.empty());
      EXPECT_EQ(method, TMethod::Optimisation);
    }
  }

  std::filesystem::path Dir;
};

TKVInput Defaults() {
  TKVInput in;
  SetInputDefaults(in);
  return in;
}

TEST_F(ProjectFile, DefaultInputIsWrittenKeyByKeyInOrder) {
  TProfileFile profile;
  WriteProject(profile, Defaults(), TMethod::Optimisation);
  const std::vector<std::string> expected = {
      "[Projekt]",
      "Naziv=Stambeno-poslovna građevina",
      "Element=Zidni nosač ZN-1",
      "[Geometrija]",
      "L=7000.0",
      "H=3000.0",
      "b=250.0",
      "a=400.0",
      "[Otvor]",
      "Postoji=1",
      "x=4300.0",
      "y=900.0",
      "w=1000.0",
      "h=1200.0",
      "[Opterecenje]",
      "gk_gore=80.000",
      "qk_gore=40.000",
      "gk_dolje=15.000",
      "qk_dolje=10.000",
      "gamaG=1.350",
      "gamaQ=1.500",
      "[Materijal]",
      "Beton=2",
      "c=30.0",
      "alfacc=1.000",
      "[Metoda]",
      "STM=0",
  };
  EXPECT_EQ(profile.Lines, expected);
}

TEST_F(ProjectFile, SaveAndOpenKeepOneDecimalOfLengthsAndThreeOfLoads) {
  TKVInput in = Defaults();
  in.Project = "Zgrada Čakovec";
  in.Element = "Zid A 1";
  in.L = 7250.5;
  in.H = 3100.26;  // rounded to 3100.3 by saving
  in.gkTop = 81.125;
  in.qkTop = 40.12345;  // rounded to 40.123
  in.GammaG = 1.3;
  in.HasOpening = false;
  in.ConcreteClass = 4;
  in.Cover = 35;
  in.AlphaCC = 0.85;
  in.UnitWeight = 24;  // not stored: back to its default
  std::string error;
  ASSERT_TRUE(WriteProjectFile(PathOf("p.kvs"), in, TMethod::Stiffness, error)) << error;

  std::string bytes;
  ASSERT_TRUE(ReadFileContent(PathOf("p.kvs"), bytes, error)) << error;
  EXPECT_NE(bytes.find("Naziv=Zgrada \xC8"
                       "akovec\r\n"),
            std::string::npos);  // Windows-1250 on disk

  TKVInput out;
  TMethod method = TMethod::Stiffness;
  ASSERT_TRUE(ReadProjectFile(PathOf("p.kvs"), out, method, error)) << error;
  EXPECT_EQ(method, TMethod::Stiffness);
  EXPECT_EQ(out.Project, in.Project);
  EXPECT_EQ(out.Element, in.Element);
  EXPECT_DOUBLE_EQ(out.L, 7250.5);
  EXPECT_DOUBLE_EQ(out.H, 3100.3);
  EXPECT_DOUBLE_EQ(out.gkTop, 81.125);
  EXPECT_DOUBLE_EQ(out.qkTop, 40.123);
  EXPECT_DOUBLE_EQ(out.GammaG, 1.3);
  EXPECT_FALSE(out.HasOpening);
  EXPECT_EQ(out.ConcreteClass, 4);
  EXPECT_DOUBLE_EQ(out.Cover, 35);
  EXPECT_DOUBLE_EQ(out.AlphaCC, 0.85);
  EXPECT_DOUBLE_EQ(out.UnitWeight, 25);
}

TEST_F(ProjectFile, ReadingIsTolerant) {
  struct Case {
    const char* Name;
    const char* Content;
    double L;
    bool HasOpening;
    int ConcreteClass;
    TMethod Method;
  };
  const Case cases[] = {
      {"only L", "[Geometrija]\r\nL=12000\r\n", 12000, true, 2, TMethod::Optimisation},
      {"decimal comma", "[Geometrija]\nL=7000,5\n", 7000.5, true, 2, TMethod::Optimisation},
      {"blanks around", "[Geometrija]\r\nL = 12000 \r\n[Otvor]\r\nPostoji= 0\r\n", 12000, false, 2,
       TMethod::Optimisation},
      {"underflow to zero is a number", "[Geometrija]\r\nL=1e-400\r\n", 0, true, 2, TMethod::Optimisation},
      {"no opening", "[Otvor]\r\nPostoji=0\r\n", 7000, false, 2, TMethod::Optimisation},
      {"lowest class", "[Materijal]\r\nBeton=0\r\n", 7000, true, 0, TMethod::Optimisation},
      {"highest class", "[Materijal]\r\nBeton=+6\r\n", 7000, true, 6, TMethod::Optimisation},
      {"stiffness", "[Metoda]\r\nSTM=1\r\n", 7000, true, 2, TMethod::Stiffness},
      {"stiffness until settled", "[Metoda]\r\nSTM=2\r\n", 7000, true, 2, TMethod::StiffnessConverged},
      {"UTF-8 mark", "\xEF\xBB\xBF[Geometrija]\r\nL=12000\r\n", 12000, true, 2, TMethod::Optimisation},
      {"CR alone", "[Geometrija]\rL=12000\r[Otvor]\rPostoji=0\r", 12000, false, 2, TMethod::Optimisation},
  };
  for (const Case& C : cases) {
    SCOPED_TRACE(C.Name);
    TKVInput in;
    TMethod method = TMethod::Stiffness;
    std::string error;
    EXPECT_TRUE(ReadProjectFile(WriteRaw("t.kvs", C.Content), in, method, error)) << error;
    EXPECT_DOUBLE_EQ(in.L, C.L);
    EXPECT_EQ(in.HasOpening, C.HasOpening);
    EXPECT_EQ(in.ConcreteClass, C.ConcreteClass);
    EXPECT_EQ(method, C.Method);
    EXPECT_DOUBLE_EQ(in.H, 3000);
    EXPECT_EQ(in.Element, "Zidni nosač ZN-1");
  }
}

// Files that hold no project at all are reported, naming the file, and give the defaults.
TEST_F(ProjectFile, FileThatIsNoProjectIsAnError) {
  WriteRaw("prazna.kvs", "");
  WriteRaw("utf16.kvs", std::string("\xFF\xFE[\0G\0e\0o\0]\0\r\0\n\0L\0=\0\x31\0\x32\0", 22));
  WriteRaw("tudja.kvs", "[Korisnik]\r\nIme=Ana\r\n");
  WriteRaw("smece.kvs", "\x01\x02 binary \xFF\r\n=== \r\n[");
  WriteRaw("zatvorena.kvs", "[Geometrija]\r\nL=12000\r\n");
  std::filesystem::permissions(PathOf("zatvorena.kvs"), std::filesystem::perms::none);
  std::filesystem::create_directories(PathOf("mapa.kvs"));
  const bool root = ::geteuid() == 0;  // root reads a file without permissions
  for (const char* name :
       {"nema.kvs", "prazna.kvs", "utf16.kvs", "tudja.kvs", "smece.kvs", "mapa.kvs", "zatvorena.kvs"}) {
    if (root && std::string(name) == "zatvorena.kvs") continue;
    SCOPED_TRACE(name);
    TKVInput in;
    in.L = 1;
    TMethod method = TMethod::Stiffness;
    std::string error;
    EXPECT_FALSE(ReadProjectFile(PathOf(name), in, method, error));
    EXPECT_NE(error.find(PathOf(name)), std::string::npos) << error;
    EXPECT_DOUBLE_EQ(in.L, 7000);
    EXPECT_EQ(method, TMethod::Optimisation);
  }
}

// A value that is present but no number is refused, naming where it stands: it would
// otherwise give the design of another beam. Empty values count too; the program never
// writes one.
TEST_F(ProjectFile, UnreadableNumbersAreErrorsNamingSectionKeyAndText) {
  const std::string digits400 = std::string(400, '9');
  ExpectEachRefused(
      {
          {"[Geometrija]\r\nL=NaN\r\n", "[Geometrija] L=NaN"},
          {"[Geometrija]\r\nH=inf\r\n", "[Geometrija] H=inf"},
          {"[Geometrija]\r\nb=-Infinity\r\n", "[Geometrija] b=-Infinity"},
          {"[Otvor]\r\nx=0x1p12\r\n", "[Otvor] x=0x1p12"},
          {"[Opterecenje]\r\ngk_gore=1e309\r\n", "[Opterecenje] gk_gore=1e309"},
          {"[Opterecenje]\r\nqk_gore=" + digits400 + "\r\n",
           "[Opterecenje] qk_gore=" + digits400.substr(0, 40) + "..."},
          {"[Geometrija]\r\nL=sedam\r\n", "[Geometrija] L=sedam"},
          {"[Geometrija]\r\nL=7000 mm\r\n", "[Geometrija] L=7000 mm"},
          {"[Geometrija]\r\nL=\r\n", "[Geometrija] L="},
          {"[Materijal]\r\nalfacc=\"\"\r\n", "[Materijal] alfacc="},
          {"[Otvor]\r\nPostoji=ne\r\n", "[Otvor] Postoji=ne"},
          {"[Materijal]\r\nBeton=2.5\r\n", "[Materijal] Beton=2.5"},
          {"[Metoda]\r\nSTM=\r\n", "[Metoda] STM="},
          {"[Opterecenje]\r\nRaspored=da\r\n", "[Opterecenje] Raspored=da"},
          // The first unreadable value in the order of the keys is named.
          {"[Materijal]\r\nc=x\r\n[Geometrija]\r\nL=7000\r\nH=y\r\n", "[Geometrija] H=y"},
      },
      "Neispravan broj u projektu: ");
}

// A whole number out of its key's range is refused with the range, never read as a
// default class or method, nor as a switch that is on.
TEST_F(ProjectFile, WholeNumbersOutOfTheirRangeAreErrorsNamingTheRange) {
  ExpectEachRefused({
      {"[Materijal]\r\nBeton=7\r\n", "[Materijal] Beton=7: razred mora biti 0 - 6."},
      {"[Materijal]\r\nBeton=-1\r\n", "[Materijal] Beton=-1: razred mora biti 0 - 6."},
      {"[Materijal]\r\nBeton=99999999999999999999999\r\n",
       "[Materijal] Beton=99999999999999999999999: razred mora biti 0 - 6."},
      {"[Metoda]\r\nSTM=7\r\n", "[Metoda] STM=7: metoda mora biti 0 - 2."},
      {"[Metoda]\r\nSTM=-1\r\n", "[Metoda] STM=-1: metoda mora biti 0 - 2."},
      {"[Otvor]\r\nPostoji=2\r\n", "[Otvor] Postoji=2: mora biti 0 ili 1."},
      {"[Otvor]\r\nPostoji=-1\r\n", "[Otvor] Postoji=-1: mora biti 0 ili 1."},
      {"[Opterecenje]\r\nRaspored=2\r\n", "[Opterecenje] Raspored=2: mora biti 0 ili 1."},
      {"[Sile]\r\nBroj=7\r\n", "[Sile] Broj=7: broj sila mora biti 0 - 6."},
      {"[Sile]\r\nBroj=-1\r\n", "[Sile] Broj=-1: broj sila mora biti 0 - 6."},
      {"[Sile]\r\nBroj=2000000000\r\n", "[Sile] Broj=2000000000: broj sila mora biti 0 - 6."},
  });
}

// The caller tells a file it cannot read from a value it cannot take.
TEST_F(ProjectFile, FailuresSayWhichKindTheyAre) {
  struct Case {
    const char* Name;
    std::string Content;
    TProjectFailure Failure;
  };
  const Case cases[] = {
      {"dobar.kvs", "[Geometrija]\r\nL=6000\r\n", TProjectFailure::None},
      {"broj.kvs", "[Geometrija]\r\nL=NaN\r\n", TProjectFailure::Invalid},
      {"tudji.kvs", "[Boja]\r\nPozadina=plava\r\n", TProjectFailure::NotRead},
      {"binarni.kvs", "[Geometrija]\r\nL=1\0\r\n"s, TProjectFailure::NotRead},
  };
  for (const Case& c : cases) {
    TKVInput in;
    TMethod method;
    std::string error;
    TProjectFailure failure = TProjectFailure::Invalid;
    const std::string path = WriteRaw(c.Name, c.Content);
    EXPECT_EQ(ReadProjectFile(path, in, method, error, failure), c.Failure == TProjectFailure::None)
        << c.Name;
    EXPECT_EQ(failure, c.Failure) << c.Name;
  }
  TKVInput in;
  TMethod method;
  std::string error;
  TProjectFailure failure = TProjectFailure::None;
  EXPECT_FALSE(ReadProjectFile(PathOf("nema.kvs"), in, method, error, failure));
  EXPECT_EQ(failure, TProjectFailure::NotRead);
}

// A project file is a regular file of at most a few megabytes: a pipe or a device is
// refused at once (nothing waits for a writer or reads without end), and so is a file
// past the bound, even one that holds a project.
TEST_F(ProjectFile, OnlyRegularFilesOfBoundedSizeAreRead) {
  test::TWaitingPipe pipe(PathOf("cijev.kvs"), "[Geometrija]\r\nL=6000\r\n");
  WriteRaw("velik.kvs", test::PaddedProject(kMaxProfileFileBytes + 1));
  WriteRaw("najveci.kvs", test::PaddedProject(kMaxProfileFileBytes));
  const struct {
    std::string Path;
    std::string Error;
  } refused[] = {
      {PathOf("cijev.kvs"), " nije obična datoteka (uređaj, cijev ili utičnica)."},
      {PathOf("velik.kvs"), " je veća od 16 MB."},
  };
  for (const auto& r : refused) {
    TKVInput in;
    TMethod method;
    std::string error;
    EXPECT_FALSE(ReadProjectFile(r.Path, in, method, error)) << r.Path;
    EXPECT_EQ(error, "Datoteka se ne može pročitati: " + r.Path + r.Error);
    EXPECT_DOUBLE_EQ(in.L, 7000);
  }
  TKVInput in;
  TMethod method;
  std::string error;
  ASSERT_TRUE(ReadProjectFile(PathOf("najveci.kvs"), in, method, error)) << error;
  EXPECT_DOUBLE_EQ(in.L, 6000);
}

// Reading /dev/zero without a bound would fill the memory.
TEST_F(ProjectFile, ADeviceIsRefusedAtOnce) {
  TKVInput in;
  TMethod method;
  std::string error;
  EXPECT_FALSE(ReadProjectFile("/dev/zero", in, method, error));
  EXPECT_EQ(error,
            "Datoteka se ne može pročitati: /dev/zero nije obična datoteka (uređaj, cijev ili utičnica).");
}

// A project saved by another editor as UTF-8 opens with its letters; saving it again
// writes Windows-1250.
TEST_F(ProjectFile, Utf8ProjectsOpenWithTheirLettersAndAreSavedInWindows1250) {
  const std::string utf8 = WriteRaw("utf8.kvs",
                                    "[Projekt]\nNaziv=Zgrada \xC4\x8C"
                                    "akovec\nElement=Zid \xC5\xBE"
                                    "uti\n");
  const std::string cp1250 = WriteRaw("cp1250.kvs",
                                      "[Projekt]\r\nNaziv=Zgrada \xC8"
                                      "akovec\r\nElement=Zid \x9E"
                                      "uti\r\n");
  for (const std::string& path : {utf8, cp1250}) {
    SCOPED_TRACE(path);
    TKVInput in;
    TMethod method;
    std::string error, bytes;
    ASSERT_TRUE(ReadProjectFile(path, in, method, error)) << error;
    EXPECT_EQ(in.Project, "Zgrada Čakovec");
    EXPECT_EQ(in.Element, "Zid žuti");
    ASSERT_TRUE(WriteProjectFile(path, in, method, error)) << error;
    ASSERT_TRUE(ReadFileContent(path, bytes, error)) << error;
    EXPECT_NE(bytes.find("Naziv=Zgrada \xC8"
                         "akovec\r\nElement=Zid \x9E"
                         "uti\r\n"),
              std::string::npos)
        << bytes;
  }
}

// Control characters read from a project (a line break, an escape sequence) would
// split the batch's line or reach a terminal and every report: they become blanks.
TEST_F(ProjectFile, ControlCharactersReadBecomeBlanks) {
  const std::string path = WriteRaw("p.kvs",
                                    "[Projekt]\r\nNaziv=Zgrada\x0B"
                                    "A\x0C"
                                    "B\r\nElement=a\x01\x02\x1b[31mred\r\n");
  TKVInput in;
  TMethod method;
  std::string error;
  ASSERT_TRUE(ReadProjectFile(path, in, method, error)) << error;
  EXPECT_EQ(in.Project, "Zgrada A B");
  EXPECT_EQ(in.Element, "a   [31mred");
}

// Saving over a file that is no text (UTF-16, binary: NUL bytes) would lose what it
// holds: the file is refused and stays as it was.
TEST_F(ProjectFile, SavingOverAFileThatIsNoTextIsRefused) {
  const std::string bytes = "[Korisnik]\r\nIme=Ana\r\n\0\0[Geometrija]\r\nL=1\r\n"s;
  const std::string path = WriteRaw("nul.kvs", bytes);
  std::string error, back;
  EXPECT_FALSE(WriteProjectFile(path, Defaults(), TMethod::Optimisation, error));
  EXPECT_EQ(error,
            "Datoteka " + path +
                " nije tekst u kodnoj stranici Windows-1250 (UTF-16 ili binarna datoteka). Projekt nije "
                "spremljen, postojeća datoteka ostaje kakva jest.");
  ASSERT_TRUE(ReadFileContent(path, back, error)) << error;
  EXPECT_EQ(back, bytes);
}

// Each method is stored as its number and read back as itself.
TEST_F(ProjectFile, EveryMethodSurvivesTheRoundTrip) {
  const TMethod methods[] = {TMethod::Optimisation, TMethod::Stiffness, TMethod::StiffnessConverged};
  const char* lines[] = {"STM=0\r\n", "STM=1\r\n", "STM=2\r\n"};
  for (int i = 0; i < 3; ++i) {
    std::string error, bytes;
    ASSERT_TRUE(WriteProjectFile(PathOf("m.kvs"), Defaults(), methods[i], error)) << error;
    ASSERT_TRUE(ReadFileContent(PathOf("m.kvs"), bytes, error)) << error;
    EXPECT_NE(bytes.find(std::string("[Metoda]\r\n") + lines[i]), std::string::npos) << bytes;
    TKVInput in;
    TMethod method = TMethod::Optimisation;
    ASSERT_TRUE(ReadProjectFile(PathOf("m.kvs"), in, method, error)) << error;
    EXPECT_EQ(method, methods[i]) << i;
  }
}

// A line break in a text must not start a line of its own that reads back as a key.
TEST_F(ProjectFile, ControlCharactersInTextsAreWrittenAsBlanks) {
  TKVInput in = Defaults();
  in.Element = "ZN-1\r\n[Geometrija]\r\nL=20000";
  in.Project = "a\tb\x7F";
  std::string error;
  ASSERT_TRUE(WriteProjectFile(PathOf("p.kvs"), in, TMethod::Optimisation, error)) << error;
  TKVInput out;
  TMethod method;
  ASSERT_TRUE(ReadProjectFile(PathOf("p.kvs"), out, method, error)) << error;
  EXPECT_DOUBLE_EQ(out.L, 7000);
  EXPECT_EQ(out.Element, "ZN-1  [Geometrija]  L=20000");
  EXPECT_EQ(out.Project, "a b");
}

TEST_F(ProjectFile, SavingKeepsForeignKeysAndNeverHalfWrites) {
  const std::string path = WriteRaw("p.kvs", "[Korisnik]\r\nIme=Ana\r\n[Geometrija]\r\nStari=1\r\nL=1\r\n");
  std::string error;
  ASSERT_TRUE(WriteProjectFile(path, Defaults(), TMethod::Optimisation, error)) << error;
  TProfileFile profile;
  ASSERT_TRUE(profile.Load(path, error)) << error;
  EXPECT_EQ(profile.ReadString("Korisnik", "Ime", ""), "Ana");
  EXPECT_EQ(profile.ReadString("Geometrija", "Stari", ""), "1");
  EXPECT_EQ(profile.ReadString("Geometrija", "L", ""), "7000.0");

  EXPECT_FALSE(WriteProjectFile(PathOf("no/such/folder/p.kvs"), Defaults(), TMethod::Optimisation, error));
  EXPECT_FALSE(error.empty());
}

// The loads read, field by field, as the file's decimals give them.
void ExpectLoads(const std::vector<TColumnLoad>& Actual, const std::vector<TColumnLoad>& Expected) {
  ASSERT_EQ(Actual.size(), Expected.size());
  for (std::size_t i = 0; i < Actual.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_DOUBLE_EQ(Actual[i].X, Expected[i].X);
    EXPECT_DOUBLE_EQ(Actual[i].C, Expected[i].C);
    EXPECT_DOUBLE_EQ(Actual[i].T, Expected[i].T);
    EXPECT_DOUBLE_EQ(Actual[i].Gk, Expected[i].Gk);
    EXPECT_DOUBLE_EQ(Actual[i].Qk, Expected[i].Qk);
  }
}

// Column loads travel in their own section, lengths with one decimal and loads with three.
TEST_F(ProjectFile, ColumnLoadsRoundTripInTheirOwnSection) {
  TKVInput in = Defaults();
  in.ColumnLoads = {{2000, 400, 250, 450, 200}, {6000.04, 350.55, 200, 12.3456, 0}};
  std::string error, bytes;
  ASSERT_TRUE(WriteProjectFile(PathOf("sile.kvs"), in, TMethod::Stiffness, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("sile.kvs"), bytes, error)) << error;
  const std::string section =
      "[Metoda]\r\nSTM=1\r\n[Sile]\r\nBroj=2\r\n"
      "x1=2000.0\r\nc1=400.0\r\nt1=250.0\r\nGk1=450.000\r\nQk1=200.000\r\n"
      "x2=6000.0\r\nc2=350.6\r\nt2=200.0\r\nGk2=12.346\r\nQk2=0.000\r\n";
  ASSERT_GE(bytes.size(), section.size());
  EXPECT_EQ(bytes.substr(bytes.size() - section.size()), section);

  TKVInput out;
  TMethod method;
  ASSERT_TRUE(ReadProjectFile(PathOf("sile.kvs"), out, method, error)) << error;
  ExpectLoads(out.ColumnLoads, {{2000, 400, 250, 450, 200}, {6000, 350.6, 200, 12.346, 0}});
  // Saved again as it was read, the file stays byte for byte.
  std::string again;
  ASSERT_TRUE(WriteProjectFile(PathOf("sile.kvs"), out, method, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("sile.kvs"), again, error)) << error;
  EXPECT_EQ(again, bytes);
}

// A beam without column loads writes no section: its file is that of a program that
// knows none. Saving one over a file that had loads takes the section out.
TEST_F(ProjectFile, BeamWithoutColumnLoadsHasNoSection) {
  std::string error, bytes;
  ASSERT_TRUE(WriteProjectFile(PathOf("bez.kvs"), Defaults(), TMethod::Optimisation, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("bez.kvs"), bytes, error)) << error;
  EXPECT_EQ(bytes.find("Sile"), std::string::npos);
  const std::string last = "[Metoda]\r\nSTM=0\r\n";
  EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
  TKVInput out;
  TMethod method;
  ASSERT_TRUE(ReadProjectFile(PathOf("bez.kvs"), out, method, error)) << error;
  EXPECT_TRUE(out.ColumnLoads.empty());

  const std::string path =
      WriteRaw("bile.kvs", "[Sile]\r\nBroj=3\r\nx1=2000\r\nStari=1\r\n[Korisnik]\r\nIme=Ana\r\n");
  ASSERT_TRUE(WriteProjectFile(path, Defaults(), TMethod::Optimisation, error)) << error;
  ASSERT_TRUE(ReadFileContent(path, bytes, error)) << error;
  EXPECT_EQ(bytes.find("Sile"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("[Korisnik]\r\nIme=Ana\r\n"), std::string::npos) << bytes;
  ASSERT_TRUE(ReadProjectFile(path, out, method, error)) << error;
  EXPECT_TRUE(out.ColumnLoads.empty());
}

// A missing plate depth is the wall's thickness (as the file gives it), a missing load
// 0.
TEST_F(ProjectFile, MissingColumnKeysTakeTheWallThicknessOrZero) {
  const std::string path = WriteRaw("dio.kvs",
                                    "[Sile]\r\nBroj=2\r\nx1=2000\r\nc1=300\r\nQk1=15,5\r\n"
                                    "X2=4000\r\nc2=400\r\nGk2=20\r\n[Geometrija]\r\nb=300\r\n");
  TKVInput in;
  TMethod method;
  std::string error;
  ASSERT_TRUE(ReadProjectFile(path, in, method, error)) << error;
  ExpectLoads(in.ColumnLoads, {{2000, 300, 300, 0, 15.5}, {4000, 400, 300, 20, 0}});
  // A section without its count and without loads holds none; keys of other programs
  // in it are no loads.
  ASSERT_TRUE(
      ReadProjectFile(WriteRaw("bez_broja.kvs", "[Geometrija]\r\nL=7000\r\n[Sile]\r\nStari=1\r\nx0=5\r\n"),
                      in, method, error))
      << error;
  EXPECT_TRUE(in.ColumnLoads.empty());
}

// The count names every load there is: a load it leaves out, or one it names without
// its position or plate length, would be lost or made up without a word.
TEST_F(ProjectFile, CountAndLoadsThatDisagreeAreErrors) {
  const std::string load1 = "x1=2000\r\nc1=400\r\nGk1=100\r\n";
  const std::string loads3 = load1 + "x2=4000\r\nc2=400\r\nx3=5000\r\nc3=400\r\nQk3=50\r\n";
  ExpectEachRefused({
      {"[Sile]\r\n" + loads3, "[Sile] Broj nedostaje, a zadane su sile 1 - 3."},
      {"[Sile]\r\n" + load1, "[Sile] Broj nedostaje, a zadana je sila 1."},
      {"[sile]\r\nqK1=10\r\n", "[Sile] Broj nedostaje, a zadana je sila 1."},
      {"[Sile]\r\nBroj=1\r\n" + loads3, "[Sile] Broj=1, a zadane su sile 1 - 3."},
      {"[Sile]\r\nBroj=0\r\n" + load1, "[Sile] Broj=0, a zadana je sila 1."},
      {"[Sile]\r\nBroj=6\r\nt7=200\r\n", "[Sile] Broj=6, a zadane su sile 1 - 7."},
      {"[Sile]\r\nBroj=1\r\nx123456789012345678901234=1\r\n",
       "[Sile] Broj=1, a zadane su sile 1 - 123456789012345678901234."},
      {"[Sile]\r\nBroj=2\r\n" + load1, "[Sile] Broj=2, a nedostaje x2."},
      {"[Sile]\r\nBroj=3\r\n" + load1 + "x3=5000\r\nc3=400\r\n", "[Sile] Broj=3, a nedostaje x2."},
      {"[Sile]\r\nBroj=1\r\nx1=2000\r\nGk1=100\r\n", "[Sile] Broj=1, a nedostaje c1."},
  });
}

// Unreadable values of the section are named like any other.
TEST_F(ProjectFile, UnreadableColumnValuesAreErrors) {
  ExpectEachRefused(
      {
          {"[Sile]\r\nBroj=1\r\nx1=NaN\r\nc1=400\r\n", "[Sile] x1=NaN"},
          {"[Sile]\r\nBroj=1\r\nx1=2000\r\nc1=400\r\nGk1=\r\n", "[Sile] Gk1="},
          {"[Sile]\r\nBroj=2\r\nx1=2000\r\nc1=400\r\nx2=4000\r\nc2=400\r\nt2=20 cm\r\n", "[Sile] t2=20 cm"},
          {"[Sile]\r\nBroj=dvije\r\n", "[Sile] Broj=dvije"},
          {"[Sile]\r\nBroj=1.5\r\n", "[Sile] Broj=1.5"},
      },
      "Neispravan broj u projektu: ");
}

// The exposure class and psi,2 go into their section only when they differ from the
// defaults, so a project at the defaults keeps its file; a class the program does not
// know is named.
TEST_F(ProjectFile, ServiceabilityKeysRoundTripOnlyWhenNotDefault) {
  std::string error, plain, with, again;
  ASSERT_TRUE(WriteProjectFile(PathOf("u.kvs"), Defaults(), TMethod::Optimisation, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("u.kvs"), plain, error)) << error;
  EXPECT_EQ(plain.find("Uporabljivost"), std::string::npos);
  TKVInput in = Defaults();
  in.Exposure = TExposure::XD3;
  in.Psi2 = 0.6;
  ASSERT_TRUE(WriteProjectFile(PathOf("u.kvs"), in, TMethod::Optimisation, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("u.kvs"), with, error)) << error;
  EXPECT_NE(with.find("[Uporabljivost]\r\nIzlozenost=XD3\r\npsi2=0.600\r\n"), std::string::npos) << with;
  TKVInput out;
  TMethod method;
  ASSERT_TRUE(ReadProjectFile(PathOf("u.kvs"), out, method, error)) << error;
  EXPECT_EQ(out.Exposure, TExposure::XD3);
  EXPECT_EQ(out.Psi2, 0.6);
  out.Exposure = TExposure::XC1;
  out.Psi2 = 0.3;
  ASSERT_TRUE(WriteProjectFile(PathOf("u.kvs"), out, method, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("u.kvs"), again, error)) << error;
  EXPECT_EQ(again.find("Izlozenost"), std::string::npos);
  EXPECT_EQ(again.find("psi2"), std::string::npos);

  const struct {
    const char* Content;
    const char* Error;
  } cases[] = {
      {"[Uporabljivost]\r\nIzlozenost=XC7\r\n", "Neispravan razred izloženosti u projektu: XC7"},
      {"[Uporabljivost]\r\nIzlozenost=xc1\r\n", "Neispravan razred izloženosti u projektu: xc1"},
      {"[Uporabljivost]\r\npsi2=nula\r\n", "Neispravan broj u projektu: [Uporabljivost] psi2=nula"},
  };
  for (const auto& c : cases) {
    TKVInput read;
    EXPECT_FALSE(ReadProjectFile(WriteRaw("e.kvs", std::string("[Geometrija]\r\nL=7000\r\n") + c.Content),
                                 read, method, error));
    EXPECT_EQ(error, c.Error);
  }
}

// The load arrangements' switch: written as "Raspored=1" after the load factors only when
// on, so a project without it saves byte for byte as before and the switch survives the
// round trip; a value other than 0 or 1 is refused.
TEST_F(ProjectFile, LoadCombinationsSwitchRoundTripsOnlyWhenOn) {
  std::string error, off, on, again;
  ASSERT_TRUE(WriteProjectFile(PathOf("bez.kvs"), Defaults(), TMethod::Optimisation, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("bez.kvs"), off, error)) << error;
  EXPECT_EQ(off.find("Raspored"), std::string::npos);
  TKVInput in = Defaults();
  in.PartialCombinations = true;
  ASSERT_TRUE(WriteProjectFile(PathOf("bez.kvs"), in, TMethod::Optimisation, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("bez.kvs"), on, error)) << error;
  EXPECT_NE(on.find("gamaQ=1.500\r\nRaspored=1\r\n[Materijal]"), std::string::npos) << on;
  TKVInput out;
  TMethod method;
  ASSERT_TRUE(ReadProjectFile(PathOf("bez.kvs"), out, method, error)) << error;
  EXPECT_TRUE(out.PartialCombinations);
  ASSERT_TRUE(WriteProjectFile(PathOf("bez.kvs"), out, method, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("bez.kvs"), again, error)) << error;
  EXPECT_EQ(again, on);
  // Switched off again, the key goes and the file is the one without it.
  out.PartialCombinations = false;
  ASSERT_TRUE(WriteProjectFile(PathOf("bez.kvs"), out, method, error)) << error;
  ASSERT_TRUE(ReadFileContent(PathOf("bez.kvs"), again, error)) << error;
  EXPECT_EQ(again, off);
  ASSERT_TRUE(ReadProjectFile(PathOf("bez.kvs"), out, method, error)) << error;
  EXPECT_FALSE(out.PartialCombinations);

  const struct {
    const char* Value;
    bool Read, PartialCombinations;
    const char* Error;
  } cases[] = {
      {"0", true, false, ""},
      {" 1 ", true, true, ""},
      {"2", false, false, "[Opterecenje] Raspored=2: mora biti 0 ili 1."},
      {"-1", false, false, "[Opterecenje] Raspored=-1: mora biti 0 ili 1."},
      {"da", false, false, "Neispravan broj u projektu: [Opterecenje] Raspored=da"},
      {"", false, false, "Neispravan broj u projektu: [Opterecenje] Raspored="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    TKVInput read;
    const std::string path = WriteRaw("r.kvs", std::string("[Opterecenje]\r\nRaspored=") + c.Value + "\r\n");
    EXPECT_EQ(ReadProjectFile(path, read, method, error), c.Read);
    EXPECT_EQ(read.PartialCombinations, c.PartialCombinations);
    if (!c.Read) {
      EXPECT_EQ(error, c.Error);
    }
  }
}

}  // namespace
}  // namespace kv
