// The choice of bars the ties, the web mesh and the splitting bars share: the cheapest of
// the choices offered in order, where a later one wins only when it is cheaper by more
// than a margin, so that of two nearly equal choices the one offered first (the smaller
// bar) stays. Internal to the reinforcement design.
#pragma once

#include <limits>

namespace kv {

template <class TChoice>
class TCheapestChoice {
 public:
  // Margin in the units of the costs offered.
  explicit TCheapestChoice(double Margin) : Margin(Margin) {}

  // Takes Choice when it is the cheapest so far by more than the margin.
  void Offer(const TChoice& Choice, double Cost) {
    if (!(Cost < BestCost - Margin)) return;
    Best = Choice;
    BestCost = Cost;
    Found = true;
  }

  bool Found = false;
  TChoice Best{};  // valid when Found

 private:
  double Margin;
  double BestCost = std::numeric_limits<double>::infinity();
};

// Tie and splitting bars: the cost of an area of n bars grows by this share per bar, so
// that fewer, larger bars win at similar areas; a choice cheaper by no more than the
// margin (mm2) leaves the smaller diameter.
inline constexpr double kBarSurcharge = 0.02;
inline constexpr double kBarCostMargin = 1;

}  // namespace kv
