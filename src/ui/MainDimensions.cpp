// The blue dimensions of the geometry and reinforcement drawings: which one lies
// under the pointer, and the click that asks for a new value and recalculates.

#include <cmath>

#include "drawing/KVDrawRound.h"
#include "ui/KVCanvas.h"
#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

// A centimetre value this close to a whole number is shown without decimals.
constexpr double kWholeCmTol = 0.005;
constexpr char kHoverHint[] = "Plave kote mogu se mijenjati klikom.";

}  // namespace

std::string CmText(double Mm) {
  const double v = Mm / 10;
  const double n = RoundHalfEven(v);
  if (std::fabs(v - n) < kWholeCmTol) return FloatToTextComma(n, 0);
  return FloatToTextComma(v, 1);
}

double DimensionValue(const TKVInput& Input, int DimId) {
  switch (DimId) {
    case 1:
      return Input.L;
    case 2:
      return Input.H;
    case 3:
      return Input.a;
    case 4:
      return Input.OpX - Input.a;
    case 5:
      return Input.OpW;
    case 6:
      return Input.L - Input.a - Input.OpX - Input.OpW;
    case 7:
      return Input.OpY;
    case 8:
      return Input.OpH;
    case 9:
      return Input.H - Input.OpY - Input.OpH;
    case 10:
      return Input.b;
    case 11:
      return Input.L - Input.a;
    case 12:
      return Input.L - 2 * Input.a;
    default:
      return 0;
  }
}

void SetDimensionValue(TKVInput& Input, int DimId, double V) {
  switch (DimId) {
    case 1:
      Input.L = V;
      break;
    case 2:
      Input.H = V;
      break;
    case 3:
      Input.a = V;
      break;
    case 4:
      Input.OpX = V + Input.a;
      break;
    case 5:
      Input.OpW = V;
      break;
    // The opening moves; its width stays.
    case 6:
      Input.OpX = Input.L - Input.a - V - Input.OpW;
      break;
    case 7:
      Input.OpY = V;
      break;
    case 8:
      Input.OpH = V;
      break;
    // The opening moves; its height stays.
    case 9:
      Input.OpY = Input.H - V - Input.OpH;
      break;
    case 10:
      Input.b = V;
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
  const int id = Box.Drawing() ? HitTestDimension(Box.Drawing(), &Box, Box.rect(), Pos.x(), Pos.y()) : 0;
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
  Box.SetHotDim(id);
}

void TMainForm::ClickDrawing(TDrawingBox& Box, Qt::MouseButton Button, const QPoint& Pos) {
  if (Button != Qt::LeftButton || !Box.Drawing()) return;
  const int id = HitTestDimension(Box.Drawing(), &Box, Box.rect(), Pos.x(), Pos.y());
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
  HotDimGeometry = HotDimReinforcement = 0;
  GeometryBox->SetHotDim(0);
  ReinforcementBox->SetHotDim(0);
  InputToForm(input);
  Calculate();
}

}  // namespace kv
