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
  localtime_r(&now, &tm);
  return TLocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void SetFixedLocalTime(std::optional<TLocalTime> fixed) {
  std::lock_guard<std::mutex> lock(FixedMutex());
  Fixed() = fixed;
}

std::string DateText(const TLocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.Day, t.Month, t.Year);
  return buf;
}

std::int64_t SecondsSince1970(const TLocalTime& t) {
  using namespace std::chrono;
  const sys_days day = year_month_day{year{t.Year}, month{static_cast<unsigned>(t.Month)},
                                      std::chrono::day{static_cast<unsigned>(t.Day)}};
  return day.time_since_epoch().count() * 86400LL + t.Hour * 3600LL + t.Minute * 60LL + t.Second;
}

std::int64_t TickMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kv
