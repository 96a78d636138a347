// Paint boxes, the radio group and the busy cursor.

#include "ui/KVControls.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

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

TDrawingBox::TDrawingBox(const std::unique_ptr<TDrawing>& Drawing, const TDimId* HotDim, QWidget* Parent)
    : QWidget(Parent), Source(Drawing), HotDim(HotDim) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TDrawingBox::DrawingChanged() {
  HitBoxes.reset();
  update();
}

TDimId TDrawingBox::DimensionAt(const QPoint& Pos) {
  // Measuring walks the whole drawing and lays out every dimension text; the pointer
  // moves far more often than the drawing or the size change.
  if (!HitBoxes) HitBoxes = DimensionHitBoxes(Source.get(), this, rect());
  // The view answers with the number the dimension text carries.
  return static_cast<TDimId>(HitTestDimension(*HitBoxes, Pos));
}

void TDrawingBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (Source) {
    RenderDrawing(Source.get(), painter, rect(), HotDim ? *HotDim : kNoDimensionEditing, 1);
    return;
  }
  painter.setPen(Qt::gray);
  const QFontMetrics metrics(font());
  painter.drawText(kNoResultsX, kNoResultsY + metrics.ascent(), QString::fromUtf8(kNoResults));
}

void TDrawingBox::mouseMoveEvent(QMouseEvent* Event) {
  if (OnPointerMove) OnPointerMove(Event->position().toPoint());
}

void TDrawingBox::mousePressEvent(QMouseEvent* Event) {
  if (OnButtonDown) OnButtonDown(Event->button(), Event->position().toPoint());
}

void TDrawingBox::leaveEvent(QEvent*) {
  if (OnPointerMove) OnPointerMove(QPoint(-1, -1));
}

void TDrawingBox::resizeEvent(QResizeEvent*) {
  HitBoxes.reset();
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
