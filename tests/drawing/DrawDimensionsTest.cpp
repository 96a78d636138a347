// Centimetre texts of the drawings and the panel, and the editable dimensions.
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "drawing/KVDraw.h"

namespace kv {
namespace {

using test::DefaultBeam;

TEST(DrawingShared, CentimetreTexts) {
  struct Case {
    double mm;
    const char* text;
  };
  // FormatCm divides by 10 and keeps one decimal, written with a comma. It drops a decimal that
  // reads 0: 325 gives "32,5", and 999.6 gives 99.96, which rounds to 100.0 and is shown as "100".
  const Case cases[] = {{3000, "300"}, {325, "32,5"}, {999.6, "100"},
                        {7000, "700"}, {0, "0"},      {1234, "123,4"}};
  for (const Case& c : cases)
    EXPECT_EQ(FormatCm(c.mm), c.text) << c.mm;
}

TEST(CmTextTest, WholeCentimetresWithoutDecimalsOthersWithOne) {
  // The value is rounded to one decimal after dividing by 10. So 7000.5 becomes 700.05 and then
  // "700,1", and 1234.96 becomes 123.496 and then "123,5". The sign is kept: -450 gives "-45".
  const std::pair<double, const char*> cases[] = {
      {7000, "700"}, {125, "12,5"}, {30, "3"},     {7000.5, "700,1"}, {1234.96, "123,5"},
      {4, "0,4"},    {0, "0"},      {-450, "-45"}, {999.97, "100"},   {25, "2,5"}};
  for (const auto& [mm, text] : cases)
    EXPECT_EQ(CmText(mm), text) << mm;
}

// A drawing drops a decimal that reads 0; the panel keeps it unless the length is
// whole to 0.05 mm.
TEST(CmTextTest, PanelKeepsTheDecimalADrawingDrops) {
  struct Case {
    double mm;
    const char* drawing;
    const char* panel;
  };
  // 999.94 mm is 0.06 mm short of a whole centimetre, so the panel keeps "100,0". 999.96 mm is
  // within 0.05 mm of 1000, so both texts read "100".
  const Case cases[] = {{999.6, "100", "100,0"},
                        {1000.4, "100", "100,0"},
                        {999.94, "100", "100,0"},
                        {999.96, "100", "100"},
                        {999.4, "99,9", "99,9"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCm(c.mm), c.drawing) << c.mm;
    EXPECT_EQ(CmText(c.mm), c.panel) << c.mm;
  }
}

TEST(DrawingShared, DimensionLabels) {
  EXPECT_EQ(DimensionLabel(kDimTotalLength), "Ukupna duljina L");
  EXPECT_EQ(DimensionLabel(kDimOpeningWidth), "Širina otvora");
  EXPECT_EQ(DimensionLabel(kDimClearSpan), "Svijetli razmak oslonaca");
  EXPECT_EQ(DimensionLabel(kDimNone), "");
  // 19 is outside every identity this test names, so it gets an empty label, as kDimNone does.
  EXPECT_EQ(DimensionLabel(static_cast<TDimId>(19)), "");
}

TEST(DimensionTest, EachDimensionSetsTheValueItShows) {
  struct TCase {
    TDimId Id;
    int Number;  // the identity the drawings carry
    const char* Label;
    double Shown;  // mm, of the default beam
  };
  // The shown values fit together. The span 6600 is 7000 less one bearing of 400, and the clear
  // span 6200 is 7000 less two bearings. The opening runs 3900 + 1000 + 1300 = 6200 across and 900
  // + 1200 + 900 = 3000 = H up.
  const TCase cases[] = {{kDimTotalLength, 1, "Ukupna duljina L", 7000},
                         {kDimHeight, 2, "Visina H", 3000},
                         {kDimBearing, 3, "Duljina oslonca a", 400},
                         {kDimLeftToOpening, 4, "Razmak lijevi oslonac - otvor", 3900},
                         {kDimOpeningWidth, 5, "Širina otvora", 1000},
                         {kDimOpeningToRight, 6, "Razmak otvor - desni oslonac", 1300},
                         {kDimBelowOpening, 7, "Visina ispod otvora", 900},
                         {kDimOpeningHeight, 8, "Visina otvora", 1200},
                         {kDimAboveOpening, 9, "Visina iznad otvora", 900},
                         {kDimThickness, 10, "Debljina b", 250},
                         {kDimSpan, 11, "Raspon (osi oslonaca)", 6600},
                         {kDimClearSpan, 12, "Svijetli razmak oslonaca", 6200}};
  const TKVInput defaults = DefaultBeam();
  for (const TCase& c : cases) {
    EXPECT_EQ(static_cast<int>(c.Id), c.Number);
    EXPECT_EQ(DimensionLabel(c.Id), c.Label);
    EXPECT_DOUBLE_EQ(DimensionValue(defaults, c.Id), c.Shown) << c.Id;
    TKVInput input = defaults;
    // Each dimension must read back exactly the value written through it.
    SetDimensionValue(input, c.Id, c.Shown + 50);
    EXPECT_DOUBLE_EQ(DimensionValue(input, c.Id), c.Shown + 50) << c.Id;
  }
  // The clear distances move the opening and keep its size.
  TKVInput input = defaults;
  // Setting the right clear distance keeps the width of 1000 and moves the opening. OpX becomes
  // 7000 − 400 − 1000 − 1000 = 4600.
  SetDimensionValue(input, kDimOpeningToRight, 1000);
  EXPECT_EQ(input.OpW, 1000);
  EXPECT_EQ(input.OpX, 4600);
  // Setting the distance above keeps OpH at 1200. OpY becomes 3000 − 1000 − 1200 = 800.
  SetDimensionValue(input, kDimAboveOpening, 1000);
  EXPECT_EQ(input.OpH, 1200);
  EXPECT_EQ(input.OpY, 800);
  // An unknown identity shows nothing and changes nothing.
  EXPECT_EQ(DimensionValue(defaults, static_cast<TDimId>(19)), 0);
  EXPECT_EQ(DimensionValue(defaults, kDimNone), 0);
  // Writing through kDimNone or an unknown identity must leave the input as it was. L is checked
  // as the witness.
  SetDimensionValue(input, kDimNone, 1);
  SetDimensionValue(input, static_cast<TDimId>(19), 1);
  EXPECT_EQ(input.L, 7000);
}

}  // namespace
}  // namespace kv
