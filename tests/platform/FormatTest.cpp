#include <gtest/gtest.h>

#include "LocaleSupport.h"
#include "platform/Format.h"

namespace kv {
namespace {

// A text for people writes the decimal comma, whatever the process locale: the C one, or
// one whose C library functions write a comma themselves.
TEST(Format, SpecifiersWriteTheDecimalCommaUnderEveryLocale) {
  for (const char* locale : {"C", test::kCommaLocales[0], test::kCommaLocales[1]}) {
    test::TScopedLocale scoped(locale);
    ASSERT_TRUE(scoped.Active()) << locale;
    EXPECT_EQ(Format("Težište (%.0f mm), util %.2f, %d%s%.0f, 100%%", {87.5, 1.2345, 12, "@", 32.0}),
              "Težište (88 mm), util 1,23, 12@32, 100%")
        << locale;
    EXPECT_EQ(Format("%.2f|%.1f|%.3f|%.1f", {1.2345, -0.05, 2.0, 1e15}),
              "1,23|-0,1|2,000|1,00000000000000E+015")
        << locale;
    EXPECT_EQ(FixedText(7000.25, 4, '.'), "7000.2500") << locale;
  }
  EXPECT_EQ(Format("%s - %s", {std::string("a"), "b"}), "a - b");
}

TEST(Format, MissingOrUnknownSpecifiersAreHarmless) {
  EXPECT_EQ(Format("a %s b %d", {"x"}), "a x b ");
  EXPECT_EQ(Format("%q %", {}), "%q %");
  EXPECT_EQ(Format("%d", {2.6}), "3");
}

}  // namespace
}  // namespace kv
