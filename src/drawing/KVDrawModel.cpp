// Entity storage, pen state, the primitive add operations and the extents.

#include <algorithm>
#include <cstdlib>

#include "drawing/KVDraw.h"
#include "platform/CodePage.h"

namespace kv {

namespace {

// Width of a text estimated per character, relative to its height.
constexpr double kCharWidthFactor = 0.65;

// Starts inverted, with each minimum above each maximum, so the first Add sets all four bounds;
// GetExtents tells that nothing was added by MinX still exceeding MaxX.
struct TExtents {
  double MinX = 1e30, MinY = 1e30, MaxX = -1e30, MaxY = -1e30;
  void Add(double X, double Y) {
    MinX = std::min(MinX, X);
    MinY = std::min(MinY, Y);
    MaxX = std::max(MaxX, X);
    MaxY = std::max(MaxY, Y);
  }
};

// The box comes from the estimated width w and the height h. Text that is not rotated runs from
// its anchor Y up one height, so its vertical alignment does not change the box. Text rotated by
// at least kRotatedTextAngle either way spans h to the left of its anchor and w centred on it
// vertically, as AddDimV places its labels.
void AddTextExtents(const TEntity& E, TExtents& Box) {
  const double w = EstimatedTextWidth(E.Text, E.TextHeight);
  const double h = E.TextHeight;
  if (std::abs(E.Angle) >= kRotatedTextAngle) {
    Box.Add(E.X1 - h, E.Y1 - w / 2);
    Box.Add(E.X1, E.Y1 + w / 2);
  } else if (E.HAlign == THAlign::Left) {
    Box.Add(E.X1, E.Y1);
    Box.Add(E.X1 + w, E.Y1 + h);
  } else if (E.HAlign == THAlign::Centre) {
    Box.Add(E.X1 - w / 2, E.Y1);
    Box.Add(E.X1 + w / 2, E.Y1 + h);
  } else {
    Box.Add(E.X1 - w, E.Y1);
    Box.Add(E.X1, E.Y1 + h);
  }
}

}  // namespace

TDrawing::TDrawing() {
  Clear();
}

// Assigning an empty vector drops the old entities together with their storage. The count and the
// pen are reset, and later adds copy that pen (layer, colour and weight).
void TDrawing::Clear() {
  Entities = std::vector<TEntity>();
  Count = 0;
  Layer = "0";
  Colour = kTextColour;
  LineWeight = 0;
}

// Entities is kept larger than Count and holds spare slots. When it is full it grows to
// 2·Count+64, so 0 becomes 64 and 64 becomes 192. Each new entity starts as a default TEntity with
// the current pen copied in, and the method returns its index.
int TDrawing::NewEntity() {
  if (Count >= static_cast<int>(Entities.size())) Entities.resize(2 * static_cast<std::size_t>(Count) + 64);
  TEntity& E = Entities[Count];
  E = TEntity();
  E.Layer = Layer;
  E.Colour = Colour;
  E.Weight = LineWeight;
  return Count++;
}

void TDrawing::AddLine(double X1, double Y1, double X2, double Y2) {
  // The reference is taken only after NewEntity returns, because its resize may move the storage.
  TEntity& E = Entities[NewEntity()];
  E.Kind = kEntLine;
  E.X1 = X1;
  E.Y1 = Y1;
  E.X2 = X2;
  E.Y2 = Y2;
}

void TDrawing::AddDashedLine(double X1, double Y1, double X2, double Y2) {
  AddLine(X1, Y1, X2, Y2);
  // The line just added is the entity at Count-1.
  Entities[Count - 1].Dashed = true;
}

void TDrawing::AddPolyline(const std::vector<TDrawPoint>& Points, bool Closed) {
  TEntity& E = Entities[NewEntity()];
  E.Kind = kEntPolyline;
  E.Points = Points;
  E.Closed = Closed;
}

void TDrawing::AddRect(bool Filled, int FillColour, double X1, double Y1, double X2, double Y2) {
  AddPolyline({MakePoint(X1, Y1), MakePoint(X2, Y1), MakePoint(X2, Y2), MakePoint(X1, Y2)}, true);
  // The rectangle's polyline is the entity at Count-1, so its fill is set there.
  TEntity& E = Entities[Count - 1];
  E.Filled = Filled;
  E.FillColour = FillColour;
}

void TDrawing::AddCircle(bool Filled, int FillColour, double X, double Y, double R) {
  TEntity& E = Entities[NewEntity()];
  E.Kind = kEntCircle;
  E.Filled = Filled;
  E.FillColour = FillColour;
  E.X1 = X;
  E.Y1 = Y;
  E.Radius = R;
}

void TDrawing::AddText(const std::string& Text, THAlign HAlign, double X, double Y, double Height,
                       TVAlign VAlign, double Angle) {
  TEntity& E = Entities[NewEntity()];
  E.Kind = kEntText;
  E.Text = Text;
  E.HAlign = HAlign;
  E.X1 = X;
  E.Y1 = Y;
  E.TextHeight = Height;
  E.VAlign = VAlign;
  E.Angle = Angle;
}

void TDrawing::GetExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const {
  TExtents box;
  // Only the first Count entries are live; spare slots left by growth are skipped.
  for (int i = 0; i < Count; ++i) {
    const TEntity& E = Entities[i];
    switch (E.Kind) {
      case kEntLine:
        box.Add(E.X1, E.Y1);
        box.Add(E.X2, E.Y2);
        break;
      case kEntPolyline:
        for (const TDrawPoint& P : E.Points)
          box.Add(P.X, P.Y);
        break;
      case kEntCircle:
        box.Add(E.X1 - E.Radius, E.Y1 - E.Radius);
        box.Add(E.X1 + E.Radius, E.Y1 + E.Radius);
        break;
      case kEntText:
        AddTextExtents(E, box);
        break;
      default:
        break;
    }
  }
  // An empty drawing yields the box 0,0 to 1,1 instead of inverted bounds.
  if (box.MinX > box.MaxX) box = {0, 0, 1, 1};
  MinX = box.MinX;
  MinY = box.MinY;
  MaxX = box.MaxX;
  MaxY = box.MaxY;
}

TDrawPoint MakePoint(double X, double Y) {
  return TDrawPoint{X, Y};
}

// Characters are counted, not bytes, so a letter such as Ć counts once. Example: 10 characters at
// height 20 are taken as 130 wide.
double EstimatedTextWidth(const std::string& Text, double Height) {
  return static_cast<double>(Utf8Length(Text)) * Height * kCharWidthFactor;
}

void AciToRgb(int Index, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B) {
  struct TPaletteEntry {
    int Index;
    std::uint8_t R, G, B;
  };
  static constexpr TPaletteEntry kPalette[] = {
      {1, 220, 0, 0},     {2, 190, 150, 0},    {3, 0, 150, 0},       {4, 0, 150, 160},    {5, 0, 60, 230},
      {6, 190, 0, 190},   {8, 120, 120, 120},  {9, 200, 200, 200},   {30, 235, 120, 0},   {34, 150, 75, 0},
      {140, 0, 130, 210}, {200, 130, 60, 170}, {252, 225, 225, 225}, {254, 242, 242, 242}};
  // A negative index gives white, an index missing from the table gives black, and any other index
  // gives the table's components.
  if (Index < 0) {
    R = G = B = 255;
    return;
  }
  R = G = B = 0;
  for (const TPaletteEntry& P : kPalette) {
    if (P.Index == Index) {
      R = P.R;
      G = P.G;
      B = P.B;
    }
  }
}

}  // namespace kv
