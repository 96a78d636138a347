#include <gtest/gtest.h>

#include <string>

#include "drawing/KVSvg.h"

namespace kv {
namespace {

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
  D.AddText("6@16 & <x>", THAlign::Centre, 500, 250, 40, TVAlign::Middle, 90);
  const std::string Svg = DrawingToSvg(D, 1100);
  EXPECT_EQ(Svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(Occurrences(Svg, "<line "), 2);
  EXPECT_EQ(Occurrences(Svg, "stroke-dasharray"), 1);
  EXPECT_EQ(Occurrences(Svg, "<polygon "), 1);
  EXPECT_EQ(Occurrences(Svg, "<polyline "), 1);
  EXPECT_EQ(Occurrences(Svg, "<circle "), 1);
  EXPECT_NE(Svg.find("stroke=\"rgb(220,0,0)\" stroke-width=\"2.00\""), std::string::npos);
  EXPECT_NE(Svg.find("fill=\"rgb(242,242,242)\""), std::string::npos);
  EXPECT_NE(Svg.find("fill=\"rgb(255,255,255)\""), std::string::npos);
  EXPECT_NE(Svg.find(">6Ø16 &amp; &lt;x&gt;</text>"), std::string::npos);
  EXPECT_NE(Svg.find("text-anchor=\"middle\""), std::string::npos);
  EXPECT_NE(Svg.find("rotate(-90.00"), std::string::npos);
}

TEST(DrawingSvg, FitsDrawingWithYUpAndMargins) {
  TDrawing D;
  D.AddLine(0, 0, 2000, 1000);
  const std::string Svg = DrawingToSvg(D, 1000);
  // 1000 px wide: height 1000 / 2 * 1.04 + 20 = 540, margin 16.2 px, scale 0.4838 px/mm.
  EXPECT_NE(Svg.find("width=\"1000\" height=\"540.00\""), std::string::npos);
  EXPECT_NE(Svg.find("x1=\"16.20\" y1=\"511.90\" x2=\"983.80\" y2=\"28.10\""), std::string::npos);
}

TEST(DrawingSvg, EmptyDrawingIsValidPicture) {
  const std::string Svg = DrawingToSvg(TDrawing(), 10);
  EXPECT_NE(Svg.find("width=\"100\""), std::string::npos);
  EXPECT_EQ(Svg.substr(Svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace kv
