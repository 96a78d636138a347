// Steel totals per diameter, concrete volume, formwork and steel content.
#include <gtest/gtest.h>

#include "ReinfTestSupport.h"

namespace kv {
namespace {

using test::DefaultBeam;
using test::NoOpening;

TEST(Quantities, ConcreteAndFormwork) {
  struct Case {
    const char* name;
    TKVInput in;
    double volume, formwork;
  } cases[] = {{"default beam", DefaultBeam(), 4.95, 43.95}, {"no opening", NoOpening(), 5.25, 45.25}};
  for (const Case& c : cases) {
    TTrussModel m(c.in);
    TReinfDesign d(m);
    d.ComputeQuantities();
    EXPECT_NEAR(d.ConcreteVolume, c.volume, 1e-12) << c.name;
    EXPECT_NEAR(d.FormworkArea, c.formwork, 1e-12) << c.name;
    // No positions: no totals and no steel content.
    EXPECT_EQ(d.SteelPerM3, 0) << c.name;
    EXPECT_TRUE(d.Totals.empty());
  }
}

TEST(Quantities, TotalsPerDiameterAscending) {
  TTrussModel m(DefaultBeam());
  TReinfDesign d(m);
  const int twelve = d.AddPosition(TBarShape::Straight, "a", 12, 1);
  for (int i = 0; i < 100; ++i)
    d.AddBar(twelve, {BarPoint(0, 0, 0), BarPoint(3000, 0, 0)});
  const int eight = d.AddPosition(TBarShape::Straight, "b", 8, 5);
  d.AddBar(eight, {BarPoint(0, 0, 0), BarPoint(1000, 0, 0)});
  // 8.05 mm counts under the 8 mm total: 1000 + 500 mm = 1.5 m.
  const int eightAgain = d.AddPosition(TBarShape::U, "c", 8.05, 140);
  d.AddBar(eightAgain, {BarPoint(0, 0, 0), BarPoint(500, 0, 0)});
  // A diameter without bars still gets a total, of zero length.
  d.AddPosition(TBarShape::Straight, "no bars", 14, 2);
  d.ComputeQuantities();
  ASSERT_EQ(d.Totals.size(), 3u);
  EXPECT_EQ(d.Totals[0].Diameter, 8);
  EXPECT_DOUBLE_EQ(d.Totals[0].LengthM, 1.5);
  EXPECT_EQ(d.Totals[1].Diameter, 12);
  EXPECT_DOUBLE_EQ(d.Totals[1].LengthM, 300);
  // One hundred 3 m bars: 300 m at about 0.888 kg/m.
  EXPECT_NEAR(d.Totals[1].Mass, 266.3, 0.05);
  EXPECT_EQ(d.Totals[2].Diameter, 14);
  EXPECT_EQ(d.Totals[2].LengthM, 0);
  EXPECT_DOUBLE_EQ(d.TotalMass, d.Totals[0].Mass + d.Totals[1].Mass + d.Totals[2].Mass);
  EXPECT_DOUBLE_EQ(d.SteelPerM3, d.TotalMass / 4.95);
  // 100 + 1 + 1 bars.
  EXPECT_EQ(BarCount(d), 102);
}

}  // namespace
}  // namespace kv
