#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace kv {
namespace {

TEST(CodePage, EveryByteRoundTrips) {
  int defined = 0;
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = Cp1250ToUtf8(byte);
    EXPECT_EQ(Utf8ToCp1250(utf8), byte) << b;
    EXPECT_EQ(Utf8Length(utf8), 1u);
    const char32_t cp = Utf8ToCodePoints(utf8)[0];
    const bool undefinedByte = b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
    if (!undefinedByte) ++defined;
    if (b < 0x80 || undefinedByte) {
      EXPECT_EQ(cp, static_cast<char32_t>(b));
    }
  }
  EXPECT_EQ(defined + 1, 251);  // plus the zero byte
}

TEST(CodePage, CroatianLettersAndSigns) {
  EXPECT_EQ(Utf8ToCp1250("čćšžđČĆŠŽĐ"), "\xE8\xE6\x9A\x9E\xF0\xC8\xC6\x8A\x8E\xD0");
  EXPECT_EQ(Cp1250ToUtf8("\x80\x96\xB0\xD7"), "€–°×");
  EXPECT_EQ(Utf8ToCp1250("σ≤ Ø"), "?? ?");  // no Greek, no ≤, no Ø in the code page
  EXPECT_EQ(Utf8ToCp1250("a\xC3"), "a?");   // a broken sequence is not lost silently
}

TEST(CodePage, UpperCaseByCodePageLetters) {
  EXPECT_EQ(UpperCaseCp1250("1. Uvod i metoda proračuna"), "1. UVOD I METODA PRORAČUNA");
  EXPECT_EQ(UpperCaseCp1250("čćšžđ łąşľż äöüß ÷ σ"), "ČĆŠŽĐ ŁĄŞĽŻ ÄÖÜß ÷ σ");
}

TEST(CodePage, CountsCharactersNotBytes) {
  EXPECT_EQ(Utf8Length("PRORAČUN ZIDNOG NOSAČA"), 22u);
  EXPECT_EQ(Utf8Length(""), 0u);
}

}  // namespace
}  // namespace kv
