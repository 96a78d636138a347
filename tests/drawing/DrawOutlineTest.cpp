/*
 * Tests arrows, horizontal and vertical dimensions, the text height and bearing depth taken from
 * the beam size, and DrawBeamOutline. All of these are checked by reading TDrawing entities at
 * fixed indices in the order they were added. Each dimension is two extension lines, a dimension
 * line, two ticks and a text. The outline tests expect the concrete outline first, the opening
 * next, then the bearing blocks and their hatching.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawTestSupport.h"
#include "drawing/KVDraw.h"

namespace kv {
namespace {

using test::DefaultBeam;

void ExpectLine(const TEntity& E, double X1, double Y1, double X2, double Y2) {
  EXPECT_EQ(E.Kind, kEntLine);
  EXPECT_DOUBLE_EQ(E.X1, X1);
  EXPECT_DOUBLE_EQ(E.Y1, Y1);
  EXPECT_DOUBLE_EQ(E.X2, X2);
  EXPECT_DOUBLE_EQ(E.Y2, Y2);
}

// When the start equals the end there is no direction for a head, so only the line is drawn.
TEST(DrawingArrow, ZeroLengthIsLineAlone) {
  TDrawing D;
  D.AddArrow(5, 5, 5, 5, 10);
  EXPECT_EQ(D.Count, 1);
}

// The size 10 sets the head length to 10 back from the tip at (0,0). The base width is 7, and the
// head takes the pen colour as its fill.
TEST(DrawingArrow, HeadIsFilledTriangleInPenColourAtTip) {
  TDrawing D;
  D.Colour = 3;
  D.AddArrow(0, 100, 0, 0, 10);
  ASSERT_EQ(D.Count, 2);
  ExpectLine(D.Entities[0], 0, 100, 0, 0);
  const TEntity& head = D.Entities[1];
  EXPECT_EQ(head.Kind, kEntPolyline);
  EXPECT_TRUE(head.Closed && head.Filled);
  EXPECT_EQ(head.FillColour, 3);
  ASSERT_EQ(head.Points.size(), 3u);
  EXPECT_DOUBLE_EQ(head.Points[0].Y, 0);
  EXPECT_DOUBLE_EQ(head.Points[1].Y, 10);
  EXPECT_DOUBLE_EQ(head.Points[2].Y, 10);
  EXPECT_DOUBLE_EQ(std::abs(head.Points[1].X - head.Points[2].X), 7);
}

// With size 10, the extension lines run 3.5 past the dimension line on its side, and the ticks are
// 45° slashes of ±3.5. The text is centred at x 3500, 2.5 above the line. When yDim equals yRef,
// the extension lines have zero length.
TEST(DrawingDimension, HorizontalExtensionLinesPassDimensionLineByTick) {
  struct Case {
    const char* name;
    double yDim, yRef, extEnd;
  };
  const Case cases[] = {{"below", -100, 0, -103.5}, {"above", 100, 0, 103.5}, {"on reference", 0, 0, 0}};
  for (const Case& c : cases) {
    TDrawing D;
    D.AddDimH("700", kDimTotalLength, 0, 7000, c.yDim, c.yRef, 10);
    ASSERT_EQ(D.Count, 6) << c.name;
    ExpectLine(D.Entities[0], 0, c.yRef, 0, c.extEnd);
    ExpectLine(D.Entities[1], 7000, c.yRef, 7000, c.extEnd);
    ExpectLine(D.Entities[2], 0, c.yDim, 7000, c.yDim);
    ExpectLine(D.Entities[3], -3.5, c.yDim - 3.5, 3.5, c.yDim + 3.5);
    ExpectLine(D.Entities[4], 6996.5, c.yDim - 3.5, 7003.5, c.yDim + 3.5);
    const TEntity& T = D.Entities[5];
    EXPECT_EQ(T.Kind, kEntText);
    EXPECT_EQ(T.Text, "700");
    EXPECT_EQ(T.HAlign, THAlign::Centre);
    EXPECT_EQ(T.VAlign, TVAlign::Baseline);
    EXPECT_DOUBLE_EQ(T.X1, 3500);
    EXPECT_DOUBLE_EQ(T.Y1, c.yDim + 2.5);
    EXPECT_EQ(T.DimId, kDimTotalLength);
  }
}

// With size 20, the extension lines reach −207, which is 7 past the line at −200. The text stands
// 5 left of the line, rotated 90°. Only the text carries kDimHeight, so it is the one editable
// entity.
TEST(DrawingDimension, VerticalTextLeftOfLineRotatedAndOnlyTextEditable) {
  TDrawing D;
  D.AddDimV("300", kDimHeight, 0, 3000, -200, 0, 20);
  ASSERT_EQ(D.Count, 6);
  ExpectLine(D.Entities[0], 0, 0, -207, 0);
  ExpectLine(D.Entities[1], 0, 3000, -207, 3000);
  ExpectLine(D.Entities[2], -200, 0, -200, 3000);
  ExpectLine(D.Entities[3], -207, -7, -193, 7);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(D.Entities[i].DimId, kDimNone);
  const TEntity& T = D.Entities[5];
  EXPECT_DOUBLE_EQ(T.X1, -205);
  EXPECT_DOUBLE_EQ(T.Y1, 1500);
  EXPECT_EQ(T.Angle, 90);
  EXPECT_EQ(T.HAlign, THAlign::Centre);
  EXPECT_EQ(T.DimId, kDimHeight);
}

TEST(DrawingShared, TextHeightAndBearingDepth) {
  struct Case {
    double L, H, th, bd;
  };
  // 6650 / 475 = 14 exactly; 7125 / 475 = 15; 6887.5 / 475 = 14.5 goes to 14.
  const Case cases[] = {{1000, 500, 20, 40},     {7000, 3000, 75, 180},   {6650, 1000, 70, 140},
                        {6887.5, 1000, 70, 140}, {7362.5, 1000, 80, 160}, {7000, 6000, 100, 360}};
  // 7362.5 / 475 = 15.5 goes up to 16, giving a text height of 80, so halves go to the even
  // number. In these cases the bearing depth is the larger of twice the text height and 0.06 H:
  // for example 140 at H 1000, and 360 at H 6000.
  for (const Case& c : cases) {
    TKVInput in = DefaultBeam();
    in.L = c.L;
    in.H = c.H;
    EXPECT_EQ(DrawingTextHeight(in), c.th) << c.L << " x " << c.H;
    EXPECT_DOUBLE_EQ(BearingDepth(in), c.bd) << c.L << " x " << c.H;
  }
}

TEST(DrawingShared, OutlineEntityCountsAndLayers) {
  TKVInput in = DefaultBeam();
  in.HasOpening = false;
  TDrawing D;
  DrawBeamOutline(D, in, true);
  // 21 entities without an opening, 24 with one. Later indices below depend on this order.
  EXPECT_EQ(D.Count, 21);
  in.HasOpening = true;
  D.Clear();
  DrawBeamOutline(D, in, false);
  ASSERT_EQ(D.Count, 24);
  EXPECT_EQ(D.Entities[0].Layer, "BETON");
  EXPECT_FALSE(D.Entities[0].Filled);
  EXPECT_EQ(D.Entities[1].Layer, "OTVOR");
  EXPECT_TRUE(D.Entities[1].Filled);
  // The opening is filled with colour −1, which the palette maps to white.
  EXPECT_EQ(D.Entities[1].FillColour, -1);
  EXPECT_EQ(D.Entities[1].Weight, 2);
  EXPECT_EQ(D.Entities[2].Colour, 9);
  EXPECT_EQ(D.Entities[4].Layer, "LEZAJ");
  EXPECT_EQ(D.Entities[4].FillColour, 252);
}

TEST(DrawingShared, HatchingStaysInsideBearingBlocks) {
  TKVInput in = DefaultBeam();
  in.HasOpening = false;
  TDrawing D;
  DrawBeamOutline(D, in, true);
  const double bd = BearingDepth(in);
  // From index 3 on, entities alternate between the left and right bearing blocks. Each hatch line
  // is 45°, starts at the block bottom −bd, stays at or below 0, and stays within its block's x
  // range.
  for (int i = 3; i < D.Count; ++i) {
    const TEntity& E = D.Entities[i];
    const bool left = (i - 3) % 2 == 0;
    const double x0 = left ? 0 : in.L - in.a, x1 = x0 + in.a;
    EXPECT_EQ(E.Weight, 0);
    EXPECT_GE(E.X1, x0);
    EXPECT_LE(E.X2, x1);
    EXPECT_EQ(E.Y1, -bd);
    EXPECT_LE(E.Y2, 0);
    EXPECT_NEAR(E.X2 - E.X1, E.Y2 - E.Y1, 1e-9);  // 45 degrees
  }
}

}  // namespace
}  // namespace kv
