// The window's own small controls: a paint box that shows one drawing (or the
// no-results text) and reports the pointer, the logo box, a radio group with an item
// index, and the busy cursor held for the length of a piece of work.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/KVCanvas.h"
#include "drawing/KVDraw.h"

class QRadioButton;

namespace kv {

// Paints the drawing held in the slot it watches, so it never outlives a freed
// drawing. With a HotDim its owner keeps, editable dimensions are blue and the one
// HotDim names (none for kDimNone) is highlighted; without one (nullptr) dimension
// editing is off. The owner asks for a repaint when it changes HotDim, and tells the
// box when the slot's drawing changes.
// The drawing can be enlarged about the pointer (Ctrl + wheel, Ctrl + plus / minus),
// moved (dragging empty space, the wheel; with Shift across) and fitted again (Home,
// a double click on empty space); the box keeps its own view.
class TDrawingBox : public QWidget {
 public:
  // Drawing gives the drawing to show as it is now, or nullptr for none.
  TDrawingBox(std::function<const TDrawing*()> Drawing, const TDimId* HotDim, QWidget* Parent);

  const TDrawing* Drawing() const { return Source(); }
  // The slot's drawing was replaced or freed: forgets what was measured of the old one
  // and asks for a repaint.
  void DrawingChanged();
  // The editable dimension under Pos, or kDimNone, as HitTestDimension over the view;
  // the hit boxes are measured once per drawing and view.
  TDimId DimensionAt(const QPoint& Pos);

  // The rectangle the whole drawing is fitted into, in the box's pixels: the box itself
  // at zoom 1, larger and moved when zoomed in. Never leaves part of the box empty
  // that the drawing could fill.
  QRect View() const;
  double Zoom() const { return ZoomFactor; }
  // Zooms by Factor (1 to kMaxZoom in all) keeping the drawing's point under Pos there.
  void ZoomAt(const QPointF& Pos, double Factor);
  // Moves the drawing by Delta pixels, as far as it reaches.
  void PanBy(const QPointF& Delta);
  // Back to the whole drawing in the box.
  void FitView();

  std::function<void(const QPoint& Pos)> OnPointerMove;
  std::function<void(Qt::MouseButton Button, const QPoint& Pos)> OnButtonDown;

  static constexpr double kMaxZoom = 16;
  // One step of Ctrl + wheel (a notch) or Ctrl + plus / minus.
  static constexpr double kZoomStep = 1.25;
  // Pixels the wheel moves the drawing by per notch.
  static constexpr double kWheelPanStep = 60;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  // Leaving the box is a move onto no dimension.
  void leaveEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // The view changed: measure again, repaint, and look again at what is under the pointer.
  void ViewChanged();

  const std::function<const TDrawing*()> Source;
  const TDimId* HotDim;
  // The hit boxes of the drawing in the view; none until asked for.
  std::optional<TDimensionHitBoxes> HitBoxes;
  double ZoomFactor = 1;
  QPointF Offset;  // the view's top-left corner, never right of or below the box's
  std::optional<QPointF> DragFrom;
  QPointF Pointer;  // last pointer position over the box, the centre of key zooms
  bool PointerInside = false;
};

// A one-line label that shows as much of its text as fits, ending in "…" when cut;
// its size asks for no particular width, so a long text never widens the window.
class TElidedLabel : public QLabel {
 public:
  explicit TElidedLabel(QWidget* Parent) : QLabel(Parent) {}
  // The text as painted at the present width.
  QString ShownText() const;
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

// The logo with the program name on white.
class TLogoBox : public QWidget {
 public:
  explicit TLogoBox(QWidget* Parent);

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

// A captioned group of radio buttons laid out one below the other; exactly one item
// is selected, addressed by its index from 0. Items are made for a group at least
// 266 pixels wide.
class TRadioGroup : public QGroupBox {
 public:
  TRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent);

  int ItemIndex() const;
  // An index outside the items selects the first.
  void SetItemIndex(int Index);
  QRadioButton* Item(int Index) const { return Buttons.at(Index); }
  int Count() const { return static_cast<int>(Buttons.size()); }

 private:
  std::vector<QRadioButton*> Buttons;
};

// Lets a wheel turn change a drop-down list or a spin box only while it has the keyboard
// focus; otherwise the turn scrolls the scroll area around it, so that scrolling a panel
// over one changes nothing. Such controls then take the focus by click or tab, no
// longer by the wheel.
class TWheelGuard : public QObject {
 public:
  explicit TWheelGuard(QObject* Parent) : QObject(Parent) {}
  // Guards every drop-down list and spin box inside Panel as it stands.
  void Guard(QWidget* Panel);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// The hourglass while it lives, or until Release; nests with other guards.
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
  void Release();

 private:
  bool Active = true;
};

}  // namespace kv
