/*
 * Exercises TDrawing as an entity store. Its pen fields (Layer, Colour, LineWeight) are copied
 * into each entity as it is made. Clear empties the store and resets the pen but keeps Title.
 * Entities is sized ahead of use, so Count gives the number of entities drawn and Entities.size()
 * gives the storage. The file also checks the corner order of AddRect, the extents that GetExtents
 * takes over texts and shapes, and the colours AciToRgb gives.
 */
#include <gtest/gtest.h>

#include "drawing/KVDraw.h"

namespace kv {
namespace {

// A fresh pen means count 0, layer "0", colour 7 and weight 0.
void ExpectFreshPen(const TDrawing& D) {
  EXPECT_EQ(D.Count, 0);
  EXPECT_EQ(D.Layer, "0");
  EXPECT_EQ(D.Colour, 7);
  EXPECT_EQ(D.LineWeight, 0);
}

TEST(DrawingModel, NewAndClearedDrawingHaveResetPenAndKeepTitle) {
  TDrawing D;
  ExpectFreshPen(D);
  EXPECT_TRUE(D.Entities.empty());
  D.Title = "Geometrija";
  D.Layer = "KOTE";
  D.Colour = 3;
  D.LineWeight = 2;
  D.AddLine(0, 0, 1, 1);
  D.Clear();
  ExpectFreshPen(D);
  EXPECT_TRUE(D.Entities.empty());
  EXPECT_EQ(D.Title, "Geometrija");
}

// On the first add, Count 0 gives 2 × 0 + 64 = 64 slots. On the 65th add, Count 64 gives 2 × 64 +
// 64 = 192. Adds in between do not resize.
TEST(DrawingModel, StorageGrowsToTwiceCountPlus64) {
  TDrawing D;
  D.AddLine(0, 0, 1, 0);
  EXPECT_EQ(D.Entities.size(), 64u);
  for (int i = 1; i < 64; ++i)
    D.AddLine(0, 0, i, 0);
  EXPECT_EQ(D.Entities.size(), 64u);
  D.AddLine(0, 0, 64, 0);
  EXPECT_EQ(D.Count, 65);
  EXPECT_EQ(D.Entities.size(), 192u);
  EXPECT_EQ(D.Entities[64].X2, 64);
}

// NewEntity returns an index into Entities. The entity is a line with fill colour −1, no flags, no
// text or points, zero coordinates, and the current pen.
TEST(DrawingModel, NewEntityIsDefaultWithPenState) {
  TDrawing D;
  D.Layer = "ARMATURA";
  D.Colour = 5;
  D.LineWeight = 2;
  const int i = D.NewEntity();
  const TEntity& E = D.Entities[i];
  EXPECT_EQ(E.Kind, kEntLine);
  EXPECT_EQ(E.Layer, "ARMATURA");
  EXPECT_EQ(E.Colour, 5);
  EXPECT_EQ(E.Weight, 2);
  EXPECT_EQ(E.FillColour, -1);
  EXPECT_FALSE(E.Closed || E.Filled || E.Dashed);
  EXPECT_EQ(E.DimId, kDimNone);
  EXPECT_TRUE(E.Text.empty() && E.Points.empty());
  EXPECT_EQ(E.X1 + E.Y1 + E.X2 + E.Y2 + E.Radius + E.TextHeight + E.Angle, 0);
}

// AddCircle takes filled, fill colour, centre x, centre y and radius. A later pen change must
// leave entities already made unchanged.
TEST(DrawingModel, PenChangeLeavesEarlierEntities) {
  TDrawing D;
  D.Colour = 1;
  D.AddCircle(true, 3, 5, 6, 2);
  D.Colour = 5;
  D.Layer = "X";
  const TEntity& E = D.Entities[0];
  EXPECT_EQ(E.Colour, 1);
  EXPECT_EQ(E.Layer, "0");
  EXPECT_EQ(E.Kind, kEntCircle);
  EXPECT_TRUE(E.Filled);
  EXPECT_EQ(E.FillColour, 3);
  EXPECT_EQ(E.Radius, 2);
}

// The corners are (1,2) and (3,4). The points run (x1,y1), (x2,y1), (x2,y2), (x1,y2).
TEST(DrawingModel, RectIsClosedPolylineCounterClockwiseFromFirstCorner) {
  TDrawing D;
  D.AddRect(true, 254, 1, 2, 3, 4);
  const TEntity& E = D.Entities[0];
  ASSERT_EQ(E.Kind, kEntPolyline);
  ASSERT_EQ(E.Points.size(), 4u);
  const double expected[4][2] = {{1, 2}, {3, 2}, {3, 4}, {1, 4}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(E.Points[i].X, expected[i][0]);
    EXPECT_EQ(E.Points[i].Y, expected[i][1]);
  }
  EXPECT_TRUE(E.Closed && E.Filled);
  EXPECT_EQ(E.FillColour, 254);
}

TEST(DrawingModel, ExtentsOfTexts) {
  struct Case {
    const char* name;
    const char* text;
    THAlign hAlign;
    double angle;
    double minX, minY, maxX, maxY;
  };
  // Width is 0.65 of the height per character: "ABC" at height 10 is 19.5 wide, and the
  // two-character "čć" is 13 wide. The box runs up from the anchor whatever the vertical
  // alignment. At 90° the box is rotated, giving x from −10 to 0 and y centred on the anchor.
  const Case cases[] = {
      {"left", "ABC", THAlign::Left, 0, 0, 0, 19.5, 10},
      {"centre", "ABC", THAlign::Centre, 0, -9.75, 0, 9.75, 10},
      {"right", "ABC", THAlign::Right, 0, -19.5, 0, 0, 10},
      {"vertical", "ABC", THAlign::Centre, 90, -10, -9.75, 0, 9.75},
      {"characters not bytes", "čć", THAlign::Left, 0, 0, 0, 13, 10},
  };
  for (const Case& c : cases) {
    TDrawing D;
    D.AddText(c.text, c.hAlign, 0, 0, 10, TVAlign::Middle, c.angle);
    double x0, y0, x1, y1;
    D.GetExtents(x0, y0, x1, y1);
    EXPECT_DOUBLE_EQ(x0, c.minX) << c.name;
    EXPECT_DOUBLE_EQ(y0, c.minY) << c.name;
    EXPECT_DOUBLE_EQ(x1, c.maxX) << c.name;
    EXPECT_DOUBLE_EQ(y1, c.maxY) << c.name;
  }
}

// An empty drawing reports the unit box from 0 to 1. The circle at (10,0) with radius 2 sets max x
// to 12, and the polyline point sets min y to −7.
TEST(DrawingModel, ExtentsOfShapesAndOfEmptyDrawing) {
  TDrawing D;
  double x0, y0, x1, y1;
  D.GetExtents(x0, y0, x1, y1);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(y1, 1);
  D.AddLine(-5, 2, 3, 4);
  D.AddCircle(false, -1, 10, 0, 2);
  D.AddPolyline({MakePoint(0, -7), MakePoint(1, 1)}, false);
  D.GetExtents(x0, y0, x1, y1);
  EXPECT_EQ(x0, -5);
  EXPECT_EQ(y0, -7);
  EXPECT_EQ(x1, 12);
  EXPECT_EQ(y1, 4);
}

// Index 7 gives black, as does 10, which the palette does not list. −1 gives white.
TEST(DrawingModel, PaletteMapsKnownIndicesOthersBlackNegativeWhite) {
  struct Case {
    int index;
    int r, g, b;
  };
  const Case cases[] = {{1, 220, 0, 0},       {5, 0, 60, 230}, {30, 235, 120, 0}, {140, 0, 130, 210},
                        {254, 242, 242, 242}, {7, 0, 0, 0},    {10, 0, 0, 0},     {-1, 255, 255, 255}};
  for (const Case& c : cases) {
    std::uint8_t r, g, b;
    AciToRgb(c.index, r, g, b);
    EXPECT_EQ(r, c.r) << c.index;
    EXPECT_EQ(g, c.g) << c.index;
    EXPECT_EQ(b, c.b) << c.index;
  }
}

}  // namespace
}  // namespace kv
