/*
 * Builds DXF text from one or more drawings: a header, tables holding two line types, the layers
 * used across all drawings and one text style, then an entities section where each drawing is
 * shifted vertically by its own offset. TDxfOut accumulates the group code and value pairs, and
 * one writer per entity kind appends entities in drawing order. LayerTable and WriteEntities both
 * map names through LayerName, so every layer an entity names is declared. StackedBelowOffset
 * gives an offset that places one drawing under another, and WriteDxf passes the content to
 * SaveExchangeFile.
 */
#include "exchange/KVDxf.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

#include "exchange/KVExchangeFile.h"
#include "platform/CodePage.h"

namespace kv {
namespace {

constexpr int kNumberDecimals = 4;
constexpr double kMinTextAngle = 0.01;  // degrees; smaller angles are written as unrotated text

// Group pairs appended to the file content, each line ended by CR LF.
class TDxfOut {
 public:
  std::string Content;

  // Each pair is a code line followed by a value line, both ended by CR LF.
  void Pair(int Code, std::string_view Value) {
    Content += std::to_string(Code);
    Content += "\r\n";
    Content += Value;
    Content += "\r\n";
  }
  void Number(int Code, double Value) { Pair(Code, FloatToTextPoint(Value, kNumberDecimals)); }
  void Integer(int Code, int Value) { Pair(Code, std::to_string(Value)); }
  // X, Y and a zero Z go under Code, Code + 10 and Code + 20: Point(10, ...) writes groups 10, 20
  // and 30.
  void Point(int Code, double X, double Y) {
    Number(Code, X);
    Number(Code + 10, Y);
    Number(Code + 20, 0);
  }
};

// ASCII letters upper-cased, as the Windows-1250 bytes of the file. An entity
// without a layer name goes to layer "0", which every file has.
std::string LayerName(std::string_view Layer) {
  if (Layer.empty()) return "0";
  std::string name(Layer);
  // Only ASCII letters are upper-cased, so names that differ only in ASCII case end up on one
  // layer.
  for (char& ch : name)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return Utf8ToCp1250(name);
}

// The value of a TEXT entity: "@" as the diameter code; control characters
// inside the text are dropped because a line break would end the group value.
std::string DxfText(std::string_view Text) {
  // "@12" becomes "%%c12"; bytes below a blank are skipped.
  std::string out;
  out.reserve(Text.size() + 4);
  for (char ch : Text) {
    if (ch == '@')
      out += "%%c";
    else if (static_cast<unsigned char>(ch) >= ' ')
      out.push_back(ch);
  }
  return Utf8ToCp1250(out);
}

// Layer "0" comes first, then each new name in order of first use; names are compared after
// LayerName, matching the entity pass. Null drawings are skipped and at most Count entities are
// read.
std::vector<std::string> LayerTable(const std::vector<const TDrawing*>& Drawings) {
  std::vector<std::string> layers{"0"};
  for (const TDrawing* drawing : Drawings) {
    if (drawing == nullptr) continue;
    const int count = std::min<int>(drawing->Count, static_cast<int>(drawing->Entities.size()));
    for (int i = 0; i < count; ++i) {
      std::string name = LayerName(drawing->Entities[i].Layer);
      bool known = false;
      for (const std::string& layer : layers)
        if (layer == name) {
          known = true;
          break;
        }
      if (!known) layers.push_back(std::move(name));
    }
  }
  return layers;
}

// $LTSCALE 20 scales the DASHED pattern as CAD programs show it.
void WriteHeader(TDxfOut& Out) {
  Out.Pair(0, "SECTION");
  Out.Pair(2, "HEADER");
  Out.Pair(9, "$ACADVER");
  Out.Pair(1, "AC1009");
  Out.Pair(9, "$DWGCODEPAGE");
  Out.Pair(3, "ANSI_1250");
  Out.Pair(9, "$INSBASE");
  Out.Point(10, 0, 0);
  Out.Pair(9, "$LTSCALE");
  Out.Number(40, 20);
  Out.Pair(0, "ENDSEC");
}

// Each table's count group matches its entries: two line types, Layers.size() layers, one style.
// Every layer is colour 7 and continuous, so an entity's colour and dashing come from its own
// groups.
void WriteTables(TDxfOut& Out, const std::vector<std::string>& Layers) {
  Out.Pair(0, "SECTION");
  Out.Pair(2, "TABLES");

  Out.Pair(0, "TABLE");
  Out.Pair(2, "LTYPE");
  Out.Integer(70, 2);
  Out.Pair(0, "LTYPE");
  Out.Pair(2, "CONTINUOUS");
  Out.Integer(70, 0);
  Out.Pair(3, "Solid line");
  Out.Integer(72, 65);  // alignment 'A'
  Out.Integer(73, 0);
  Out.Number(40, 0);
  Out.Pair(0, "LTYPE");
  Out.Pair(2, "DASHED");
  Out.Integer(70, 0);
  Out.Pair(3, "__ __ __ __");
  Out.Integer(72, 65);
  Out.Integer(73, 2);
  Out.Number(40, 15);  // pattern length: dash 10, gap 5
  Out.Number(49, 10);
  Out.Number(49, -5);
  Out.Pair(0, "ENDTAB");

  Out.Pair(0, "TABLE");
  Out.Pair(2, "LAYER");
  Out.Integer(70, static_cast<int>(Layers.size()));
  for (const std::string& layer : Layers) {
    Out.Pair(0, "LAYER");
    Out.Pair(2, layer);
    Out.Integer(70, 0);
    Out.Integer(62, 7);
    Out.Pair(6, "CONTINUOUS");
  }
  Out.Pair(0, "ENDTAB");

  Out.Pair(0, "TABLE");
  Out.Pair(2, "STYLE");
  Out.Integer(70, 1);
  Out.Pair(0, "STYLE");
  Out.Pair(2, "STANDARD");
  Out.Integer(70, 0);
  Out.Number(40, 0);  // no fixed height
  Out.Number(41, 1);  // width factor
  Out.Number(50, 0);  // oblique angle
  Out.Integer(71, 0);
  Out.Number(42, 2.5);  // last height used
  Out.Pair(3, "txt");
  Out.Pair(4, "");
  Out.Pair(0, "ENDTAB");

  Out.Pair(0, "ENDSEC");
}

// Group 6 names DASHED only for dashed entities; others take the layer's continuous line.
void WriteHead(TDxfOut& Out, std::string_view Type, const std::string& Layer, const TEntity& E) {
  Out.Pair(0, Type);
  Out.Pair(8, Layer);
  if (E.Dashed) Out.Pair(6, "DASHED");
  Out.Integer(62, E.Colour);
}

void WriteVertex(TDxfOut& Out, const std::string& Layer, double X, double Y) {
  Out.Pair(0, "VERTEX");
  Out.Pair(8, Layer);
  Out.Point(10, X, Y);
}

// Dy shifts only Y, which places the drawing in the stack.
void WriteLine(TDxfOut& Out, const std::string& Layer, const TEntity& E, double Dy) {
  WriteHead(Out, "LINE", Layer, E);
  Out.Point(10, E.X1, E.Y1 + Dy);
  Out.Point(11, E.X2, E.Y2 + Dy);
}

// Group 66 announces the vertices, the 10 point is a placeholder origin, and flag 1 closes the
// outline; each vertex repeats the layer, and SEQEND ends the list.
void WritePolyline(TDxfOut& Out, const std::string& Layer, const TEntity& E, double Dy) {
  WriteHead(Out, "POLYLINE", Layer, E);
  Out.Integer(66, 1);  // vertices follow
  Out.Point(10, 0, 0);
  Out.Integer(70, E.Closed ? 1 : 0);
  for (const TDrawPoint& p : E.Points)
    WriteVertex(Out, Layer, p.X, p.Y + Dy);
  Out.Pair(0, "SEQEND");
  Out.Pair(8, Layer);
}

// Two half circles of diameter R drawn with the width R cover the disc of radius R.
void WriteDisc(TDxfOut& Out, const std::string& Layer, const TEntity& E, double Dy) {
  constexpr double kHalfCircleBulge = 1.0;
  const double r = E.Radius;
  WriteHead(Out, "POLYLINE", Layer, E);
  Out.Integer(66, 1);
  Out.Point(10, 0, 0);
  Out.Integer(70, 1);
  // Start and end width r; vertices at X1 ± r/2 with bulge 1 give half circles of radius r/2, so a
  // width of r covers radius 0 to r: r = 4 at x = 100 puts vertices at 98 and 102.
  Out.Number(40, r);
  Out.Number(41, r);
  for (double x : {E.X1 - r / 2, E.X1 + r / 2}) {
    WriteVertex(Out, Layer, x, E.Y1 + Dy);
    Out.Number(42, kHalfCircleBulge);
  }
  Out.Pair(0, "SEQEND");
  Out.Pair(8, Layer);
}

// A filled circle with a fill colour of 0 or more becomes a disc drawn in the entity's own colour;
// FillColour itself is not written.
void WriteCircle(TDxfOut& Out, const std::string& Layer, const TEntity& E, double Dy) {
  if (E.Filled && E.FillColour >= 0) {
    WriteDisc(Out, Layer, E, Dy);
    return;
  }
  WriteHead(Out, "CIRCLE", Layer, E);
  Out.Point(10, E.X1, E.Y1 + Dy);
  Out.Number(40, E.Radius);
}

// Blank texts are skipped.
void WriteText(TDxfOut& Out, const std::string& Layer, const TEntity& E, double Dy) {
  constexpr double kCapToTextHeight = 0.75;  // drawing height to CAD text height
  if (TrimBlanks(E.Text).empty()) return;
  WriteHead(Out, "TEXT", Layer, E);
  Out.Point(10, E.X1, E.Y1 + Dy);
  Out.Number(40, kCapToTextHeight * E.TextHeight);
  Out.Pair(1, DxfText(E.Text));
  if (std::fabs(E.Angle) > kMinTextAngle) Out.Number(50, E.Angle);
  // An alignment point is written only when the text is not left and baseline aligned; Middle and
  // Top map to vertical codes 2 and 3.
  if (E.HAlign != THAlign::Left || E.VAlign != TVAlign::Baseline) {
    Out.Integer(72, static_cast<int>(E.HAlign));
    Out.Point(11, E.X1, E.Y1 + Dy);  // the alignment point is the insertion point
    Out.Integer(73, E.VAlign == TVAlign::Middle ? 2 : E.VAlign == TVAlign::Top ? 3 : 1);
  }
}

// Reads at most Count entities and never past the vector's end.
void WriteEntities(TDxfOut& Out, const TDrawing& Drawing, double Dy) {
  const int count = std::min<int>(Drawing.Count, static_cast<int>(Drawing.Entities.size()));
  for (int i = 0; i < count; ++i) {
    const TEntity& e = Drawing.Entities[i];
    const std::string layer = LayerName(e.Layer);
    switch (e.Kind) {
      case kEntLine:
        WriteLine(Out, layer, e, Dy);
        break;
      case kEntPolyline:
        WritePolyline(Out, layer, e, Dy);
        break;
      case kEntCircle:
        WriteCircle(Out, layer, e, Dy);
        break;
      case kEntText:
        WriteText(Out, layer, e, Dy);
        break;
      default:
        break;  // no other kind exists; an unknown one has nothing to write
    }
  }
}

}  // namespace

// Drawings beyond the end of YOffsets get offset 0, and null entries are skipped.
std::string DxfContent(const std::vector<const TDrawing*>& Drawings, const std::vector<double>& YOffsets) {
  TDxfOut out;
  WriteHeader(out);
  WriteTables(out, LayerTable(Drawings));
  out.Pair(0, "SECTION");
  out.Pair(2, "ENTITIES");
  for (std::size_t k = 0; k < Drawings.size(); ++k)
    if (Drawings[k] != nullptr) WriteEntities(out, *Drawings[k], k < YOffsets.size() ? YOffsets[k] : 0.0);
  out.Pair(0, "ENDSEC");
  out.Pair(0, "EOF");
  return std::move(out.Content);
}

// Returns the Dy that puts Lower's top 15 % of its height below Upper's bottom: with Upper's
// bottom at -40 and Lower spanning 0..200 it gives -270, so Lower's top lands at -70.
double StackedBelowOffset(const TDrawing& Upper, const TDrawing& Lower) {
  constexpr double kStackGap = 0.15;  // of the lower drawing's height
  double minX, upperBottom, maxX, maxY, lowerBottom, lowerTop;
  Upper.GetExtents(minX, upperBottom, maxX, maxY);
  Lower.GetExtents(minX, lowerBottom, maxX, lowerTop);
  return upperBottom - kStackGap * (lowerTop - lowerBottom) - lowerTop;
}

bool WriteDxf(const std::string& FileName, const std::vector<const TDrawing*>& Drawings,
              const std::vector<double>& YOffsets, std::string& Error) {
  return SaveExchangeFile(
      FileName, [&] { return DxfContent(Drawings, YOffsets); }, Error);
}

}  // namespace kv
