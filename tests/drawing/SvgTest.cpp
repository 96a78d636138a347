/*
 * Builds small TDrawing objects, turns them into SVG text with DrawingToSvg at a chosen pixel
 * width, and checks the result by searching for expected tags, attributes and counts rather than
 * comparing the whole text. The second case pins the scaling arithmetic and the third the output
 * of an empty drawing.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawing/KVSvg.h"

namespace kv {
namespace {

// Counts matches of Part in Text, resuming one character after each hit, so overlapping matches
// are counted too.
int Occurrences(const std::string& Text, const std::string& Part) {
  int n = 0;
  for (auto p = Text.find(Part); p != std::string::npos; p = Text.find(Part, p + 1))
    ++n;
  return n;
}

TEST(DrawingSvg, WritesEveryEntityKindWithColoursDashesAndTexts) {
  TDrawing D;
  D.Colour = 1;
  D.LineWeight = 2;
  D.AddLine(0, 0, 1000, 0);
  D.Colour = 8;
  D.AddDashedLine(0, 0, 0, 500);
  D.AddRect(true, 254, 0, 0, 1000, 500);
  D.AddPolyline({MakePoint(0, 0), MakePoint(10, 10), MakePoint(20, 0)}, false);
  D.AddCircle(true, -1, 500, 250, 50);
  D.Colour = 7;
  // The text holds '@', '&' and angle brackets; the checks below expect '@' written as Ø, the XML
  // characters escaped, and the 90° angle as an SVG rotate of -90.
  D.AddText("6@16 & <x>", THAlign::Centre, 500, 250, 40, TVAlign::Middle, 90);
  const std::string svg = DrawingToSvg(D, 1100);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(Occurrences(svg, "<line "), 2);
  EXPECT_EQ(Occurrences(svg, "stroke-dasharray"), 1);
  EXPECT_EQ(Occurrences(svg, "<polygon "), 1);
  EXPECT_EQ(Occurrences(svg, "<polyline "), 1);
  EXPECT_EQ(Occurrences(svg, "<circle "), 1);
  EXPECT_NE(svg.find("stroke=\"rgb(220,0,0)\" stroke-width=\"2.00\""), std::string::npos);
  EXPECT_NE(svg.find("fill=\"rgb(242,242,242)\""), std::string::npos);
  EXPECT_NE(svg.find("fill=\"rgb(255,255,255)\""), std::string::npos);
  EXPECT_NE(svg.find(">6Ø16 &amp; &lt;x&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find("text-anchor=\"middle\""), std::string::npos);
  EXPECT_NE(svg.find("rotate(-90.00"), std::string::npos);
}

TEST(DrawingSvg, FitsDrawingWithYUpAndMargins) {
  TDrawing D;
  D.AddLine(0, 0, 2000, 1000);
  const std::string svg = DrawingToSvg(D, 1000);
  // 1000 px wide: height 1000 / 2 * 1.04 + 20 = 540, margin 16.2 px, scale 0.4838 px/mm.
  EXPECT_NE(svg.find("width=\"1000\" height=\"540.00\""), std::string::npos);
  // Y points up: y = 0 lands at 511.90 px and y = 1000 at 511.90 - 1000 × 0.4838 = 28.10, while x
  // runs from 16.20 to 16.20 + 2000 × 0.4838 = 983.80.
  EXPECT_NE(svg.find("x1=\"16.20\" y1=\"511.90\" x2=\"983.80\" y2=\"28.10\""), std::string::npos);
}

TEST(DrawingSvg, EmptyDrawingIsValidPicture) {
  // Asked for 10 px, the empty drawing is expected at width 100.
  const std::string svg = DrawingToSvg(TDrawing(), 10);
  EXPECT_NE(svg.find("width=\"100\""), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace kv
