// The program's clock: local date and time for drawings, reports and exchange
// files, and a millisecond tick for elapsed times. The local time can be fixed for the
// whole process: a batch run gives every file of every project one time (so projects
// side by side write what they write one at a time), and tests give a known date. The
// writers deep in the report, the Word document and the IFC file read it, which a value
// passed through every one of them would only repeat.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kv {

struct TLocalTime {
  int Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
  int UtcOffsetMinutes = 0;  // local time less UTC (60 for Central European winter time)
};

// The current local date and time, or the fixed one when a test set it.
TLocalTime LocalNow();
// Fixes (or, with nullopt, releases) the value LocalNow returns.
void SetFixedLocalTime(std::optional<TLocalTime> fixed);

// "dd.mm.yyyy" of a date.
std::string DateText(const TLocalTime& t);
// Seconds since 1970-01-01 00:00 of a local date and time taken as if it were UTC.
std::int64_t SecondsSince1970(const TLocalTime& t);

// The moment of a local date and time in UTC as ISO 8601 text, "yyyy-mm-ddThh:mm:ssZ"
// (the form document properties carry).
std::string UtcIsoText(const TLocalTime& t);

// Milliseconds of a monotonic clock, for elapsed times.
std::int64_t TickMs();

}  // namespace kv
