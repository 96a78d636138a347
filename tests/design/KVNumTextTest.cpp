#include <gtest/gtest.h>

#include <cmath>

#include "LocaleSupport.h"
#include "design/KVTypes.h"
#include "platform/Format.h"

namespace kv {
namespace {

// The marks are fixed: the process locale (a Croatian one writes and reads a comma in the
// C library) changes neither the text nor what is read.
TEST(NumberText, FixedMarkWhateverTheProcessLocale) {
  struct Case {
    double value;
    int digits;
    const char* point;
    const char* comma;
  } cases[] = {
      {7000, 1, "7000.0", "7000,0"},
      {1.35, 3, "1.350", "1,350"},
      {2.5, 0, "3", "3"},
      {-2.5, 0, "-3", "-3"},
      {0.125, 2, "0.13", "0,13"},
      {-0.004, 2, "0.00", "0,00"},
      {1234567.891, 2, "1234567.89", "1234567,89"},
      {0.05, 1, "0.1", "0,1"},
      {999.96, 1, "1000.0", "1000,0"},
      {-12.5, 1, "-12.5", "-12,5"},
      {1e15, 0, "1.00000000000000E+015", "1,00000000000000E+015"},
  };
  for (const char* locale : {"C", test::kCommaLocales[0], test::kCommaLocales[1]}) {
    test::TScopedLocale scoped(locale);
    ASSERT_TRUE(scoped.Active()) << locale;
    for (const Case& c : cases) {
      EXPECT_EQ(FloatToTextPoint(c.value, c.digits), c.point) << locale << " " << c.value;
      EXPECT_EQ(FloatToTextComma(c.value, c.digits), c.comma) << locale << " " << c.value;
      double read = 0;  // the text reads back as the number it shows
      EXPECT_TRUE(TextToNumber(c.point, read)) << locale << " " << c.point;
      EXPECT_EQ(FloatToTextPoint(read, c.digits), c.point) << locale;
    }
    EXPECT_EQ(TextToFloat("1.350", 0), 1.35) << locale;
    EXPECT_EQ(TextToFloat("80,750", 0), 80.75) << locale;
  }
}

TEST(NumberText, TextToFloatAcceptsEitherMark) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"  12,5 ", 12.5}, {"12.5", 12.5}, {"", -1},      {"abc", -1},  {"1e3", 1000}, {"-4.25E-1", -0.425},
      {"1.234,5", -1},   {"\t7\r\n", 7}, {"1e999", -1}, {"+.5", 0.5}, {"5.", 5},     {"1e", -1},
      {".", -1},         {"1 2", -1},    {"nan", -1},   {"inf", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextToFloat(c.text, -1), c.expected) << c.text;
}

// What a project file may hold as a number: a finite one, either decimal mark; a
// failure leaves the value as it was.
TEST(NumberText, TextToNumberTakesOnlyFiniteNumbers) {
  const std::string huge = "1" + std::string(400, '0');
  const std::string tiny = "0." + std::string(400, '0') + "1";
  struct Case {
    std::string Text;
    bool Read;
    double Value;
  } cases[] = {
      {"7000.5", true, 7000.5}, {" 7000,5 ", true, 7000.5}, {"-1e3", true, -1000},
      {tiny, true, 0},          {"1e-310", true, 1e-310},   {"", false, 0},
      {"NaN", false, 0},        {"-inf", false, 0},         {"0x1p3", false, 0},
      {"1e309", false, 0},      {huge, false, 0},           {"12abc", false, 0},
  };
  for (const Case& c : cases) {
    double value = 42;
    EXPECT_EQ(TextToNumber(c.Text, value), c.Read) << c.Text;
    EXPECT_EQ(value, c.Read ? c.Value : 42) << c.Text;
  }
}

TEST(NumberText, RoundUpTo) {
  EXPECT_EQ(RoundUpTo(101, 50), 150);
  EXPECT_EQ(RoundUpTo(100, 50), 100);
  EXPECT_EQ(RoundUpTo(100.00000001, 50), 100);  // rounding noise stays at the multiple
  EXPECT_EQ(RoundUpTo(37, 0), 37);
  EXPECT_EQ(RoundUpTo(37, -5), 37);
  EXPECT_EQ(RoundUpTo(6941.2, 10), 6950);
}

TEST(BarHelpers, AreaAndMass) {
  EXPECT_NEAR(BarArea(12), 113.10, 5e-3);
  EXPECT_NEAR(BarMassPerMetre(12), 0.888, 5e-4);
  EXPECT_NEAR(BarMassPerMetre(10), 0.617, 5e-4);
  EXPECT_NEAR(BarMassPerMetre(8), 0.395, 5e-4);
}

TEST(AsciiText, ReducesByWindows1250Bytes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Zidni nosač ZN-1", "Zidni nosac ZN-1"},
      {"građevina", "gradevina"},
      {"ŠŽšžĆČćčĐđ", "SZszCCccDd"},
      {"red\r\nnovi", "rednovi"},
      {"20 °C", "20 _C"},
      {"x\x7Fy", "xy"},
      {"日", "?"},  // not in the code page: "?" after conversion
  };
  for (const Case& c : cases)
    EXPECT_EQ(AsciiText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kv
