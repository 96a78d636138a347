/*
 * Tests of TProfileFile, whose Lines hold an ini-style file as UTF-8 text. Reads match sections
 * and keys regardless of case, trim and unquote values, and blank control characters. Writes
 * change a key in place or append it. Saving writes Windows-1250 with CR LF line ends, and loading
 * accepts UTF-8, with or without a byte-order mark, or Windows-1250.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

TEST(Profile, ReadsWithWindowsRules) {
  TProfileFile p;
  // Lines are set directly, so no file is involved here.
  p.Lines = {"; comment",  "[Geometrija]", " l = 7000,5 ", "H=\"3000\"", "[otvor]",
             "Postoji=0x", "n=12abc",      "neg=-3",       "bad=abc"};
  // The section and key match regardless of case, and the spaces around the key and the value are
  // trimmed. The comma value is returned as text, untouched.
  EXPECT_EQ(p.ReadString("GEOMETRIJA", "L", "d"), "7000,5");
  // Surrounding quotes are removed from the value.
  EXPECT_EQ(p.ReadString("Geometrija", "H", "d"), "3000");
  EXPECT_EQ(p.ReadString("Geometrija", "b", "d"), "d");
  EXPECT_EQ(p.ReadString("Nema", "L", "d"), "d");
  // Integers come from the leading number: "0x" gives 0, "12abc" gives 12 and "-3" keeps its sign.
  // With no digits, as in "abc", the default 5 is returned.
  EXPECT_EQ(p.ReadInteger("Otvor", "Postoji", 5), 0);
  EXPECT_EQ(p.ReadInteger("Otvor", "n", 5), 12);
  EXPECT_EQ(p.ReadInteger("Otvor", "neg", 5), -3);
  EXPECT_EQ(p.ReadInteger("Otvor", "bad", 5), 5);
  // A stored 0 reads as false even though the default is true.
  EXPECT_FALSE(p.ReadBool("Otvor", "Postoji", true));
}

TEST(Profile, WritesInPlaceOrAtSectionEnd) {
  TProfileFile p;
  p.Lines = {"[A]", "x=1", "", "[B]", "y=2"};
  // An existing key is overwritten and takes the spelling of this write ("X"). A new key goes
  // after the section's last key, ahead of the blank line. A missing section is appended at the
  // end.
  p.WriteString("a", "X", "9");
  p.WriteString("A", "z", "3");
  p.WriteString("C", "w", "4");
  const std::vector<std::string> expected = {"[A]", "X=9", "z=3", "", "[B]", "y=2", "[C]", "w=4"};
  EXPECT_EQ(p.Lines, expected);
}

TEST(Profile, ErasesEverySectionOfTheNameWithItsLines) {
  TProfileFile p;
  p.Lines = {"; comment", "[A]", "x=1", "[b]", "y=2", "", "[C]", "z=3", "[B]", "w=4"};
  // Both [b] and [B] go, each with every line up to the next section, the blank line included.
  p.EraseSection("B");
  const std::vector<std::string> expected = {"; comment", "[A]", "x=1", "[C]", "z=3"};
  EXPECT_EQ(p.Lines, expected);
  p.EraseSection("Nema");
  EXPECT_EQ(p.Lines, expected);
}

TEST(Profile, SavesWindows1250AndLoadsBack) {
  // The process id in the name keeps parallel runs from sharing the file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kv_profile_" + std::to_string(::getpid()) + ".kvs"))
          .string();
  TProfileFile p;
  p.WriteString("Projekt", "Naziv", "Stambeno-poslovna građevina");
  std::string err, bytes;
  ASSERT_TRUE(p.Save(path, err)) << err;
  ASSERT_TRUE(ReadFileContent(path, bytes, err)) << err;
  // The letter outside ASCII is saved as a single byte, and each line ends in CR LF.
  EXPECT_EQ(bytes,
            "[Projekt]\r\nNaziv=Stambeno-poslovna gra\xF0"
            "evina\r\n");
  TProfileFile q;
  ASSERT_TRUE(q.Load(path, err)) << err;
  EXPECT_EQ(q.ReadString("projekt", "naziv", ""), "Stambeno-poslovna građevina");
  std::filesystem::remove(path);
  // Loading a missing file fails and also clears Lines.
  EXPECT_FALSE(q.Load(path, err));
  EXPECT_TRUE(q.Lines.empty());
}

// Another editor may have saved the file as UTF-8. Windows-1250 letters may happen to
// be well-formed UTF-8, but then of characters the code page does not hold: each is
// told by its bytes. Saving writes Windows-1250.
TEST(Profile, ReadsUtf8AndWindows1250AndSavesWindows1250) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kv_profile_utf8_" + std::to_string(::getpid()) + ".kvs"))
          .string();
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Value;
  };
  // Well-formed UTF-8 whose characters all fit Windows-1250 is read as UTF-8. Bytes that would be
  // UTF-8 of a character the code page lacks are read as Windows-1250 instead. After a byte-order
  // mark, UTF-8 is taken even for characters the code page lacks, unless the bytes are not valid
  // UTF-8.
  const Case cases[] = {
      {"UTF-8",
       "[Projekt]\nNaziv=Zgrada \xC4\x8C"
       "akovec, Ž\xC4\x91"
       "\n",
       "Zgrada Čakovec, Žđ"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF[Projekt]\nNaziv=\xC5\xA0ibenik\n", "Šibenik"},
      {"Windows-1250",
       "[Projekt]\r\nNaziv=Zgrada \xC8"
       "akovec, \x8E\xF0\r\n",
       "Zgrada Čakovec, Žđ"},
      {"UTF-8 of every Croatian letter",
       "[Projekt]\nNaziv=\xC4\x8D\xC4\x87\xC5\xA1\xC5\xBE\xC4\x91 \xC4\x8C\xC4\x86\xC5\xA0\xC5\xBD\xC4\x90\n",
       "čćšžđ ČĆŠŽĐ"},
      {"Windows-1250 with two letters that could start UTF-8", "[Projekt]\nNaziv=\xC8\xE6\n", "Čć"},
      {"Windows-1250 that is UTF-8 of a letter it cannot hold", "[Projekt]\nNaziv=\xC8\x8A\n", "ČŠ"},
      {"Windows-1250 that is UTF-8 of letters it holds and one it cannot",
       "[Projekt]\nNaziv=\xC5\xA0\xC8\x8A\n", "Ĺ\xC2\xA0ČŠ"},
      {"UTF-8 after a mark, with a letter the code page lacks", "\xEF\xBB\xBF[Projekt]\nNaziv=Zid \xCF\x83\n",
       "Zid σ"},
      {"not UTF-8 after a mark", "\xEF\xBB\xBF[Projekt]\nNaziv=\xC8\n", "Č"},
      {"plain ASCII", "[Projekt]\nNaziv=Zid\n", "Zid"},
  };
  // Raw bytes are written, loaded and read, then saved again. The saved file must be the
  // Windows-1250 form of the value, so σ is written as '?'.
  for (const Case& c : cases) {
    std::string err, bytes;
    ASSERT_TRUE(ReplaceFileContent(path, c.Bytes, err)) << err;
    TProfileFile p;
    ASSERT_TRUE(p.Load(path, err)) << c.Name << ": " << err;
    EXPECT_EQ(p.ReadString("Projekt", "Naziv", ""), c.Value) << c.Name;
    ASSERT_TRUE(p.Save(path, err)) << err;
    ASSERT_TRUE(ReadFileContent(path, bytes, err)) << err;
    EXPECT_EQ(bytes, "[Projekt]\r\nNaziv=" + Utf8ToCp1250(c.Value) + "\r\n") << c.Name;
  }
  std::filesystem::remove(path);
}

// No value read carries a line break or an escape sequence to a report or a terminal.
TEST(Profile, ValuesAreReadWithControlCharactersAsBlanks) {
  TProfileFile p;
  // Covers a vertical tab and a two-byte C1 control inside a quoted value, and an escape at the
  // very end.
  p.Lines = {"[Projekt]", "Element=a\x01\x02\x1b[31mred", "Naziv=\"x\x0By\xC2\x85z\"", "Kraj=k\x1b"};
  EXPECT_EQ(p.ReadString("Projekt", "Element", ""), "a   [31mred");
  // The quotes are still removed once the controls become blanks.
  EXPECT_EQ(p.ReadString("Projekt", "Naziv", ""), "x y z");
  // The trailing escape becomes a blank, which is then trimmed like any trailing space, so
  // blanking happens before trimming.
  EXPECT_EQ(p.ReadString("Projekt", "Kraj", ""), "k");
}

}  // namespace
}  // namespace kv
