#include <gtest/gtest.h>

#include "LocaleSupport.h"
#include "platform/Format.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

struct RenderCase {
  const char* text;
  const char* plain;
  const char* html;
};

TEST(ReportMarkup, RendersTokensDiameterAndEscapes) {
  const RenderCase cases[] = {
      {"{x}", "*", "&#183;"},
      {"{le}", "<=", "&#8804;"},
      {"{ge}", ">=", "&#8805;"},
      {"{S}F,Ed", "Suma F,Ed", "&#931;F,Ed"},
      {"{s},Rd,max", "s,Rd,max", "&#963;,Rd,max"},
      {"{n}' = 1", "v' = 1", "&#957;' = 1"},
      {"{g}{a}{e}{t}{r}{w}", "gaetathrow", "&#947;&#945;&#951;&#952;&#961;&#969;"},
      {"mm{2} m{3}", "mm^2 m^3", "mm&#178; m&#179;"},
      {"45{deg}", "45 st.", "45&#176;"},
      // Names are case-sensitive; anything else between braces is plain text.
      {"{G}", "{G}", "{G}"},
      {"{x }", "{x }", "{x }"},
      {"{}", "{}", "{}"},
      {"{<b>}", "{<b>}", "{&lt;b&gt;}"},
      // The first brace's name starts with a brace, so only the second brace is a token.
      {"{{le}", "{<=", "{&#8804;"},
      // An unclosed token at the very end still renders; a lone brace stays.
      {"a {le", "a <=", "a &#8804;"},
      {"a {", "a {", "a {"},
      {"6@16 i @14/100", "6fi16 i fi14/100", "6&Oslash;16 i &Oslash;14/100"},
      {"<a & \"b\">", "<a & \"b\">", "&lt;a &amp; &quot;b&quot;&gt;"},
      // Croatian letters are characters of the page's code page; Greek is not.
      {"čćšžđ ČĆŠŽĐ", "čćšžđ ČĆŠŽĐ", "čćšžđ ČĆŠŽĐ"},
      {"α{a}", "αa", "&#945;&#945;"},
      {"", "", ""},
  };
  for (const RenderCase& c : cases) {
    EXPECT_EQ(RenderMarkup(c.text, true), c.plain) << c.text;
    EXPECT_EQ(RenderMarkup(c.text, false), c.html) << c.text;
  }
}

TEST(ReportMarkup, TokenTable) {
  struct Case {
    const char* name;
    char32_t code;
    const char* plain;
  };
  const Case cases[] = {
      {"g", 947, "g"},
      {"s", 963, "s"},
      {"n", 957, "v"},
      {"a", 945, "a"},
      {"e", 951, "eta"},
      {"t", 952, "th"},
      {"r", 961, "ro"},
      {"w", 969, "w"},
      {"S", 931, "Suma "},
      {"le", 8804, "<="},
      {"ge", 8805, ">="},
      {"x", 183, "*"},
      {"2", 178, "^2"},
      {"3", 179, "^3"},
      {"deg", 176, " st."},
      // Not tokens: the code is 0 and the plain text is the name itself.
      {"G", 0, "G"},
      {"", 0, ""},
      {"lee", 0, "lee"},
      {"{le", 0, "{le"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkupCode(c.name), c.code) << c.name;
    EXPECT_EQ(MarkupPlain(c.name), c.plain) << c.name;
  }
}

TEST(ReportMarkup, HtmlEscape) {
  struct Case {
    char32_t ch;
    const char* html;
  };
  const Case cases[] = {
      {U'"', "&quot;"}, {U'&', "&amp;"}, {U'<', "&lt;"}, {U'>', "&gt;"},   {U'a', "a"},
      {U'\'', "'"},     {U'č', "č"},     {U'°', "°"},    {U'α', "&#945;"}, {U'€', "€"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HtmlEscape(c.ch), c.html) << static_cast<unsigned long>(c.ch);
}

TEST(ReportMarkup, ReportNumberUsesCommaWhateverTheProcessLocale) {
  struct Case {
    int decimals;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {2, 3.14159, "3,14"},         {0, 7000, "7000"}, {1, -12.5, "-12,5"}, {3, 0.25, "0,250"},
      {4, 1234567, "1234567,0000"}, {1, 19.8, "19,8"},
  };
  for (const char* locale : {"C", test::kCommaLocales[0]}) {
    test::TScopedLocale scoped(locale);
    ASSERT_TRUE(scoped.Active()) << locale;
    for (const Case& c : cases)
      EXPECT_EQ(ReportNumber(c.decimals, c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace kv
