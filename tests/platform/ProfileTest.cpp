#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "platform/Profile.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

TEST(Profile, ReadsWithWindowsRules) {
  TProfileFile p;
  p.Lines = {"; comment",  "[Geometrija]", " l = 7000,5 ", "H=\"3000\"", "[otvor]",
             "Postoji=0x", "n=12abc",      "neg=-3",       "bad=abc"};
  EXPECT_EQ(p.ReadString("GEOMETRIJA", "L", "d"), "7000,5");
  EXPECT_EQ(p.ReadString("Geometrija", "H", "d"), "3000");
  EXPECT_EQ(p.ReadString("Geometrija", "b", "d"), "d");
  EXPECT_EQ(p.ReadString("Nema", "L", "d"), "d");
  EXPECT_EQ(p.ReadInteger("Otvor", "Postoji", 5), 0);
  EXPECT_EQ(p.ReadInteger("Otvor", "n", 5), 12);
  EXPECT_EQ(p.ReadInteger("Otvor", "neg", 5), -3);
  EXPECT_EQ(p.ReadInteger("Otvor", "bad", 5), 5);
  EXPECT_FALSE(p.ReadBool("Otvor", "Postoji", true));
}

TEST(Profile, WritesInPlaceOrAtSectionEnd) {
  TProfileFile p;
  p.Lines = {"[A]", "x=1", "", "[B]", "y=2"};
  p.WriteString("a", "X", "9");
  p.WriteString("A", "z", "3");
  p.WriteString("C", "w", "4");
  const std::vector<std::string> expected = {"[A]", "X=9", "z=3", "", "[B]", "y=2", "[C]", "w=4"};
  EXPECT_EQ(p.Lines, expected);
}

TEST(Profile, SavesWindows1250AndLoadsBack) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kv_profile_" + std::to_string(::getpid()) + ".kvs"))
          .string();
  TProfileFile p;
  p.WriteString("Projekt", "Naziv", "Stambeno-poslovna građevina");
  std::string err, bytes;
  ASSERT_TRUE(p.Save(path, err)) << err;
  ASSERT_TRUE(ReadFileContent(path, bytes, err)) << err;
  EXPECT_EQ(bytes,
            "[Projekt]\r\nNaziv=Stambeno-poslovna gra\xF0"
            "evina\r\n");
  TProfileFile q;
  ASSERT_TRUE(q.Load(path, err)) << err;
  EXPECT_EQ(q.ReadString("projekt", "naziv", ""), "Stambeno-poslovna građevina");
  std::filesystem::remove(path);
  EXPECT_FALSE(q.Load(path, err));
  EXPECT_TRUE(q.Lines.empty());
}

}  // namespace
}  // namespace kv
