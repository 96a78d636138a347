// The blue dimensions of the geometry and reinforcement drawings: which one lies
// under the pointer, and the click that asks for a new value and recalculates.

#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

// A centimetre value this close to a whole number is shown without decimals in the
// panel, a tighter rule than the drawings'.
constexpr double kWholeCmTol = 0.005;
constexpr char kHoverHint[] = "Plave kote mogu se mijenjati klikom.";

// The editable dimensions that are one field of the input each; the others are
// worked out from several fields.
struct TSingleFieldDimension {
  int DimId;
  double TKVInput::*Field;
};
constexpr TSingleFieldDimension kSingleFieldDimensions[] = {
    {1, &TKVInput::L},   {2, &TKVInput::H},   {3, &TKVInput::a},  {5, &TKVInput::OpW},
    {7, &TKVInput::OpY}, {8, &TKVInput::OpH}, {10, &TKVInput::b},
};

// The field an editable dimension is, or none for a worked-out or unknown one.
double TKVInput::*SingleField(int DimId) {
  for (const TSingleFieldDimension& dimension : kSingleFieldDimensions)
    if (dimension.DimId == DimId) return dimension.Field;
  return nullptr;
}

}  // namespace

std::string CmText(double Mm) {
  return FormatCm(Mm, kWholeCmTol);
}

double DimensionValue(const TKVInput& Input, int DimId) {
  if (const auto field = SingleField(DimId)) return Input.*field;
  switch (DimId) {
    case 4:
      return Input.OpX - Input.a;
    case 6:
      return Input.L - Input.a - Input.OpX - Input.OpW;
    case 9:
      return Input.H - Input.OpY - Input.OpH;
    case 11:
      return Input.L - Input.a;
    case 12:
      return Input.L - 2 * Input.a;
    default:
      return 0;
  }
}

void SetDimensionValue(TKVInput& Input, int DimId, double V) {
  if (const auto field = SingleField(DimId)) {
    Input.*field = V;
    return;
  }
  switch (DimId) {
    case 4:
      Input.OpX = V + Input.a;
      break;
    // The opening moves; its width stays.
    case 6:
      Input.OpX = Input.L - Input.a - V - Input.OpW;
      break;
    // The opening moves; its height stays.
    case 9:
      Input.OpY = Input.H - V - Input.OpH;
      break;
    case 11:
      Input.L = V + Input.a;
      break;
    case 12:
      Input.L = V + 2 * Input.a;
      break;
    default:
      break;
  }
}

void TMainForm::HoverDrawing(TDrawingBox& Box, int& HotDim, const QPoint& Pos) {
  const int id = Box.DimensionAt(Pos);
  if (id == HotDim) return;
  HotDim = id;
  if (id <= 0) {
    Box.unsetCursor();
    // A status naming a dimension the pointer has left would mislead: while the
    // input is changed, its reminder comes back instead.
    ShowStatus(InputChanged ? kInputChangedStatus : kHoverHint);
  } else {
    Box.setCursor(Qt::PointingHandCursor);
    ShowStatus("Klik za promjenu: " + DimensionLabel(id));
  }
  Box.update();
}

void TMainForm::ClickDrawing(TDrawingBox& Box, Qt::MouseButton Button, const QPoint& Pos) {
  if (Button != Qt::LeftButton) return;
  const int id = Box.DimensionAt(Pos);
  if (id > 0) EditDimension(id);
}

void TMainForm::EditDimension(int DimId) {
  TKVInput input = FormToInput();
  std::string answer = CmText(DimensionValue(input, DimId));
  if (!Dialogs.InputQuery(this, "Promjena kote", DimensionLabel(DimId) + " [cm]:", answer)) return;
  const double v = 10 * TextToFloat(answer, -1);
  if (!(v > 0)) {
    ShowMessageBox("Neispravna vrijednost: " + answer, TMessageKind::Warning);
    return;
  }
  SetDimensionValue(input, DimId, v);
  std::string message;
  if (!ValidateInput(input, message)) {
    ShowMessageBox("Promjena nije moguća:\n" + message, TMessageKind::Warning);
    return;
  }
  HotDimGeometry = HotDimReinforcement = 0;  // the calculation repaints the pages
  InputToForm(input);
  Calculate();
}

}  // namespace kv
