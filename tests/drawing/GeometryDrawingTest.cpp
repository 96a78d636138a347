/*
 * Tests the geometry drawing, built from a truss model that has only its grid and loads placed. It
 * checks the order of dimension identities with and without an opening, the top and hung load
 * arrows and their texts, and the span and information texts. It also checks that rebuilding gives
 * the same drawing and compares a small beam without an opening against a golden dump.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DrawTestSupport.h"
#include "analysis/KVTruss.h"

namespace kv {
namespace {

using test::DefaultBeam;
using test::DimIds;
using test::FindText;
using test::NoOpening;
using test::OnLayer;

// The grid and loads only: the geometry drawing reads no forces.
TTrussModel Built(const TKVInput& In) {
  TTrussModel M(In);
  M.PlaceLoads();
  return M;
}

// Counts polylines on the load layer whose first point lies at TipY, i.e. arrow heads tipped at
// that height.
int ArrowHeads(const TDrawing& D, double TipY) {
  int n = 0;
  for (const TEntity* e : OnLayer(D, "OPTERECENJE"))
    n += e->Kind == kEntPolyline && e->Points[0].Y == TipY ? 1 : 0;
  return n;
}

TEST(GeometryDrawing, DimensionIdentitiesInOrder) {
  TDrawing D;
  BuildGeometryDrawing(Built(DefaultBeam()), D);
  EXPECT_EQ(DimIds(D), (std::vector<int>{1, 3, 3, 11, 4, 5, 6, 7, 8, 9, 2}));
  // D is reused here, and the shorter list shows that a build replaces the earlier entities rather
  // than appending to them.
  BuildGeometryDrawing(Built(NoOpening()), D);
  EXPECT_EQ(DimIds(D), (std::vector<int>{1, 3, 3, 11, 2}));
  EXPECT_EQ(D.Title, "Geometrija");
}

TEST(GeometryDrawing, LoadsOnTopAndHungBetweenBearings) {
  TDrawing D;
  BuildGeometryDrawing(Built(DefaultBeam()), D);
  const double th = 75;
  EXPECT_EQ(ArrowHeads(D, 3000), 24);
  // Hung arrows point to 2.2 text heights below the bottom edge: -2.2 · 75 = -165.
  EXPECT_EQ(ArrowHeads(D, -2.2 * th), 20);
  ASSERT_NE(FindText(D, "g,k = 80.0 kN/m;  q,k = 40.0 kN/m"), nullptr);
  const TEntity* hung = FindText(D, "donji rub: g,k = 15.0 kN/m;  q,k = 10.0 kN/m");
  ASSERT_NE(hung, nullptr);
  EXPECT_EQ(hung->VAlign, TVAlign::Middle);

  TKVInput in = DefaultBeam();
  in.gkBottom = in.qkBottom = 0;
  TDrawing unloaded;
  BuildGeometryDrawing(Built(in), unloaded);
  EXPECT_EQ(ArrowHeads(unloaded, -2.2 * th), 0);
  // Removing the bottom loads drops 20 arrows of two entities each plus one line; the dimensions
  // are unchanged.
  EXPECT_EQ(unloaded.Count, D.Count - 2 * 20 - 1);
  EXPECT_EQ(DimIds(unloaded), DimIds(D));
}

TEST(GeometryDrawing, SpanAndInformationTexts) {
  TDrawing D;
  BuildGeometryDrawing(Built(DefaultBeam()), D);
  const TEntity* span = FindText(D, "L = 660");  // (L - a) / 10
  ASSERT_NE(span, nullptr);
  EXPECT_EQ(span->DimId, kDimSpan);
  EXPECT_EQ(span->Layer, "KOTE");
  const TEntity* info = FindText(D, "b = 25 cm, C30/37;  kote u cm");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->HAlign, THAlign::Right);
  // The information text is right-aligned at the beam end, x = 7000.
  EXPECT_EQ(info->X1, 7000);
  ASSERT_NE(FindText(D, "GEOMETRIJA I OPTEREĆENJE"), nullptr);
  // Every entity is on a named layer; nothing is left on layer "0".
  EXPECT_TRUE(OnLayer(D, "0").empty());
}

TEST(GeometryDrawing, RebuildingGivesTheSameDrawing) {
  const TTrussModel M = Built(DefaultBeam());
  TDrawing D;
  BuildGeometryDrawing(M, D);
  const std::string first = test::DumpEntities(D);
  // The second build into the same D must give an identical dump.
  BuildGeometryDrawing(M, D);
  EXPECT_EQ(test::DumpEntities(D), first);
}

TEST(GeometryDrawing, GoldenNoOpening) {
  TKVInput in = NoOpening();
  // A smaller beam without bottom loads keeps the golden file short.
  in.L = 4000;
  in.H = 2000;
  in.gkBottom = in.qkBottom = 0;
  TDrawing D;
  BuildGeometryDrawing(Built(in), D);
  test::ExpectGolden("geometry_no_opening", test::DumpEntities(D));
}

}  // namespace
}  // namespace kv
