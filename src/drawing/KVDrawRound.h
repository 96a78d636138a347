// Rounding shared by the drawing routines: every "nearest integer" of the drawings
// sends a half to the even neighbour.
#pragma once

#include <cmath>

namespace kv {

inline double RoundHalfEven(double Value) {
  const double down = std::floor(Value);
  const double rest = Value - down;
  if (rest > 0.5) return down + 1;
  if (rest < 0.5) return down;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

}  // namespace kv
