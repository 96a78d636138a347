#include <gtest/gtest.h>

#include "platform/Format.h"

namespace kv {
namespace {

TEST(Format, SpecifiersAndRegionalSeparator) {
  SetDecimalSeparator(',');
  EXPECT_EQ(Format("Težište (%.0f mm), util %.2f, %d%s%.0f, 100%%", {87.5, 1.2345, 12, "@", 32.0}),
            "Težište (88 mm), util 1,23, 12@32, 100%");
  SetDecimalSeparator('.');
  EXPECT_EQ(Format("%.2f|%.1f|%.3f", {1.2345, -0.05, 2.0}), "1.23|-0.1|2.000");
  EXPECT_EQ(Format("%s - %s", {std::string("a"), "b"}), "a - b");
}

TEST(Format, MissingOrUnknownSpecifiersAreHarmless) {
  SetDecimalSeparator('.');
  EXPECT_EQ(Format("a %s b %d", {"x"}), "a x b ");
  EXPECT_EQ(Format("%q %", {}), "%q %");
  EXPECT_EQ(Format("%d", {2.6}), "3");
}

}  // namespace
}  // namespace kv
