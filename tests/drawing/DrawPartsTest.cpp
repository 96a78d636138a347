#include <gtest/gtest.h>

#include <vector>

#include "DrawTestSupport.h"
#include "drawing/KVDrawBuild.h"

namespace kv {
namespace {

using test::DefaultBeam;

std::vector<double> ArrowTipsX(const TDrawing& D) {
  std::vector<double> Tips;
  for (int i = 0; i < D.Count; ++i)
    if (D.Entities[i].Kind == kEntPolyline) Tips.push_back(D.Entities[i].Points[0].X);
  return Tips;
}

TEST(DrawingLoads, DefaultBeamHas24TopArrowsFromEndToEndAndALoadLine) {
  const TKVInput In = DefaultBeam();
  TDrawing D;
  DrawTopLoadArrows(D, In, 75);
  EXPECT_EQ(LoadArrowIntervals(In, 75), 23);
  const std::vector<double> Tips = ArrowTipsX(D);
  ASSERT_EQ(Tips.size(), 24u);
  EXPECT_EQ(Tips.front(), 0);
  EXPECT_DOUBLE_EQ(Tips.back(), 7000);
  EXPECT_EQ(D.Count, 2 * 24 + 1);
  const TEntity& Line = D.Entities[D.Count - 1];
  EXPECT_EQ(Line.Y1, 3000 + 3 * 75);
  EXPECT_EQ(Line.X2, 7000);
}

TEST(DrawingLoads, ShortTallBeamKeepsEightIntervals) {
  TKVInput In = DefaultBeam();
  In.L = 3000;
  In.H = 6000;  // th = 100, L / (4 th) = 7.5
  EXPECT_EQ(LoadArrowIntervals(In, DrawingTextHeight(In)), 8);
}

TEST(DrawingLoads, HangingArrowsOnlyBetweenBearings) {
  const TKVInput In = DefaultBeam();
  TDrawing D;
  DrawHangingLoadArrows(D, In, 75);
  const std::vector<double> Tips = ArrowTipsX(D);
  ASSERT_FALSE(Tips.empty());
  for (double x : Tips) {
    EXPECT_GE(x, 400);
    EXPECT_LE(x, 6600);
  }
  EXPECT_EQ(Tips.size(), 20u);  // k = 2 .. 21 of 23 intervals of 304.3 mm
}

}  // namespace
}  // namespace kv
