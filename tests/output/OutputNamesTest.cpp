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

TEST(OutputNames, LongStemsAreCutOnACharacterBoundary) {
  EXPECT_EQ(SafeFileStem(std::string(300, 'a')), std::string(kMaxStemLength, 'a'));
  std::string letters;
  for (int i = 0; i < 150; ++i)
    letters += "č";
  const std::string stem = SafeFileStem(letters);
  EXPECT_EQ(Utf8Length(stem), kMaxStemLength);
  EXPECT_EQ(stem.size(), 2 * kMaxStemLength);
}

TEST(OutputNames, ElementLabelsProposeStemsWithUnderscores) {
  EXPECT_EQ(ElementFileStem("Zid A 1"), "Zid_A_1");
  EXPECT_EQ(ElementFileStem("Zidni nosač ZN-1"), "Zidni_nosač_ZN-1");
  EXPECT_EQ(ElementFileStem("../ZN 1"), "_._ZN_1");
  EXPECT_EQ(ElementFileStem(""), "projekt");
}

TEST(OutputNames, PicturesAreNamedAfterTheStem) {
  const TReportImages window = ReportPicturePaths("/tmp/KorvanSTM", "kv", TPictureFormat::Bitmap);
  EXPECT_EQ(window.Logo, "/tmp/KorvanSTM/kv_logo.bmp");
  EXPECT_EQ(window.Geometry, "/tmp/KorvanSTM/kv_geometrija.bmp");
  EXPECT_EQ(window.StmModel, "/tmp/KorvanSTM/kv_stm.bmp");
  EXPECT_EQ(window.Reinforcement, "/tmp/KorvanSTM/kv_armatura.bmp");
  EXPECT_EQ(ReportPicturePaths("out", "beam7", TPictureFormat::Png).Geometry, "out/beam7_geometrija.png");
}

}  // namespace
}  // namespace kv
