#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/KVProject.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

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
    std::string Error;
    EXPECT_TRUE(ReplaceFileContent(PathOf(Name), Bytes, Error)) << Error;
    return PathOf(Name);
  }

  std::filesystem::path Dir;
};

TKVInput Defaults() {
  TKVInput In;
  SetInputDefaults(In);
  return In;
}

TEST_F(ProjectFile, DefaultInputIsWrittenKeyByKeyInOrder) {
  TProfileFile Profile;
  WriteProject(Profile, Defaults(), TMethod::Optimisation);
  const std::vector<std::string> Expected = {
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
  EXPECT_EQ(Profile.Lines, Expected);
}

TEST_F(ProjectFile, SaveAndOpenKeepOneDecimalOfLengthsAndThreeOfLoads) {
  TKVInput In = Defaults();
  In.Project = "Zgrada Čakovec";
  In.Element = "Zid A 1";
  In.L = 7250.5;
  In.H = 3100.26;  // rounded to 3100.3 by saving
  In.gkTop = 81.125;
  In.qkTop = 40.12345;  // rounded to 40.123
  In.GammaG = 1.3;
  In.HasOpening = false;
  In.ConcreteClass = 4;
  In.Cover = 35;
  In.AlphaCC = 0.85;
  In.UnitWeight = 24;  // not stored: back to its default
  std::string Error;
  ASSERT_TRUE(WriteProjectFile(PathOf("p.kvs"), In, TMethod::Stiffness, Error)) << Error;

  std::string Bytes;
  ASSERT_TRUE(ReadFileContent(PathOf("p.kvs"), Bytes, Error)) << Error;
  EXPECT_NE(Bytes.find("Naziv=Zgrada \xC8"
                       "akovec\r\n"),
            std::string::npos);  // Windows-1250 on disk

  TKVInput Out;
  TMethod Method = TMethod::Stiffness;
  ASSERT_TRUE(ReadProjectFile(PathOf("p.kvs"), Out, Method, Error)) << Error;
  EXPECT_EQ(Method, TMethod::Stiffness);
  EXPECT_EQ(Out.Project, In.Project);
  EXPECT_EQ(Out.Element, In.Element);
  EXPECT_DOUBLE_EQ(Out.L, 7250.5);
  EXPECT_DOUBLE_EQ(Out.H, 3100.3);
  EXPECT_DOUBLE_EQ(Out.gkTop, 81.125);
  EXPECT_DOUBLE_EQ(Out.qkTop, 40.123);
  EXPECT_DOUBLE_EQ(Out.GammaG, 1.3);
  EXPECT_FALSE(Out.HasOpening);
  EXPECT_EQ(Out.ConcreteClass, 4);
  EXPECT_DOUBLE_EQ(Out.Cover, 35);
  EXPECT_DOUBLE_EQ(Out.AlphaCC, 0.85);
  EXPECT_DOUBLE_EQ(Out.UnitWeight, 25);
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
  const Case Cases[] = {
      {"only L", "[Geometrija]\r\nL=12000\r\n", 12000, true, 2, TMethod::Optimisation},
      {"decimal comma", "[Geometrija]\nL=7000,5\n", 7000.5, true, 2, TMethod::Optimisation},
      {"empty value", "[Geometrija]\r\nL=\r\n", 7000, true, 2, TMethod::Optimisation},
      {"garbage", "[Geometrija]\r\nL=sedam\r\n[Otvor]\r\nPostoji=ne\r\n", 7000, true, 2,
       TMethod::Optimisation},
      {"no opening", "[Otvor]\r\nPostoji=0\r\n", 7000, false, 2, TMethod::Optimisation},
      {"class out of range", "[Materijal]\r\nBeton=9\r\n", 7000, true, 9, TMethod::Optimisation},
      {"stiffness", "[Metoda]\r\nSTM=1\r\n", 7000, true, 2, TMethod::Stiffness},
      {"unknown method", "[Metoda]\r\nSTM=7\r\n", 7000, true, 2, TMethod::Optimisation},
      {"UTF-8 mark", "\xEF\xBB\xBF[Geometrija]\r\nL=12000\r\n", 12000, true, 2, TMethod::Optimisation},
      {"CR alone", "[Geometrija]\rL=12000\r[Otvor]\rPostoji=0\r", 12000, false, 2, TMethod::Optimisation},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TKVInput In;
    TMethod Method = TMethod::Stiffness;
    std::string Error;
    EXPECT_TRUE(ReadProjectFile(WriteRaw("t.kvs", C.Content), In, Method, Error)) << Error;
    EXPECT_DOUBLE_EQ(In.L, C.L);
    EXPECT_EQ(In.HasOpening, C.HasOpening);
    EXPECT_EQ(In.ConcreteClass, C.ConcreteClass);
    EXPECT_EQ(Method, C.Method);
    EXPECT_DOUBLE_EQ(In.H, 3000);
    EXPECT_EQ(In.Element, "Zidni nosač ZN-1");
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
  for (const char* Name :
       {"nema.kvs", "prazna.kvs", "utf16.kvs", "tudja.kvs", "smece.kvs", "mapa.kvs", "zatvorena.kvs"}) {
    if (root && std::string(Name) == "zatvorena.kvs") continue;
    SCOPED_TRACE(Name);
    TKVInput In;
    In.L = 1;
    TMethod Method = TMethod::Stiffness;
    std::string Error;
    EXPECT_FALSE(ReadProjectFile(PathOf(Name), In, Method, Error));
    EXPECT_NE(Error.find(PathOf(Name)), std::string::npos) << Error;
    EXPECT_DOUBLE_EQ(In.L, 7000);
    EXPECT_EQ(Method, TMethod::Optimisation);
  }
}

// A line break in a text must not start a line of its own that reads back as a key.
TEST_F(ProjectFile, ControlCharactersInTextsAreWrittenAsBlanks) {
  TKVInput In = Defaults();
  In.Element = "ZN-1\r\n[Geometrija]\r\nL=20000";
  In.Project = "a\tb\x7F";
  std::string Error;
  ASSERT_TRUE(WriteProjectFile(PathOf("p.kvs"), In, TMethod::Optimisation, Error)) << Error;
  TKVInput Out;
  TMethod Method;
  ASSERT_TRUE(ReadProjectFile(PathOf("p.kvs"), Out, Method, Error)) << Error;
  EXPECT_DOUBLE_EQ(Out.L, 7000);
  EXPECT_EQ(Out.Element, "ZN-1  [Geometrija]  L=20000");
  EXPECT_EQ(Out.Project, "a b");
}

TEST_F(ProjectFile, SavingKeepsForeignKeysAndNeverHalfWrites) {
  const std::string Path = WriteRaw("p.kvs", "[Korisnik]\r\nIme=Ana\r\n[Geometrija]\r\nStari=1\r\nL=1\r\n");
  std::string Error;
  ASSERT_TRUE(WriteProjectFile(Path, Defaults(), TMethod::Optimisation, Error)) << Error;
  TProfileFile Profile;
  ASSERT_TRUE(Profile.Load(Path, Error)) << Error;
  EXPECT_EQ(Profile.ReadString("Korisnik", "Ime", ""), "Ana");
  EXPECT_EQ(Profile.ReadString("Geometrija", "Stari", ""), "1");
  EXPECT_EQ(Profile.ReadString("Geometrija", "L", ""), "7000.0");

  EXPECT_FALSE(WriteProjectFile(PathOf("no/such/folder/p.kvs"), Defaults(), TMethod::Optimisation, Error));
  EXPECT_FALSE(Error.empty());
}

}  // namespace
}  // namespace kv
