/*
 * Tests of the conversions between UTF-8, Windows-1250 and UTF-16, and of the helpers built on
 * them. Every single byte survives a round trip through UTF-8, characters outside the code page
 * become '?', and FitsCp1250 and IsUtf8 accept only well-formed text. Upper-casing follows the
 * code page's letters, Utf8Length counts characters, and control characters are turned into
 * blanks.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace kv {
namespace {

TEST(CodePage, EveryByteRoundTrips) {
  int defined = 0;
  // Starts at 1, so the zero byte is left out here and counted back in after the loop.
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = Cp1250ToUtf8(byte);
    EXPECT_EQ(Utf8ToCp1250(utf8), byte) << b;
    EXPECT_EQ(Utf8Length(utf8), 1u);
    const char32_t cp = Utf8ToCodePoints(utf8)[0];
    // These five bytes have no character in the code page. They map to the code point with their
    // own value, just as ASCII bytes do.
    const bool undefinedByte = b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
    if (!undefinedByte) ++defined;
    if (b < 0x80 || undefinedByte) {
      EXPECT_EQ(cp, static_cast<char32_t>(b));
    }
  }
  // 255 bytes minus the 5 undefined ones leaves 250, plus the zero byte gives 251.
  EXPECT_EQ(defined + 1, 251);  // plus the zero byte
}

TEST(CodePage, CroatianLettersAndSigns) {
  // Each letter becomes exactly one byte of the expected string.
  EXPECT_EQ(Utf8ToCp1250("čćšžđČĆŠŽĐ"), "\xE8\xE6\x9A\x9E\xF0\xC8\xC6\x8A\x8E\xD0");
  EXPECT_EQ(Cp1250ToUtf8("\x80\x96\xB0\xD7"), "€–°×");
  // Each character the code page lacks becomes one '?', while the space passes through unchanged.
  EXPECT_EQ(Utf8ToCp1250("σ≤ Ø"), "?? ?");  // no Greek, no ≤, no Ø in the code page
  // A truncated lead byte also becomes '?'.
  EXPECT_EQ(Utf8ToCp1250("a\xC3"), "a?");   // a broken sequence is not lost silently
}

// Text that Windows-1250 holds whole: well-formed UTF-8 of the code page's characters.
TEST(CodePage, TellsTextThatWindows1250Holds) {
  const struct {
    const char* Name;
    std::string Utf8;
    bool Fits;
  } cases[] = {
      {"Croatian letters", "čćšžđ ČĆŠŽĐ € – ° ×", true},
      {"ASCII and nothing", "Zid A-1", true},
      {"empty", "", true},
      {"the undefined bytes' C1 controls", "\xC2\x81\xC2\x98", true},
      {"Windows-1250 ČŠ read as UTF-8: Ȋ", "\xC8\x8A", false},
      {"Greek", "σ", false},
      {"emoji", "😀", false},
      {"malformed", "a\xC3", false},
      {"overlong A", "\xC1\x81", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitsCp1250(c.Utf8), c.Fits) << c.Name;
}

TEST(CodePage, UpperCaseByCodePageLetters) {
  // Letters take their capitals, while ß, ÷ and σ come back unchanged.
  EXPECT_EQ(UpperCaseCp1250("1. Uvod i metoda proračuna"), "1. UVOD I METODA PRORAČUNA");
  EXPECT_EQ(UpperCaseCp1250("čćšžđ łąşľż äöüß ÷ σ"), "ČĆŠŽĐ ŁĄŞĽŻ ÄÖÜß ÷ σ");
}

TEST(CodePage, CountsCharactersNotBytes) {
  // 22 characters, although the two Č letters take two bytes each, making 24 bytes.
  EXPECT_EQ(Utf8Length("PRORAČUN ZIDNOG NOSAČA"), 22u);
  EXPECT_EQ(Utf8Length(""), 0u);
}

TEST(CodePage, ControlCharactersBecomeBlanks) {
  struct Case {
    const char* Name;
    std::string Text;
    std::string Blanked;
  };
  // Each control character becomes exactly one blank, so CR LF gives two. A C1 control becomes one
  // blank whether it is written as two-byte UTF-8 or as a lone byte. Other malformed bytes are
  // kept as they are.
  const Case cases[] = {
      {"escape sequence", "a\x01\x02\x1b[31mred", "a   [31mred"},
      {"line breaks and tab", "a\r\nb\tc\x7F", "a  b c "},
      {"C1 controls",
       "x\xC2\x85y\xC2\x9B"
       "1m",
       "x y 1m"},
      {"a lone C1 byte", "x\x9By", "x y"},
      {"letters stay", "čćžšđ € 😀 \xC2\xA0", "čćžšđ € 😀 \xC2\xA0"},
      {"other malformed bytes stay", "a\xC3", "a\xC3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlankControlCharacters(c.Text), c.Blanked) << c.Name;
}

TEST(CodePage, Utf16ForAutomation) {
  struct Case {
    const char* Utf8;
    const char16_t* Utf16;
  };
  const Case roundTrips[] = {
      {"nosač σ ≤ Ø", u"nosač σ ≤ Ø"},
      {"😀", u"\xD83D\xDE00"},  // a surrogate pair
      {"", u""},
  };
  // Each case is valid UTF-8 and converts to UTF-16 and back to itself. An astral character
  // becomes a surrogate pair.
  for (const Case& c : roundTrips) {
    EXPECT_TRUE(IsUtf8(c.Utf8)) << c.Utf8;
    EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16) << c.Utf8;
    EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8);
  }
  // IsUtf8 refuses overlong forms, encoded surrogates, code points past the Unicode range and
  // truncated sequences.
  for (const char* notUtf8 : {
           "nosa\xE8",          // Windows-1250
           "\xC0\x80",          // overlong zero
           "\xE0\x80\x80",      // overlong three-byte form
           "\xED\xA0\x80",      // a surrogate written as UTF-8
           "\xF4\x90\x80\x80",  // beyond U+10FFFF
           "\xE2\x89",          // cut short
       })
    EXPECT_FALSE(IsUtf8(notUtf8)) << notUtf8;
  // A byte that cannot start valid UTF-8 becomes U+FFFD.
  EXPECT_EQ(Utf8ToUtf16("nosa\xE8"), u"nosa\xFFFD");
  // Each unpaired surrogate becomes U+FFFD, and the letters around it are kept.
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800"
                        u"b\xDC00"),
            "a\uFFFDb\uFFFD");  // unpaired surrogates
}

}  // namespace
}  // namespace kv
