// The window's own small controls: a paint box that shows one drawing (or the
// no-results text) and reports the pointer, the logo box, a radio group with an item
// index, and the busy cursor held for the length of a piece of work.
#pragma once

#include <QGroupBox>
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
class TDrawingBox : public QWidget {
 public:
  TDrawingBox(const std::unique_ptr<TDrawing>& Drawing, const TDimId* HotDim, QWidget* Parent);

  const TDrawing* Drawing() const { return Source.get(); }
  // The slot's drawing was replaced or freed: forgets what was measured of the old one
  // and asks for a repaint.
  void DrawingChanged();
  // The editable dimension under Pos, or kDimNone, as HitTestDimension over the box;
  // the hit boxes are measured once per drawing and size.
  TDimId DimensionAt(const QPoint& Pos);

  std::function<void(const QPoint& Pos)> OnPointerMove;
  std::function<void(Qt::MouseButton Button, const QPoint& Pos)> OnButtonDown;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  // Leaving the box is a move onto no dimension.
  void leaveEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  const std::unique_ptr<TDrawing>& Source;
  const TDimId* HotDim;
  // The hit boxes of the drawing at the box's size; none until asked for.
  std::optional<TDimensionHitBoxes> HitBoxes;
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
