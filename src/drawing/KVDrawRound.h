// Rounding shared by the drawing routines: every "nearest integer" of the drawings
// sends a half to the even neighbour.
#pragma once

#include <cmath>

namespace kv {

inline double RoundHalfEven(double Value) {
  const double Down = std::floor(Value);
  const double Rest = Value - Down;
  if (Rest > 0.5) return Down + 1;
  if (Rest < 0.5) return Down;
  return std::fmod(Down, 2.0) == 0 ? Down : Down + 1;
}

}  // namespace kv
