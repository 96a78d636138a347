/*
 * Checks how a typed text becomes a file stem: SafeFileStem replaces path separators, reserved and
 * control characters, a leading dot and malformed UTF-8 with "_", gives "projekt" for empty text,
 * and cuts long stems at whole UTF-8 letters within kMaxStemBytes. ElementFileStem also turns
 * blanks into underscores, and ReportPicturePaths builds each picture's path from a folder, the
 * stem and a fixed suffix.
 */
#include <gtest/gtest.h>

#include <string>

#include "output/KVOutput.h"
#include "platform/CodePage.h"

namespace kv {
namespace {

TEST(OutputNames, StemsAreSafeSingleFileNames) {
  struct Case {
    const char* name;
    std::string text;
    std::string stem;
  };
  // Read from the expectations: each "/", "\\", ":" and reserved character becomes "_", while dots
  // stay except a leading one. "../../x" gives "_._.._x", and ".." gives "_.".
  const Case cases[] = {
      {"plain", "beam7", "beam7"},
      {"blanks and letters stay", "Zidni nosač ZN-1", "Zidni nosač ZN-1"},
      {"parent folders", "../../x", "_._.._x"},
      {"absolute", "/etc/kv", "_etc_kv"},
      {"windows path", "C:\\temp\\kv", "C__temp_kv"},
      {"reserved characters", "a*b?c\"d<e>f|g", "a_b_c_d_e_f_g"},
      {"control characters", std::string("a\0b\tc\x7F", 6), "a_b_c_"},
      {"hidden", ".kvs", "_kvs"},
      {"only dots", "..", "_."},
      {"empty", "", "projekt"},
      {"malformed UTF-8", "a\xC3", "a_"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SafeFileStem(c.text), c.stem) << c.name;
}

// File systems count a name's bytes, not its letters: a stem of multi-byte letters is
// cut to as many whole letters as fit in the bytes.
TEST(OutputNames, LongStemsAreCutInBytesOnACharacterBoundary) {
  const auto repeated = [](const std::string& Letter, int Count) {
    std::string text;
    for (int i = 0; i < Count; ++i)
      text += Letter;
    return text;
  };
  struct Case {
    const char* Name;
    std::string Text;
    std::string Stem;
  };
  // Here "a" plus 150 letters "č" is 301 bytes. The one ASCII byte leaves room for only
  // (kMaxStemBytes - 1) / 2 two-byte letters, because one more would cross the bound.
  const Case cases[] = {
      {"ASCII", std::string(300, 'a'), std::string(kMaxStemBytes, 'a')},
      {"two-byte letters", repeated("č", 150), repeated("č", kMaxStemBytes / 2)},
      {"a letter across the bound", "a" + repeated("č", 150), "a" + repeated("č", (kMaxStemBytes - 1) / 2)},
      {"euro signs", repeated("€", 81), repeated("€", kMaxStemBytes / 3)},
      {"emoji", repeated("😀", 62), repeated("😀", kMaxStemBytes / 4)},
      {"reserved characters made safe first", repeated("*", 300), std::string(kMaxStemBytes, '_')},
  };
  for (const Case& c : cases) {
    const std::string stem = SafeFileStem(c.Text);
    EXPECT_EQ(stem, c.Stem) << c.Name;
    EXPECT_LE(stem.size(), kMaxStemBytes) << c.Name;
    // Every byte-cut stem must still be valid UTF-8, so a letter is never split.
    EXPECT_TRUE(IsUtf8(stem)) << c.Name;
  }
  // With the longest ending and a repeat's "_2" a name stays far below 255 bytes.
  EXPECT_LE(kMaxStemBytes + std::string("_2_geometrija.png").size(), 200u);
}

TEST(OutputNames, ElementLabelsProposeStemsWithUnderscores) {
  // Blanks become underscores here, while SafeFileStem keeps them.
  EXPECT_EQ(ElementFileStem("Zid A 1"), "Zid_A_1");
  EXPECT_EQ(ElementFileStem("Zidni nosač ZN-1"), "Zidni_nosač_ZN-1");
  EXPECT_EQ(ElementFileStem("../ZN 1"), "_._ZN_1");
  EXPECT_EQ(ElementFileStem(""), "projekt");
}

TEST(OutputNames, PicturesAreNamedAfterTheStem) {
  // The format picks the ending, ".bmp" or ".png", and each path joins the folder, "/", the stem,
  // "_" and the picture's own name.
  const TReportImages window = ReportPicturePaths("/tmp/KorvanSTM", "kv", TPictureFormat::Bitmap);
  EXPECT_EQ(window.Logo, "/tmp/KorvanSTM/kv_logo.bmp");
  EXPECT_EQ(window.Geometry, "/tmp/KorvanSTM/kv_geometrija.bmp");
  EXPECT_EQ(window.StmModel, "/tmp/KorvanSTM/kv_stm.bmp");
  EXPECT_EQ(window.Reinforcement, "/tmp/KorvanSTM/kv_armatura.bmp");
  EXPECT_EQ(ReportPicturePaths("out", "beam7", TPictureFormat::Png).Geometry, "out/beam7_geometrija.png");
}

}  // namespace
}  // namespace kv
