/*
 * Gives the local wall-clock time, or a fixed time set for repeatable output, and turns such times
 * into a dotted date, seconds since 1970 and an ISO UTC text. The fixed time and LocalNow share
 * one mutex. A fixed time is returned unchanged until SetFixedLocalTime clears it with an empty
 * optional. TickMs reads the steady clock, so it suits measuring intervals, not dates.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace kv {
namespace {

std::mutex& FixedMutex() {
  static std::mutex m;
  return m;
}
std::optional<TLocalTime>& Fixed() {
  static std::optional<TLocalTime> fixed;
  return fixed;
}

}  // namespace

TLocalTime LocalNow() {
  {
    std::lock_guard<std::mutex> lock(FixedMutex());
    if (Fixed()) return *Fixed();
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // tm_gmtoff holds seconds east of UTC; it is kept in minutes, so 3600 becomes 60.
  localtime_r(&now, &tm);
  return TLocalTime{tm.tm_year + 1900,
                    tm.tm_mon + 1,
                    tm.tm_mday,
                    tm.tm_hour,
                    tm.tm_min,
                    tm.tm_sec,
                    static_cast<int>(tm.tm_gmtoff / 60)};
}

void SetFixedLocalTime(std::optional<TLocalTime> fixed) {
  std::lock_guard<std::mutex> lock(FixedMutex());
  Fixed() = fixed;
}

std::string DateText(const TLocalTime& t) {
  char buf[32];
  // Day, month and four-digit year, zero-padded and separated by dots.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.Day, t.Month, t.Year);
  return buf;
}

std::int64_t SecondsSince1970(const TLocalTime& t) {
  using namespace std::chrono;
  const sys_days day = year_month_day{year{t.Year}, month{static_cast<unsigned>(t.Month)},
                                      std::chrono::day{static_cast<unsigned>(t.Day)}};
  // The fields are counted as if they were UTC: whole days from the civil date times 86400, plus
  // the time of day. Subtracting the offset is left to the caller.
  return day.time_since_epoch().count() * 86400LL + t.Hour * 3600LL + t.Minute * 60LL + t.Second;
}

std::string UtcIsoText(const TLocalTime& t) {
  using namespace std::chrono;
  // The offset is taken away to reach UTC: 10:00:00 local at +120 minutes gives 08:00:00Z.
  const std::int64_t seconds = SecondsSince1970(t) - t.UtcOffsetMinutes * 60LL;
  // Floor division puts times before 1970 on the earlier day: -1 second gives day -1 with 86399
  // seconds into it, shown as 23:59:59.
  const sys_days day{days{seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400}};
  const std::int64_t inDay = seconds - day.time_since_epoch().count() * 86400LL;
  const year_month_day date{day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                static_cast<int>(inDay % 60));
  return buf;
}

std::int64_t TickMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kv
