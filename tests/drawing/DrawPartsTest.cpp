/*
 * Tests the load-arrow helpers. Top arrows span the whole beam and end with a load line, a short
 * tall beam keeps eight intervals, and hanging arrows stay between the bearings. Arrow heads are
 * counted as polylines, and each one's first point is taken as its tip.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DrawTestSupport.h"
#include "drawing/KVDrawBuild.h"

namespace kv {
namespace {

using test::DefaultBeam;

// Returns the X of the first point of every polyline, in drawing order, so front and back are the
// first and last arrows drawn.
std::vector<double> ArrowTipsX(const TDrawing& D) {
  std::vector<double> tips;
  for (int i = 0; i < D.Count; ++i)
    if (D.Entities[i].Kind == kEntPolyline) tips.push_back(D.Entities[i].Points[0].X);
  return tips;
}

TEST(DrawingLoads, DefaultBeamHas24TopArrowsFromEndToEndAndALoadLine) {
  const TKVInput in = DefaultBeam();
  TDrawing D;
  DrawTopLoadArrows(D, in, 75);
  // 23 intervals give 24 arrows, one at each interval end from 0 to 7000 mm.
  EXPECT_EQ(LoadArrowIntervals(in, 75), 23);
  const std::vector<double> tips = ArrowTipsX(D);
  ASSERT_EQ(tips.size(), 24u);
  EXPECT_EQ(tips.front(), 0);
  EXPECT_DOUBLE_EQ(tips.back(), 7000);
  // Two entities per arrow, 24 of them polyline heads, and one line last: 2 · 24 + 1 = 49.
  EXPECT_EQ(D.Count, 2 * 24 + 1);
  const TEntity& line = D.Entities[D.Count - 1];
  // The load line sits three text heights above the top edge: 3000 + 3 · 75 = 3225.
  EXPECT_EQ(line.Y1, 3000 + 3 * 75);
  EXPECT_EQ(line.X2, 7000);
}

TEST(DrawingLoads, ShortTallBeamKeepsEightIntervals) {
  TKVInput in = DefaultBeam();
  in.L = 3000;
  in.H = 6000;  // th = 100, L / (4 th) = 7.5
  // The expected count is eight, above the 7.5 that the quotient gives.
  EXPECT_EQ(LoadArrowIntervals(in, DrawingTextHeight(in)), 8);
}

TEST(DrawingLoads, HangingArrowsOnlyBetweenBearings) {
  const TKVInput in = DefaultBeam();
  TDrawing D;
  DrawHangingLoadArrows(D, in, 75);
  const std::vector<double> tips = ArrowTipsX(D);
  ASSERT_FALSE(tips.empty());
  for (double x : tips) {
    EXPECT_GE(x, 400);
    EXPECT_LE(x, 6600);
  }
  EXPECT_EQ(tips.size(), 20u);  // k = 2 .. 21 of 23 intervals of 304.3 mm
}

}  // namespace
}  // namespace kv
