/*
 * Tests the canvas: fitting a TDrawing into a pixel rectangle, painting it with QPainter through
 * RenderDrawing, hit-testing editable dimension texts, and the colour, text, bitmap and logo
 * helpers. The helpers below build a frame that maps at one pixel per millimetre, paint onto a
 * white RGB32 image, and count pixels that match a colour predicate inside a rectangle. Most
 * checks therefore compare ink counts in regions, not whole images. Each test builds its own
 * drawing, so tests share no state.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <string>

#include "analysis/TestBeams.h"
#include "canvas/KVCanvas.h"

namespace kv {
namespace {

// A square frame of 940 mm: fitted into a 1000 x 1000 pixel view it maps at exactly
// one pixel per millimetre, with its lower-left corner at pixel (30, 970).
constexpr int kView = 1000;
constexpr double kFrame = 940;

// Colour is set before AddRect because it is the colour given to entities added afterwards; the
// wide-drawing test shows a rectangle added after Colour = 1 painting in EntityColour(1).
TDrawing FramedDrawing() {
  TDrawing D;
  D.Colour = 8;
  D.AddRect(false, -1, 0, 0, kFrame, kFrame);
  return D;
}

// The white fill lets IsInk count anything painted. HotDim -1 gives no highlighting: in the colour
// test it leaves every dimension text unblue. PenScale widens the pens.
QImage Paint(const TDrawing* D, int W, int H, int HotDim = -1, double PenScale = 1) {
  QImage img(W, H, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter P(&img);
  RenderDrawing(D, P, QRect(0, 0, W, H), HotDim, PenScale);
  return img;
}

// Area is clipped to the image first, so a rectangle that reaches past an edge, like the enlarged
// one in the rotated-text test, reads no pixel outside the image. Both QRect bounds are inclusive.
int CountPixels(const QImage& Img, const QRect& Area, const std::function<bool(QColor)>& Wanted) {
  int n = 0;
  const QRect R = Area.intersected(Img.rect());
  for (int y = R.top(); y <= R.bottom(); ++y)
    for (int x = R.left(); x <= R.right(); ++x)
      if (Wanted(Img.pixelColor(x, y))) ++n;
  return n;
}

bool IsWhite(QColor C) {
  return C == QColor(Qt::white);
}
bool IsInk(QColor C) {
  return !IsWhite(C);
}
// Matches a range rather than one colour. The fill of colour 5, (0, 60, 230), passes.
bool IsBlue(QColor C) {
  return C.blue() > 150 && C.red() < 100;
}
bool IsRed(QColor C) {
  return C.red() > 150 && C.green() < 100 && C.blue() < 100;
}
// The exact fill of the box behind the hot dimension text. In the colour test it appears only in
// the region of the text whose id equals HotDim.
bool IsHotBox(QColor C) {
  return C == QColor(255, 240, 160);
}

// Index 77 gives black just as 7 does, and -1 gives white.
TEST(Canvas, ColoursAndTexts) {
  EXPECT_EQ(EntityColour(-1), QColor(255, 255, 255));
  EXPECT_EQ(EntityColour(1), QColor(220, 0, 0));
  EXPECT_EQ(EntityColour(254), QColor(242, 242, 242));
  EXPECT_EQ(EntityColour(7), QColor(0, 0, 0));
  EXPECT_EQ(EntityColour(77), QColor(0, 0, 0));
  EXPECT_EQ(DrawingTextToWide("6@16 i @14/100"), QString::fromUtf8("6Ø16 i Ø14/100"));
  EXPECT_EQ(ToWideText("Zidni nosač Š"), QString::fromUtf8("Zidni nosač Š"));
  // Bytes that are not UTF-8 are read as Windows-1250.
  EXPECT_EQ(ToWideText("nosa\xE8 \x8A"), QString::fromUtf8("nosač Š"));
  // An empty input gives a null QString, not merely an empty one.
  EXPECT_EQ(ToWideText(""), QString());
}

// Covers a null drawing, an empty one, and a view of 19 px in one direction, which is less than
// the two 12 px margins of the wide-drawing test. In each case fitting fails, painting leaves all
// pixels white, and no point hits a dimension.
TEST(Canvas, NothingToDrawPaintsAndHitsNothing) {
  TDrawing empty;
  TDrawing dim = FramedDrawing();
  // The dimension text would be hittable if it were drawn, so a zero result shows the narrow views
  // really drop it.
  dim.AddDimH("94", kDimTotalLength, 0, kFrame, 400, 0, 40);
  struct Case {
    const char* Name;
    const TDrawing* D;
    int W, H;
  };
  for (const Case& C : {Case{"no drawing", nullptr, 300, 300}, Case{"empty", &empty, 300, 300},
                        Case{"narrow", &dim, 19, 300}, Case{"low", &dim, 300, 19}}) {
    SCOPED_TRACE(C.Name);
    TDrawingFit fit;
    EXPECT_FALSE(FitDrawing(C.D, QRect(0, 0, C.W, C.H), fit));
    const QImage img = Paint(C.D, C.W, C.H, 0);
    EXPECT_EQ(CountPixels(img, img.rect(), IsInk), 0);
    for (int y = 0; y < C.H; y += 3)
      for (int x = 0; x < C.W; x += 3)
        ASSERT_EQ(HitTestDimension(C.D, &img, QRect(0, 0, C.W, C.H), x, y), 0);
  }
}

TEST(Canvas, WideDrawingFillsTheWidthAndIsCentredVertically) {
  TDrawing D;
  D.Colour = 1;
  D.AddRect(false, -1, 0, 0, 2000, 1000);
  // The filled circle takes fill colour 5, while its outline is in the current colour 1, which is
  // why (219, 200) below is red.
  D.AddCircle(true, 5, 1000, 500, 100);
  TDrawingFit fit;
  ASSERT_TRUE(FitDrawing(&D, QRect(0, 0, 400, 400), fit));
  // Margin 12 px: 376 px for 2000 mm; the 188 px high picture sits 106 px from top and bottom.
  EXPECT_DOUBLE_EQ(fit.Scale, 376.0 / 2000);
  // Drawing y grows upwards and pixel y downwards: y 0 maps to 106 + 188 = 294 and y 1000 maps to
  // 106.
  EXPECT_EQ(fit.Map(0, 0), QPoint(12, 294));
  EXPECT_EQ(fit.Map(2000, 1000), QPoint(388, 106));
  const QImage img = Paint(&D, 400, 400);
  const QColor red(220, 0, 0), blue(0, 60, 230);
  // The outline lands exactly on the mapped pixels, and one pixel further out (next loop) stays
  // white.
  for (const QPoint& on : {QPoint(12, 200), QPoint(388, 200), QPoint(200, 294), QPoint(200, 106)})
    EXPECT_EQ(img.pixelColor(on), red) << on.x() << "," << on.y();
  for (const QPoint& off : {QPoint(11, 200), QPoint(389, 200), QPoint(200, 295), QPoint(200, 105)})
    EXPECT_EQ(img.pixelColor(off), QColor(Qt::white)) << off.x() << "," << off.y();
  // Circle of 100 mm: r = round(18.8) = 19 px around (200, 200), filled with colour 5.
  EXPECT_EQ(img.pixelColor(200, 200), blue);
  EXPECT_EQ(img.pixelColor(219, 200), red);
  EXPECT_EQ(img.pixelColor(221, 200), QColor(Qt::white));
  // The view's own offset moves everything with it.
  ASSERT_TRUE(FitDrawing(&D, QRect(50, 20, 400, 400), fit));
  EXPECT_EQ(fit.Map(0, 0), QPoint(62, 314));
}

TEST(Canvas, SmallTextsVanishAndCannotBeHit) {
  // At one pixel per millimetre a height of 4.5 rounds to 4 (halves to even) and is
  // left out; 5.5 rounds to 6 and is drawn.
  struct Case {
    double Height;
    bool Shown;
  };
  const TDrawing frame = FramedDrawing();
  const QImage bare = Paint(&frame, kView, kView);
  for (const Case& C : {Case{4.5, false}, Case{4.0, false}, Case{5.0, true}, Case{5.5, true}}) {
    SCOPED_TRACE(C.Height);
    TDrawing D = FramedDrawing();
    D.AddText("W", THAlign::Left, 470, 470, C.Height, TVAlign::Middle, 0);
    // Marks the text as a dimension, so it can be hit and, with HotDim 0, highlighted.
    D.Entities[D.Count - 1].DimId = kDimBearing;
    const QImage img = Paint(&D, kView, kView, 0);
    // An image equal to the bare frame means the text was left out entirely.
    EXPECT_EQ(img == bare, !C.Shown);
    // The point lies one pixel right of the anchor, mapped from (470, 470) to (500, 500). The
    // returned value is the text's DimId, 3 for kDimBearing, or 0 on a miss.
    EXPECT_EQ(HitTestDimension(&D, &img, QRect(0, 0, kView, kView), 30 + 471, 970 - 470), C.Shown ? 3 : 0);
  }
}

TEST(Canvas, DashedPensOfTwoPixelsAndMoreAreSolid) {
  TDrawing D = FramedDrawing();
  D.Colour = 1;
  D.AddDashedLine(100, 470, 840, 470);
  const int row = 970 - 470;
  // A strip one pixel high, running from x 130 to 869 along the mapped line.
  const QRect along(30 + 100, row, 740, 1);
  const QImage thin = Paint(&D, kView, kView, -1, 1);
  EXPECT_GT(CountPixels(thin, along, IsWhite), 100);
  EXPECT_GT(CountPixels(thin, along, IsRed), 300);
  // From a pen scale of 2 the gaps vanish, so no white pixel is left on the row.
  for (double penScale : {2.0, 3.4}) {
    const QImage wide = Paint(&D, kView, kView, -1, penScale);
    EXPECT_EQ(CountPixels(wide, along, IsWhite), 0) << penScale;
  }
}

TEST(Canvas, EditableDimensionColours) {
  TDrawing D = FramedDrawing();
  D.Colour = 7;
  D.AddText("LIJEVO 2", THAlign::Centre, 235, 470, 40, TVAlign::Middle, 0);
  D.Entities[D.Count - 1].DimId = kDimHeight;
  D.AddText("DESNO 4", THAlign::Centre, 705, 470, 40, TVAlign::Middle, 0);
  D.Entities[D.Count - 1].DimId = kDimLeftToOpening;
  D.AddText("OBICAN", THAlign::Centre, 470, 200, 40, TVAlign::Middle, 0);
  // The left and right regions split the 940 px frame at x 500 around the texts' row at y 500. The
  // plain text sits at row 770, inside the lower band.
  const QRect left(30, 400, 470, 140), right(500, 400, 470, 140), plain(30, 700, 940, 140);
  struct Case {
    int HotDim;
    bool LeftBlue, RightBlue, RightRed;
  };
  // -1 highlights nothing; 0 turns every dimension text blue; 4 turns the matching right text red
  // on the hot box while the left stays blue. The plain text is never blue but always inked.
  for (const Case& C :
       {Case{-1, false, false, false}, Case{0, true, true, false}, Case{4, true, false, true}}) {
    SCOPED_TRACE(C.HotDim);
    const QImage img = Paint(&D, kView, kView, C.HotDim);
    EXPECT_EQ(CountPixels(img, left, IsBlue) > 50, C.LeftBlue);
    EXPECT_EQ(CountPixels(img, right, IsBlue) > 50, C.RightBlue);
    EXPECT_EQ(CountPixels(img, right, IsRed) > 50, C.RightRed);
    EXPECT_EQ(CountPixels(img, right, IsHotBox) > 500, C.RightRed);
    EXPECT_EQ(CountPixels(img, left, IsHotBox), 0);
    EXPECT_EQ(CountPixels(img, plain, IsBlue), 0);
    EXPECT_GT(CountPixels(img, plain, IsInk), 50);
  }
}

TEST(Canvas, VerticalDimensionTextIsHitInsideItsRotatedRectangle) {
  TDrawing D = FramedDrawing();
  D.Colour = 7;
  // The text of a vertical dimension: centred, on its baseline, turned by 90 degrees.
  D.AddText("300", THAlign::Centre, 190, 450, 40, TVAlign::Baseline, 90);
  D.Entities[D.Count - 1].DimId = kDimHeight;
  const QRect view(0, 0, kView, kView);
  const QImage img = Paint(&D, kView, kView, -1);

  // Expected cell: anchor (px, py) = (30 + 190, 970 - 450); baseline anchoring and
  // centring along the text, read upwards.
  QFont F("Arial");
  F.setPixelSize(40);
  const QFontMetrics fm(F, &img);
  const int cx = fm.horizontalAdvance("300"), cy = fm.height();
  // The anchor lies 0.85 of the line height right of the cell's left edge, and y adds half the
  // advance because the centred text runs upwards. For example, if cx were 66, the cell would run
  // from y 487 to 553.
  const int x = 220 - static_cast<int>(std::nearbyint(0.85 * cy)), y = 520 + cx / 2;
  const QRect cell(x, y - cx, cy, cx);  // covers x .. x + cy, y - cx .. y

  // The glyphs are painted inside the cell and stand upright (taller than wide).
  const QRect around(x - 40, y - cx - 40, cy + 80, cx + 80);
  QRect ink;
  for (int py = around.top(); py <= around.bottom(); ++py)
    for (int px = around.left(); px <= around.right(); ++px)
      if (IsInk(img.pixelColor(px, py))) ink |= QRect(px, py, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.height(), ink.width());
  // cell ends at x + cy - 1, so it is widened by one to include the edges x + cy and y.
  EXPECT_TRUE(cell.adjusted(0, 0, 1, 1).contains(ink))
      << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();

  // Enlarged by 6 px left and right and 4 px up and down, edges included.
  const int L = x - 6, R = x + cy + 6, T = y - cx - 4, B = y + 4;
  for (const QPoint& in : {QPoint(L, T), QPoint(R, B), QPoint(L, B), QPoint(R, T), cell.center()})
    EXPECT_EQ(HitTestDimension(&D, &img, view, in.x(), in.y()), 2) << in.x() << "," << in.y();
  // One pixel beyond each enlarged edge must miss.
  for (const QPoint& out : {QPoint(L - 1, y), QPoint(R + 1, y), QPoint(x, T - 1), QPoint(x, B + 1)})
    EXPECT_EQ(HitTestDimension(&D, &img, view, out.x(), out.y()), 0) << out.x() << "," << out.y();
}

// Width is kept, height follows the drawing's proportions, and the cases show a floor of 100 px
// ("flat", "tiny width") and a ceiling of 6000 px ("tall").
TEST(Canvas, BitmapHeightFollowsTheDrawingWithinLimits) {
  struct Case {
    const char* Name;
    double W, H;
    int Width, Height;
  };
  for (const Case& C : {Case{"flat", 10000, 0, 2000, 100}, Case{"tall", 10, 100000, 2000, 6000},
                        Case{"two to one", 2000, 1000, 1000, 540}, Case{"tiny width", 1000, 1000, 20, 100}}) {
    SCOPED_TRACE(C.Name);
    TDrawing D;
    D.AddLine(0, 0, C.W, C.H);
    const QImage img = RenderDrawingBitmap(D, C.Width);
    EXPECT_EQ(img.width(), C.Width);
    EXPECT_EQ(img.height(), C.Height);
    EXPECT_EQ(img.format(), QImage::Format_RGB888);
    // The line crosses the middle row, so that row must hold ink at every size.
    EXPECT_GT(CountPixels(img, QRect(0, C.Height / 2, C.Width, 1), IsInk), 0);
  }
}

// The x of each column load on the geometry drawing is a blue dimension the pointer finds.
TEST(Canvas, ColumnLoadPositionsAreEditableDimensions) {
  TDrawing D;
  BuildGeometryDrawing(test::Built(test::TransferBeam()), D);
  const QImage img = Paint(&D, 1600, 1000, 0);
  // The boxes are computed once and then hit-tested without repainting. Ids 13 and 14 are the ones
  // this test expects for the two column loads.
  const TDimensionHitBoxes boxes = DimensionHitBoxes(&D, &img, QRect(0, 0, 1600, 1000));
  for (int id : {13, 14}) {
    SCOPED_TRACE(id);
    const auto box = std::find_if(boxes.begin(), boxes.end(), [id](const auto& B) { return B.first == id; });
    ASSERT_NE(box, boxes.end());
    const QPoint centre = box->second.center();
    EXPECT_EQ(HitTestDimension(boxes, centre), id);
    EXPECT_GT(CountPixels(img, box->second, IsBlue), 10);
  }
}

TEST(Canvas, LogoBanner) {
  const QImage withText = RenderLogoBitmap(900, 150, true);
  const QImage emblem = RenderLogoBitmap(900, 150, false);
  ASSERT_EQ(withText.size(), QSize(900, 150));
  EXPECT_EQ(withText.format(), QImage::Format_RGB888);
  // d = 9: the emblem is 132 px square; its border is navy, its panel light.
  const QColor navy(31, 56, 100), panel(226, 232, 242);
  EXPECT_EQ(withText.pixelColor(75, 15), navy);
  EXPECT_EQ(withText.pixelColor(40, 48), panel);
  EXPECT_EQ(withText.pixelColor(5, 5), QColor(Qt::white));
  const QRect textArea(160, 0, 740, 150);
  EXPECT_GT(CountPixels(withText, textArea, [&](QColor C) { return C == navy; }), 200);
  EXPECT_GT(CountPixels(withText, textArea, IsRed), 200);
  // Without text the text area stays blank, while the emblem is unchanged.
  EXPECT_EQ(CountPixels(emblem, textArea, IsInk), 0);
  EXPECT_EQ(emblem.pixelColor(75, 15), navy);
}

}  // namespace
}  // namespace kv
