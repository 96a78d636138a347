#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(Clock, UtcTextOfLocalTimes) {
  struct Case {
    TLocalTime Local;
    const char* Utc;
  };
  const Case cases[] = {
      {{2024, 3, 5, 10, 0, 0, 0}, "2024-03-05T10:00:00Z"},
      {{2024, 3, 5, 10, 7, 9, 60}, "2024-03-05T09:07:09Z"},
      {{2025, 1, 1, 0, 30, 0, 120}, "2024-12-31T22:30:00Z"},    // the year before
      {{2024, 2, 28, 23, 0, 0, -300}, "2024-02-29T04:00:00Z"},  // west of Greenwich, a leap day
      {{1970, 1, 1, 0, 0, 0, 60}, "1969-12-31T23:00:00Z"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UtcIsoText(c.Local), c.Utc) << c.Utc;
}

// The local time knows its distance from UTC, so that both describe one moment.
TEST(Clock, NowCarriesItsUtcOffset) {
  const TLocalTime now = LocalNow();
  EXPECT_GE(now.UtcOffsetMinutes, -12 * 60);
  EXPECT_LE(now.UtcOffsetMinutes, 14 * 60);
  SetFixedLocalTime(TLocalTime{2024, 3, 5, 10, 0, 0, 60});
  EXPECT_EQ(UtcIsoText(LocalNow()), "2024-03-05T09:00:00Z");
  SetFixedLocalTime(std::nullopt);
}

}  // namespace
}  // namespace kv
