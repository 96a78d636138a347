// The blue dimensions of the geometry and reinforcement drawings: which one lies
// under the pointer, and the click that asks for a new value and recalculates.

#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

constexpr char kHoverHint[] = "Plave kote mogu se mijenjati klikom.";

}  // namespace

void TMainForm::HoverDrawing(TDrawingBox& Box, TDimId& HotDim, const QPoint& Pos) {
  const TDimId id = Box.DimensionAt(Pos);
  if (id == HotDim) return;
  HotDim = id;
  if (id == kDimNone) {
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
  const TDimId id = Box.DimensionAt(Pos);
  if (id != kDimNone) EditDimension(id);
}

void TMainForm::EditDimension(TDimId DimId) {
  // The edit recalculates the whole panel.
  if (!ColumnLoadsReadable(kCalcImpossible)) return;
  TKVInput input = FormToInput();
  std::string answer = CmText(DimensionValue(input, DimId));
  if (!Dialogs.InputQuery(this, "Promjena kote", DimensionLabel(DimId) + " [cm]:", answer)) return;
  const double v = CmToMm(TextToFloat(answer, -1));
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
  HotDimGeometry = HotDimReinforcement = kDimNone;  // the calculation repaints the pages
  InputToForm(input);
  Calculate();
}

}  // namespace kv
