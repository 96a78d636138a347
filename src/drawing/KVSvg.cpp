// SVG picture of a drawing, fitted like the screen view fits a bitmap.

#include "drawing/KVSvg.h"

#include <algorithm>
#include <cmath>

#include "drawing/KVDrawFit.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// TSvgMap raises any narrower Width to this.
constexpr int kMinWidth = 100;
// Baseline below the anchor of a text hung from its middle or its top, per text height.
constexpr double kMiddleToBaseline = 0.35;
constexpr double kTopToBaseline = 0.85;
// Width of the white halo under texts, per text height.
constexpr double kHaloWidth = 0.15;

// Coordinates and sizes written with two decimals.
std::string Num(double Value) {
  return FloatToTextPoint(Value, 2);
}

// Palette index turned into an SVG rgb() colour via AciToRgb.
std::string Rgb(int Index) {
  std::uint8_t R, G, B;
  AciToRgb(Index, R, G, B);
  return "rgb(" + std::to_string(R) + "," + std::to_string(G) + "," + std::to_string(B) + ")";
}

// Escapes &, < and > so text cannot break the markup, and shows "@" as the diameter sign.
std::string XmlText(const std::string& Text) {
  std::string out;
  for (char c : Text) {
    switch (c) {
      case '@':
        out += "Ø";
        break;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Computed once per picture: the height from the drawing's extents and the width, the fit that
// maps drawing coordinates into 0..W by 0..Hp, and the pen scale for that width.
class TSvgMap {
 public:
  TSvgMap(const TDrawing& Drawing, int Width) : W(std::max(Width, kMinWidth)) {
    double minX, minY, maxX, maxY;
    Drawing.GetExtents(minX, minY, maxX, maxY);
    Hp = PictureHeight(minX, minY, maxX, maxY, W);
    Fit = FitExtents(minX, minY, maxX, maxY, 0, 0, W, Hp);
    PenScale = PicturePenScale(W);
  }
  std::string X(double x) const { return Num(Fit.PixelX(x)); }
  std::string Y(double y) const { return Num(Fit.PixelY(y)); }
  std::string Point(const TDrawPoint& P) const { return X(P.X) + "," + Y(P.Y); }
  double Len(double l) const { return l * Fit.Scale; }
  // Weights below 1 count as 1 and no stroke drops below one pixel: with PenScale 0.8, weight 0
  // gives 1 and weight 4 gives 3.2.
  double PenWidth(double Weight) const { return std::max(1.0, std::max(1.0, Weight) * PenScale); }

  // Public so the root element can write the picture size.
  int W;
  double Hp = 0;

 private:
  TDrawFit Fit;
  double PenScale = 1;
};

// The dash pattern scales with the stroke: a 2 pixel line gets dashes of 12 and gaps of 6.
std::string StrokeAttributes(const TSvgMap& Map, const TEntity& E) {
  const double w = Map.PenWidth(E.Weight);
  std::string out = " stroke=\"" + Rgb(E.Colour) + "\" stroke-width=\"" + Num(w) + "\"";
  if (E.Dashed) out += " stroke-dasharray=\"" + Num(6 * w) + "," + Num(3 * w) + "\"";
  return out;
}

std::string FillAttribute(const TEntity& E) {
  return std::string(" fill=\"") + (E.Filled ? Rgb(E.FillColour) : "none") + "\"";
}

// Anchor and font size in pixels; a Middle text 10 pixels high is moved 3.5 pixels down to its
// baseline, and the angle is negated because SVG's y axis points down.
std::string TextElement(const TSvgMap& Map, const TEntity& E) {
  static const char* const kAnchors[] = {"start", "middle", "end"};
  const double ph = Map.Len(E.TextHeight);
  const double drop = E.VAlign == TVAlign::Middle ? kMiddleToBaseline * ph
                      : E.VAlign == TVAlign::Top  ? kTopToBaseline * ph
                                                  : 0;
  const std::string px = Map.X(E.X1), py = Map.Y(E.Y1);
  // Rotate about the anchor first, then drop to the baseline along the turned text.
  const std::string common = "<text xml:space=\"preserve\" x=\"" + px + "\" y=\"" + py +
                             "\" font-family=\"Arial, sans-serif\" font-size=\"" + Num(ph) +
                             "\" text-anchor=\"" + kAnchors[static_cast<int>(E.HAlign)] +
                             "\" transform=\"rotate(" + Num(-E.Angle) + " " + px + " " + py +
                             ") translate(0 " + Num(drop) + ")\"";
  const std::string body = ">" + XmlText(E.Text) + "</text>\n";
  // A white halo drawn first keeps labels readable where they cross lines.
  return common + " fill=\"white\" stroke=\"white\" stroke-width=\"" + Num(kHaloWidth * ph) + "\"" + body +
         common + " fill=\"" + Rgb(E.Colour) + "\"" + body;
}

// One SVG element per entity; a polyline with fewer than two points and any unknown kind produce
// nothing, and a closed or filled polyline becomes a polygon.
std::string EntityElement(const TSvgMap& Map, const TEntity& E) {
  switch (E.Kind) {
    case kEntLine:
      return "<line x1=\"" + Map.X(E.X1) + "\" y1=\"" + Map.Y(E.Y1) + "\" x2=\"" + Map.X(E.X2) + "\" y2=\"" +
             Map.Y(E.Y2) + "\"" + StrokeAttributes(Map, E) + "/>\n";
    case kEntPolyline: {
      if (E.Points.size() < 2) return "";
      std::string pts;
      for (const TDrawPoint& P : E.Points) {
        if (!pts.empty()) pts += ' ';
        pts += Map.Point(P);
      }
      const char* tag = E.Closed || E.Filled ? "polygon" : "polyline";
      return std::string("<") + tag + " points=\"" + pts + "\"" + FillAttribute(E) +
             StrokeAttributes(Map, E) + " stroke-linejoin=\"round\"/>\n";
    }
    // The radius is kept at one pixel or more so small dots stay visible.
    case kEntCircle:
      return "<circle cx=\"" + Map.X(E.X1) + "\" cy=\"" + Map.Y(E.Y1) + "\" r=\"" +
             Num(std::max(1.0, Map.Len(E.Radius))) + "\"" + FillAttribute(E) + StrokeAttributes(Map, E) +
             "/>\n";
    case kEntText:
      return TextElement(Map, E);
    default:
      return "";
  }
}

}  // namespace

// The white background is written first, then the entities in stored order, so later entities
// paint over earlier ones.
std::string DrawingToSvg(const TDrawing& Drawing, int Width) {
  const TSvgMap map(Drawing, Width);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      std::to_string(map.W) + "\" height=\"" + Num(map.Hp) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (int i = 0; i < Drawing.Count; ++i)
    out += EntityElement(map, Drawing.Entities[i]);
  return out + "</svg>\n";
}

// The whole text is built before ReplaceFileContent writes it; Error comes from that call.
bool WriteDrawingSvg(const TDrawing& Drawing, int Width, const std::string& Path, std::string& Error) {
  return ReplaceFileContent(Path, DrawingToSvg(Drawing, Width), Error);
}

}  // namespace kv
