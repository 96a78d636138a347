// Device-independent drawings: entities (lines, polylines, circles, texts) on named
// layers in model millimetres, with colour indices, line weights and editable
// dimension identities; the shared routines and the three drawing builders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "design/KVTypes.h"

namespace kv {

class TTrussModel;
class TReinfDesign;

struct TDrawPoint {
  double X = 0, Y = 0;
};

// What an entity is; set by the add operation that made it.
enum TEntityKind : std::uint8_t { kEntLine = 0, kEntPolyline = 1, kEntCircle = 2, kEntText = 3 };

// Editable-dimension identities: the input quantity a dimension text stands for, by
// the numbers 1 to 18 the drawings carry; kDimNone marks a text that is not
// editable. Both bearing-length dimensions carry kDimBearing; the column loads' x
// follow in the order of the input (kDimColumnX + k for load k + 1). The drawing view
// takes them as numbers, so they convert to int (but no int becomes one unasked).
enum TDimId : int {
  kDimNone = 0,
  kDimTotalLength = 1,     // L
  kDimHeight = 2,          // H
  kDimBearing = 3,         // a
  kDimLeftToOpening = 4,   // OpX - a
  kDimOpeningWidth = 5,    // OpW
  kDimOpeningToRight = 6,  // L - a - OpX - OpW
  kDimBelowOpening = 7,    // OpY
  kDimOpeningHeight = 8,   // OpH
  kDimAboveOpening = 9,    // H - OpY - OpH
  kDimThickness = 10,      // b
  kDimSpan = 11,           // L - a, between the bearing axes
  kDimClearSpan = 12,      // L - 2a, between the bearings
  kDimColumnX = 13,        // X of the first column load, from the left end
  kDimLastColumnX = 18,    // X of the sixth
};
static_assert(kDimLastColumnX - kDimColumnX + 1 == kMaxColumnLoads);

// Anchors of a text: the point (X1, Y1) lies at its left end, centre or right end, and
// on its baseline, in its middle or at its top. The numbers are those of the DXF file.
enum class THAlign { Left = 0, Centre = 1, Right = 2 };
enum class TVAlign { Baseline = 0, Middle = 1, Top = 2 };
// A text turned by at least this many degrees is vertical: its extents and its place
// on screen are those of a text reading upwards (the builders turn texts by 0 or 90).
inline constexpr double kRotatedTextAngle = 1;

// Colour indices of the concrete: AutoCAD colour index numbers, written unchanged to
// DXF and shown by AciToRgb. The bars of a position bring their own index.
inline constexpr int kConcreteColour = 8;       // outline of the beam, opening, bearings, section
inline constexpr int kOpeningCrossColour = 9;   // the cross in the opening
inline constexpr int kBearingFillColour = 252;  // fill of the bearing blocks
inline constexpr int kBeamFillColour = 254;     // fill of the beam
inline constexpr int kPaperColour = -1;         // a fill in white, the paper
// Colour indices of what is drawn on the concrete.
inline constexpr int kTextColour = 7;  // texts, dimensions and titles: black on paper, white on a dark screen
inline constexpr int kLoadColour = 3;  // loads, their arrows and texts (green)

struct TEntity {
  TEntityKind Kind = kEntLine;
  std::string Layer;
  int Colour = 0;
  double Weight = 0;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::vector<TDrawPoint> Points;
  bool Closed = false;
  bool Filled = false;
  int FillColour = kPaperColour;
  double Radius = 0;
  std::string Text;  // UTF-8; "@" stands for the diameter sign
  double TextHeight = 0;
  THAlign HAlign = THAlign::Left;
  TVAlign VAlign = TVAlign::Baseline;
  double Angle = 0;
  bool Dashed = false;
  TDimId DimId = kDimNone;
};

class TDrawing {
 public:
  TDrawing();

  std::vector<TEntity> Entities;  // storage: its size is the capacity
  int Count = 0;                  // entities in use
  std::string Title;
  std::string Layer;  // pen state copied into every new entity
  int Colour = kTextColour;
  double LineWeight = 0;

  // No entities (storage released) and the pen reset; the Title stays.
  void Clear();
  // Appends a default entity with the pen state and returns its index; the storage
  // grows to 2 Count + 64 when full.
  int NewEntity();
  void AddLine(double X1, double Y1, double X2, double Y2);
  void AddDashedLine(double X1, double Y1, double X2, double Y2);
  void AddPolyline(const std::vector<TDrawPoint>& Points, bool Closed);
  void AddRect(bool Filled, int FillColour, double X1, double Y1, double X2, double Y2);
  void AddCircle(bool Filled, int FillColour, double X, double Y, double R);
  void AddText(const std::string& Text, THAlign HAlign, double X, double Y, double Height, TVAlign VAlign,
               double Angle);
  // A line and a filled head at (X2, Y2), HeadSize long; a shorter arrow than 1e-6 mm
  // is the line alone.
  void AddArrow(double X1, double Y1, double X2, double Y2, double HeadSize);
  // A dimension between X1 and X2 (AddDimH) or Y1 and Y2 (AddDimV) on the line at YDim
  // or XDim, measured from features at YRef or XRef: two extension lines, the line,
  // two ticks and the text, which alone carries DimId.
  void AddDimH(const std::string& Text, TDimId DimId, double X1, double X2, double YDim, double YRef,
               double TextHeight);
  void AddDimV(const std::string& Text, TDimId DimId, double Y1, double Y2, double XDim, double XRef,
               double TextHeight);
  // The box of every entity, texts by their estimated width; (0, 0)-(1, 1) when empty.
  void GetExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const;
};

TDrawPoint MakePoint(double X, double Y);
// Width of a text of Height as the extents estimate it: 0.65 Height per character.
double EstimatedTextWidth(const std::string& Text, double Height);
// Screen colour (R, G, B) of a colour index: white for a negative index, black for one
// outside the palette.
void AciToRgb(int Index, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B);
// Base text height th of a beam's drawings, mm: a multiple of 5 that grows with
// max(L, 1.6 H), at least 20.
double DrawingTextHeight(const TKVInput& Input);
// Depth of the bearing blocks drawn under the beam, mm: max(2 th, 0.06 H).
double BearingDepth(const TKVInput& Input);
// Centimetre text of a length in mm on a drawing: one decimal with a comma, or the
// whole number (halves to even) where that decimal would read 0.
std::string FormatCm(double Mm);
// Centimetre text of a length in mm in the input panel: the whole number (halves to
// even) when within 0.05 mm of one, else one decimal with a comma.
std::string CmText(double Mm);
// Adds the beam (filled with kBeamFillColour when Filled), its opening with the cross
// and the two hatched bearing blocks; leaves the pen on layer "LEZAJ".
void DrawBeamOutline(TDrawing& Drawing, const TKVInput& Input, bool Filled);
// The identity of the x of column load Index (from 0); kDimNone past the last one.
TDimId ColumnDimId(std::size_t Index);
// Label of an editable dimension, empty for kDimNone or a number that is none.
std::string DimensionLabel(TDimId DimId);
// The value (mm) an editable dimension shows for an input; 0 for kDimNone or a number
// that is none.
double DimensionValue(const TKVInput& Input, TDimId DimId);
// Gives an editable dimension the value V (mm) by moving the field it depends on (the
// opening keeps its size when a clear distance beside it changes); kDimNone or a
// number that is none changes nothing.
void SetDimensionValue(TKVInput& Input, TDimId DimId, double V);

// The builders clear Drawing, set its Title and fill it; they only read the model or
// the design.

// Geometry and characteristic loads with every editable dimension of the input.
void BuildGeometryDrawing(const TTrussModel& Model, TDrawing& Drawing);
// The members weighted by their forces, nodes, design loads, reactions and a legend.
void BuildStmDrawing(const TTrussModel& Model, TDrawing& Drawing);
// Elevation with the bars of the front face, section A-A, bar schedule and notes.
void BuildReinforcementDrawing(const TReinfDesign& Design, TDrawing& Drawing);
// The mark of position Number on layer "OZNAKE": a white disc of radius 0.75 th
// outlined in Colour, with the number in it, centred on (X, Y).
void DrawPositionMark(TDrawing& Drawing, double th, int Number, int Colour, double X, double Y);

}  // namespace kv
