// Valid design inputs spread over the whole admissible range, a quarter of the
// values drawn at the limits of their rules. Deterministic on every platform: the
// generator's sequence is fixed by the standard and the mapping to doubles is ours.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "design/KVTypes.h"

namespace kv::test {

class TInputSweep {
 public:
  explicit TInputSweep(std::uint32_t Seed) : Gen(Seed) {}

  TKVInput Next() {
    TKVInput in;
    SetInputDefaults(in);
    in.L = DrawMm(1000, 40000);
    in.H = DrawMm(500, 15000);
    in.Cover = DrawMm(15, 80);
    in.b = DrawMm(std::max(120.0, 2 * in.Cover + 40), 1000);
    in.a = DrawMm(100, std::floor(0.25 * in.L));
    // Room for the smallest opening beside both bearings and between both edges.
    const double freeLength = in.L - 2 * in.a - 300;
    const double freeHeight = in.H - 550;
    in.HasOpening = freeLength >= 200 && freeHeight >= 200 && Unit() < 0.7;
    if (in.HasOpening) {
      in.OpW = DrawMm(200, freeLength);
      in.OpX = DrawMm(in.a + 150, in.L - in.a - 150 - in.OpW);
      in.OpH = DrawMm(200, freeHeight);
      in.OpY = DrawMm(250, in.H - 300 - in.OpH);
    }
    in.gkTop = Draw(0, 300);
    in.qkTop = Draw(0, 200);
    in.gkBottom = Draw(0, 100);
    in.qkBottom = Draw(0, 100);
    in.GammaG = Draw(1.0, 1.35);
    in.GammaQ = Draw(1.0, 1.5);
    in.AlphaCC = Draw(0.8, 1.0);
    in.ConcreteClass = static_cast<int>(Draw(0, 6.999));
    return in;
  }

 private:
  // Uniform in [0, 1) from the top 53 bits of one 64-bit draw.
  double Unit() { return static_cast<double>(Gen() >> 11) * 0x1.0p-53; }
  // One of the two limits with probability 1/4, else uniform between them.
  double Draw(double lo, double hi) {
    const double u = Unit();
    if (u < 0.125) return lo;
    if (u < 0.25) return hi;
    return lo + (hi - lo) * Unit();
  }

  // Lengths in whole millimetres, so that sums of drawn lengths meet their limits exactly.
  double DrawMm(double lo, double hi) { return std::round(Draw(lo, hi)); }

  std::mt19937_64 Gen;
};

}  // namespace kv::test
