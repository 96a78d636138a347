// The simplex's tolerances and limits, named once for the solver and for the plain
// version of the method the tests hold it to: both must decide every comparison alike.
// BScale is the largest |B[i]|, at least 1.
#pragma once

namespace kv {

inline constexpr double kPriceTol = 1e-9;         // a reduced cost must pass it for its column to enter
inline constexpr double kPivotTol = 1e-9;         // |alpha| below this sets no step limit
inline constexpr double kTieTol = 1e-12;          // ratios this close are equal; lower basic index leaves
inline constexpr double kDegenerateStep = 1e-10;  // times BScale: shorter steps count as degenerate
inline constexpr int kDegenerateRun = 60;         // more degenerate steps in a row switch on anti-cycling
inline constexpr int kIterationLimit = 60000;     // over both phases
inline constexpr double kFeasibilityTol = 1e-6;   // times BScale: phase-1 residual allowed

}  // namespace kv
