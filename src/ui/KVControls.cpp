// Paint boxes, the radio group and the busy cursor.

#include "ui/KVControls.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr char kNoResults[] = "Nema rezultata - provjerite ulazne podatke i pokrenite proračun.";
// Top-left corner of the no-results text.
constexpr int kNoResultsX = 20, kNoResultsY = 20;
// Radio items: left edge, top of the first item below the caption, row height, and
// the width and height of one item.
constexpr int kRadioLeft = 8, kRadioTop = 17, kRadioRow = 20;
constexpr int kRadioWidth = 250, kRadioHeight = 18;
// The logo leaves this many pixels free above and below it, and has its name beside it
// when the box is at least this many times as wide as high.
constexpr int kLogoInset = 2, kLogoWithTextAspect = 6;

}  // namespace

TDrawingBox::TDrawingBox(std::function<const TDrawing*()> Drawing, const TDimId* HotDim, QWidget* Parent)
    : QWidget(Parent), Source(std::move(Drawing)), HotDim(HotDim) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // The keys of the view need the focus, which a click gives.
  setFocusPolicy(Qt::ClickFocus);
}

void TDrawingBox::DrawingChanged() {
  HitBoxes.reset();
  update();
}

TDimId TDrawingBox::DimensionAt(const QPoint& Pos) {
  // Measuring walks the whole drawing and lays out every dimension text; the pointer
  // moves far more often than the drawing or the view change.
  if (!HitBoxes) HitBoxes = DimensionHitBoxes(Source(), this, View());
  // The view answers with the number the dimension text carries.
  return static_cast<TDimId>(HitTestDimension(*HitBoxes, Pos));
}

QRect TDrawingBox::View() const {
  const QPoint corner = Offset.toPoint();
  return {corner, QSize(qRound(width() * ZoomFactor), qRound(height() * ZoomFactor))};
}

void TDrawingBox::ZoomAt(const QPointF& Pos, double Factor) {
  const double zoom = std::clamp(ZoomFactor * Factor, 1.0, kMaxZoom);
  if (zoom == ZoomFactor) return;
  Offset = Pos - (Pos - Offset) * (zoom / ZoomFactor);
  ZoomFactor = zoom;
  PanBy(QPointF());
}

void TDrawingBox::PanBy(const QPointF& Delta) {
  const QPointF moved = Offset + Delta;
  // The view covers the box: its corner lies between the box's corner and the box's
  // size less its own.
  const QPointF least(width() * (1 - ZoomFactor), height() * (1 - ZoomFactor));
  Offset = QPointF(std::clamp(moved.x(), least.x(), 0.0), std::clamp(moved.y(), least.y(), 0.0));
  ViewChanged();
}

void TDrawingBox::FitView() {
  ZoomFactor = 1;
  Offset = QPointF();
  ViewChanged();
}

void TDrawingBox::ViewChanged() {
  HitBoxes.reset();
  update();
  if (PointerInside && OnPointerMove) OnPointerMove(Pointer.toPoint());
}

void TDrawingBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (const TDrawing* drawing = Source()) {
    RenderDrawing(drawing, painter, View(), HotDim ? *HotDim : kNoDimensionEditing, 1);
    return;
  }
  painter.setPen(Qt::gray);
  const QFontMetrics metrics(font());
  painter.drawText(kNoResultsX, kNoResultsY + metrics.ascent(), QString::fromUtf8(kNoResults));
}

void TDrawingBox::mouseMoveEvent(QMouseEvent* Event) {
  Pointer = Event->position();
  PointerInside = true;
  if (DragFrom) {
    const QPointF from = *DragFrom;
    DragFrom = Pointer;
    PanBy(Pointer - from);  // looks again under the pointer
    return;
  }
  if (OnPointerMove) OnPointerMove(Event->position().toPoint());
}

void TDrawingBox::mousePressEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  // A press on empty space (or with the middle button) grabs the drawing; one on a
  // blue dimension edits it.
  const bool onDimension = HotDim && Source() && DimensionAt(pos) != kDimNone;
  if (Event->button() == Qt::MiddleButton || (Event->button() == Qt::LeftButton && !onDimension))
    DragFrom = Event->position();
  if (OnButtonDown) OnButtonDown(Event->button(), pos);
}

void TDrawingBox::mouseReleaseEvent(QMouseEvent*) {
  DragFrom.reset();
}

void TDrawingBox::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && !(HotDim && Source() && DimensionAt(Event->position().toPoint())))
    FitView();
}

void TDrawingBox::wheelEvent(QWheelEvent* Event) {
  const QPoint turn = Event->angleDelta();
  // Eighths of a degree: 120 a notch.
  const double notches = (turn.y() != 0 ? turn.y() : turn.x()) / 120.0;
  if (Event->modifiers() & Qt::ControlModifier)
    ZoomAt(Event->position(), std::pow(kZoomStep, notches));
  else if ((Event->modifiers() & Qt::ShiftModifier) || turn.y() == 0)
    PanBy(QPointF(notches * kWheelPanStep, 0));
  else
    PanBy(QPointF(0, notches * kWheelPanStep));
  Event->accept();
}

void TDrawingBox::keyPressEvent(QKeyEvent* Event) {
  const bool control = Event->modifiers() & Qt::ControlModifier;
  const int key = Event->key();
  const QPointF centre = PointerInside ? Pointer : QPointF(rect().center());
  // Plus may need Shift, and shares its key with "=" on many keyboards.
  if (key == Qt::Key_Home)
    FitView();
  else if (control && (key == Qt::Key_Plus || key == Qt::Key_Equal))
    ZoomAt(centre, kZoomStep);
  else if (control && key == Qt::Key_Minus)
    ZoomAt(centre, 1 / kZoomStep);
  else
    QWidget::keyPressEvent(Event);
}

void TDrawingBox::leaveEvent(QEvent*) {
  PointerInside = false;
  DragFrom.reset();
  if (OnPointerMove) OnPointerMove(QPoint(-1, -1));
}

void TDrawingBox::resizeEvent(QResizeEvent*) {
  // The same part of the drawing stays in view, as far as the new size allows.
  PanBy(QPointF());
}

QString TElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TElidedLabel::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

QSize TElidedLabel::sizeHint() const {
  return {0, QLabel::sizeHint().height()};
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}

TLogoBox::TLogoBox(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLogoBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  PaintLogo(painter, QRect(0, kLogoInset, width(), height() - 2 * kLogoInset),
            width() >= kLogoWithTextAspect * height());
}

TRadioGroup::TRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent)
    : QGroupBox(Caption, Parent) {
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < Items.size(); ++i) {
    auto* button = new QRadioButton(Items[i], this);
    button->setGeometry(kRadioLeft, kRadioTop + i * kRadioRow, kRadioWidth, kRadioHeight);
    group->addButton(button, i);
    Buttons.push_back(button);
  }
}

int TRadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < Buttons.size(); ++i)
    if (Buttons[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void TRadioGroup::SetItemIndex(int Index) {
  const bool known = Index >= 0 && Index < static_cast<int>(Buttons.size());
  Buttons.at(known ? Index : 0)->setChecked(true);
}

void TWheelGuard::Guard(QWidget* Panel) {
  const auto guard = [this](QWidget* Control) {
    Control->setFocusPolicy(Qt::StrongFocus);
    Control->installEventFilter(this);
  };
  for (QComboBox* list : Panel->findChildren<QComboBox*>())
    guard(list);
  for (QAbstractSpinBox* spin : Panel->findChildren<QAbstractSpinBox*>())
    guard(spin);
}

bool TWheelGuard::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::Wheel) return false;
  auto* control = qobject_cast<QWidget*>(Watched);
  if (!control || control->hasFocus()) return false;
  // The turn scrolls the nearest scroll area around the control: its viewport hands the
  // turn to the scroll bar of its direction.
  for (QWidget* outer = control->parentWidget(); outer; outer = outer->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(outer)) {
      QCoreApplication::sendEvent(area->viewport(), Event);
      return true;
    }
  Event->ignore();
  return true;
}

TBusyCursor::TBusyCursor() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
  Release();
}

void TBusyCursor::Release() {
  if (!Active) return;
  Active = false;
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace kv
