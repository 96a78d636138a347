// Dimension texts in centimetres, and the editable dimensions: the label of each,
// the value it shows for an input and the input field a new value moves.

#include <cmath>

#include "drawing/KVDraw.h"
#include "drawing/KVDrawRound.h"

namespace kv {

namespace {

// Half of the one decimal a dimension text shows, cm: a value that one decimal would
// show as "n,0" is written as the whole number n.
constexpr double kShownDecimalHalfCm = 0.05;
// The panel shows a length as a whole number only when it lies within this many cm
// (0.05 mm) of one; any other keeps its decimal, even where that reads 0, so that the
// panel never passes off as whole a length that is not.
constexpr double kPanelWholeCmTol = 0.005;

// The whole number of centimetres (halves to even) when Mm lies within WholeTol cm of
// one, else one decimal with a comma.
std::string CentimetreText(double Mm, double WholeTol) {
  const double v = MmToCm(Mm), n = RoundHalfEven(v);
  if (std::abs(v - n) < WholeTol) return FloatToTextComma(n, 0);
  return FloatToTextComma(v, 1);
}

struct TDimension {
  TDimId Id;
  const char* Label;
  double TKVInput::*Field;  // the one field the dimension is, or none when worked out
  int Column = -1;          // the column load whose x it is, or -1
};

constexpr TDimension kDimensions[] = {
    {kDimTotalLength, "Ukupna duljina L", &TKVInput::L},
    {kDimHeight, "Visina H", &TKVInput::H},
    {kDimBearing, "Duljina oslonca a", &TKVInput::a},
    {kDimLeftToOpening, "Razmak lijevi oslonac - otvor", nullptr},
    {kDimOpeningWidth, "Širina otvora", &TKVInput::OpW},
    {kDimOpeningToRight, "Razmak otvor - desni oslonac", nullptr},
    {kDimBelowOpening, "Visina ispod otvora", &TKVInput::OpY},
    {kDimOpeningHeight, "Visina otvora", &TKVInput::OpH},
    {kDimAboveOpening, "Visina iznad otvora", nullptr},
    {kDimThickness, "Debljina b", &TKVInput::b},
    {kDimSpan, "Raspon (osi oslonaca)", nullptr},
    {kDimClearSpan, "Svijetli razmak oslonaca", nullptr},
    {kDimColumnX, "Položaj sile 1", nullptr, 0},
    {static_cast<TDimId>(kDimColumnX + 1), "Položaj sile 2", nullptr, 1},
    {static_cast<TDimId>(kDimColumnX + 2), "Položaj sile 3", nullptr, 2},
    {static_cast<TDimId>(kDimColumnX + 3), "Položaj sile 4", nullptr, 3},
    {static_cast<TDimId>(kDimColumnX + 4), "Položaj sile 5", nullptr, 4},
    {kDimLastColumnX, "Položaj sile 6", nullptr, 5},
};

const TDimension* Find(TDimId DimId) {
  for (const TDimension& dimension : kDimensions)
    if (dimension.Id == DimId) return &dimension;
  return nullptr;
}

// Index of the column load a dimension is the x of, or -1 when it is none or the
// input has no such load.
int ColumnOf(const TKVInput& Input, const TDimension* Dimension) {
  if (!Dimension || Dimension->Column < 0) return -1;
  return static_cast<std::size_t>(Dimension->Column) < Input.ColumnLoads.size() ? Dimension->Column : -1;
}

}  // namespace

std::string FormatCm(double Mm) {
  return CentimetreText(Mm, kShownDecimalHalfCm);
}

std::string CmText(double Mm) {
  return CentimetreText(Mm, kPanelWholeCmTol);
}

TDimId ColumnDimId(std::size_t Index) {
  return Index < static_cast<std::size_t>(kMaxColumnLoads) ? static_cast<TDimId>(kDimColumnX + Index)
                                                           : kDimNone;
}

std::string DimensionLabel(TDimId DimId) {
  const TDimension* dimension = Find(DimId);
  return dimension ? dimension->Label : "";
}

double DimensionValue(const TKVInput& Input, TDimId DimId) {
  const TDimension* dimension = Find(DimId);
  if (dimension && dimension->Field) return Input.*dimension->Field;
  if (const int k = ColumnOf(Input, dimension); k >= 0)
    return Input.ColumnLoads[static_cast<std::size_t>(k)].X;
  switch (DimId) {
    case kDimLeftToOpening:
      return Input.OpX - Input.a;
    case kDimOpeningToRight:
      return Input.L - Input.a - Input.OpX - Input.OpW;
    case kDimAboveOpening:
      return Input.H - Input.OpY - Input.OpH;
    case kDimSpan:
      return Input.L - Input.a;
    case kDimClearSpan:
      return Input.L - 2 * Input.a;
    default:
      return 0;
  }
}

void SetDimensionValue(TKVInput& Input, TDimId DimId, double V) {
  const TDimension* dimension = Find(DimId);
  if (dimension && dimension->Field) {
    Input.*dimension->Field = V;
    return;
  }
  if (const int k = ColumnOf(Input, dimension); k >= 0) {
    Input.ColumnLoads[static_cast<std::size_t>(k)].X = V;
    return;
  }
  switch (DimId) {
    case kDimLeftToOpening:
      Input.OpX = V + Input.a;
      break;
    // The opening moves; its width stays.
    case kDimOpeningToRight:
      Input.OpX = Input.L - Input.a - V - Input.OpW;
      break;
    // The opening moves; its height stays.
    case kDimAboveOpening:
      Input.OpY = Input.H - V - Input.OpH;
      break;
    case kDimSpan:
      Input.L = V + Input.a;
      break;
    case kDimClearSpan:
      Input.L = V + 2 * Input.a;
      break;
    default:
      break;
  }
}

}  // namespace kv
