// Hovering over and click-editing the blue dimensions of the drawings.

#include <QPlainTextEdit>
#include <QTabWidget>
#include <functional>

#include "WindowTestSupport.h"

namespace kv::test {
namespace {

// Adds helpers that drive the geometry and reinforcement drawing boxes through the shared window
// fixture, using its canned dialogs and synthetic mouse events.
class DimensionEditTest : public TWindowTest {
 protected:
  // Clicks the dimension on the geometry page; the dialogs answer with Answer.
  void ClickEdit(TDimId DimId, const std::string& Answer) {
    // The answer is queued before the press, because the press on a dimension is what opens the
    // input dialog.
    Dialogs.Answer(Answer);
    // PointOn gives a point on that dimension in the box's current view, so the click lands on it
    // at any zoom or pan.
    Press(*Ui().GeometryBox, Qt::LeftButton, PointOn(*Ui().GeometryBox, DimId));
  }
  // Shows the reinforcement page; the last editable dimension of its drawing, or kDimNone.
  TDimId ShowReinforcementPage() {
    Ui().Pages->setCurrentIndex(2);
    // Events are processed so the page switch takes effect before the drawing's entities are read.
    QCoreApplication::processEvents();
    TDimId id = kDimNone;
    // The loop keeps overwriting id, so it ends on the last entity with a dimension; with none it
    // stays kDimNone.
    for (const TEntity& entity : Ui().ReinforcementBox->Drawing()->Entities)
      if (entity.DimId != kDimNone) id = entity.DimId;
    return id;
  }
};

TEST_F(DimensionEditTest, AnAcceptedValueRecalculatesWithIt) {
  struct TCase {
    TDimId DimId;
    const char* Answer;
    // A pointer to member lets one table check different input fields: OpW for the opening width,
    // a for the bearing.
    double TKVInput::*Field;
    // The expected value in millimetres, ten times the answer in centimetres: "12,5" gives 125,
    // "120" gives 1200.
    double Mm;
    const char* Shown;
  };
  // The third case checks that surrounding spaces and a decimal point are accepted, and that the
  // value is shown back with a comma as "80,5".
  const TCase cases[] = {{kDimOpeningWidth, "120", &TKVInput::OpW, 1200, "120"},
                         {kDimBearing, "12,5", &TKVInput::a, 125, "12,5"},
                         {kDimOpeningWidth, " 80.5 ", &TKVInput::OpW, 805, "80,5"}};
  for (const TCase& c : cases) {
    if (Form->State().ProjectChanged) Dialogs.No();  // the last case's edit is given up
    // New restores the default input, so each case edits from the same start.
    Click(Ui().NewButton);
    ClickEdit(c.DimId, c.Answer);
    ASSERT_EQ(Dialogs.Boxes(TAskedKind::Input).size(), 1u) << c.Answer;
    ASSERT_TRUE(Form->State().Results.HasResults());
    EXPECT_DOUBLE_EQ(Form->State().Results.Model().Input.*c.Field, c.Mm) << c.Answer;
    EXPECT_DOUBLE_EQ(Form->FormToInput().*c.Field, c.Mm);
    // An accepted edit recalculates at once, so nothing is left pending and the hover highlight is
    // gone.
    EXPECT_FALSE(Form->State().InputChanged);
    EXPECT_EQ(Form->State().HotDimGeometry, kDimNone);
    EXPECT_EQ(Status().rfind("Proračun završen (", 0), 0u) << Status();
    EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Warning).empty());
    // Clearing the record makes the next case's dialog counts start from zero.
    Dialogs.Asked.clear();
  }
  // Only the last case's value remains in the panel field, in centimetres.
  EXPECT_EQ(Ui().EditOpW->text().toStdString(), "80,5");
}

TEST_F(DimensionEditTest, TheDialogProposesTheValueInCentimetres) {
  ClickEdit(kDimOpeningWidth, "100");
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Caption, "Promjena kote");
  EXPECT_EQ(Dialogs.Asked[0].Text, "Širina otvora [cm]:");
  // The proposed text is the current opening width in centimetres, the "100" the panel field also
  // holds.
  EXPECT_EQ(Dialogs.Asked[0].Proposed, "100");
}

TEST_F(DimensionEditTest, ARefusedValueChangesNothing) {
  struct TCase {
    const char* Answer;
    const char* Warning;
  };
  // The first three are rejected as values; "220" and "15" are numbers but break the opening's
  // placement or minimum size.
  const TCase cases[] = {
      {"0", "Neispravna vrijednost: 0"},
      {"abc", "Neispravna vrijednost: abc"},
      {"-20", "Neispravna vrijednost: -20"},
      {"220",
       "Promjena nije moguća:\nOtvor ne smije biti iznad desnog oslonca (razmak od oslonca najmanje 15 cm)."},
      {"15", "Promjena nije moguća:\nOtvor mora biti najmanje 20 x 20 cm."}};
  // The test takes an unchanged model address to mean that no recalculation took place.
  const TTrussModel* model = &Form->State().Results.Model();
  for (const TCase& c : cases) {
    ClickEdit(kDimOpeningWidth, c.Answer);
    EXPECT_EQ(Dialogs.Boxes(TAskedKind::Warning), std::vector<std::string>{c.Warning});
    EXPECT_EQ(Ui().EditOpW->text().toStdString(), "100");
    EXPECT_FALSE(Form->State().InputChanged);
    EXPECT_EQ(&Form->State().Results.Model(), model) << "recalculated";
    Dialogs.Asked.clear();
  }
  // Cancelling the dialog must leave the model as well.
  Dialogs.Cancel();
  Press(*Ui().GeometryBox, Qt::LeftButton, PointOn(*Ui().GeometryBox, kDimOpeningWidth));
  EXPECT_EQ(&Form->State().Results.Model(), model);
}

// The edit recalculates the whole panel: a field there that holds no number stops it
// before anything is asked.
TEST_F(DimensionEditTest, AnUnreadablePanelFieldStopsTheEdit) {
  const TTrussModel* model = &Form->State().Results.Model();
  const QPoint on = PointOn(*Ui().GeometryBox, kDimOpeningWidth);
  // "80 kN" is not a plain number, so reading the panel fails before the dimension dialog could
  // open.
  Type(Ui().EditGkTop, "80 kN");
  Press(*Ui().GeometryBox, Qt::LeftButton, on);
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Input).empty());
  EXPECT_EQ(
      Dialogs.Boxes(TAskedKind::Error),
      std::vector<std::string>{"Proračun nije moguć:\nNeispravan broj u polju „g,k gornji rub“: 80 kN"});
  // Focus goes to the offending field so the user can correct it.
  EXPECT_EQ(Form->focusWidget(), Ui().EditGkTop);
  EXPECT_EQ(Ui().EditOpW->text().toStdString(), "100");
  EXPECT_EQ(&Form->State().Results.Model(), model);
}

TEST_F(DimensionEditTest, TheReinforcementDrawingIsEditedTheSameWay) {
  TDrawingBox& box = *Ui().ReinforcementBox;
  const TDimId id = ShowReinforcementPage();
  ASSERT_NE(id, kDimNone);
  // Hover on this page sets HotDimReinforcement, kept apart from the geometry page's state.
  MoveTo(box, PointOn(box, id));
  EXPECT_EQ(Form->State().HotDimReinforcement, id);
  EXPECT_EQ(Status(), "Klik za promjenu: " + DimensionLabel(id));
  // Cancel closes the dialog with no change; only the question it asked is checked.
  Dialogs.Cancel();
  Press(box, Qt::LeftButton, PointOn(box, id));
  ASSERT_EQ(Dialogs.Boxes(TAskedKind::Input), std::vector<std::string>{DimensionLabel(id) + " [cm]:"});
}

TEST_F(DimensionEditTest, HoverHighlightsADimensionOnceAndLeavingRestoresTheHint) {
  TDrawingBox& box = *Ui().GeometryBox;
  const std::vector<QPoint> inside = PointsOn(box, kDimOpeningWidth);
  // Two points are needed to move within one dimension without leaving it.
  ASSERT_GE(inside.size(), 2u);
  TPaintCounter paints(box);

  MoveTo(box, inside.front());
  EXPECT_EQ(Form->State().HotDimGeometry, kDimOpeningWidth);
  EXPECT_EQ(Status(), "Klik za promjenu: Širina otvora");
  EXPECT_EQ(box.cursor().shape(), Qt::PointingHandCursor);
  const int hoverPaints = paints.Count();
  EXPECT_GE(hoverPaints, 1);

  MoveTo(box, inside.back());
  // Moving inside the same dimension must not repaint again.
  EXPECT_EQ(paints.Count(), hoverPaints) << "repainted within one dimension";

  // The highlighted dimension: red text on a yellow box.
  const QImage page = box.grab().toImage();
  bool yellow = false, red = false;
  // Every pixel is scanned: the yellow box is matched exactly, the red text only by range.
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      yellow = yellow || c == QColor(255, 240, 160);
      red = red || (c.red() > 150 && c.green() < 90 && c.blue() < 90);
    }
  EXPECT_TRUE(yellow);
  EXPECT_TRUE(red);

  // The corner point (3, 3) is taken to be clear of any dimension.
  MoveTo(box, QPoint(3, 3));
  EXPECT_EQ(Form->State().HotDimGeometry, kDimNone);
  EXPECT_EQ(Status(), "Plave kote mogu se mijenjati klikom.");
  EXPECT_EQ(box.cursor().shape(), Qt::ArrowCursor);
  // Leaving triggers another repaint that removes the highlight.
  EXPECT_GT(paints.Count(), hoverPaints);
}

TEST_F(DimensionEditTest, LeavingADimensionWithTheInputChangedKeepsTheReminder) {
  // Typing marks the input changed, so leaving must bring back the reminder instead of the plain
  // hint.
  Type(Ui().EditElement, "ZN-2");
  TDrawingBox& box = *Ui().GeometryBox;
  MoveTo(box, PointOn(box, kDimOpeningWidth));
  EXPECT_EQ(Status(), "Klik za promjenu: Širina otvora");
  // Leaving the page altogether counts as leaving the dimension.
  QTest::mouseMove(Ui().EditL);
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->State().HotDimGeometry, kDimNone);
  EXPECT_EQ(Status(), "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.");
}

TEST_F(DimensionEditTest, OnlyTheLeftButtonOnADimensionEdits) {
  TDrawingBox& box = *Ui().GeometryBox;
  Press(box, Qt::RightButton, PointOn(box, kDimOpeningWidth));
  Press(box, Qt::MiddleButton, PointOn(box, kDimOpeningWidth));
  // A left press away from any dimension asks nothing either.
  Press(box, Qt::LeftButton, QPoint(3, 3));
  EXPECT_TRUE(Dialogs.Asked.empty());
}

TEST_F(DimensionEditTest, WithoutResultsThePagesNeitherHighlightNorEdit) {
  // A length of 50 makes the calculation fail, so there are no results; the error box it raised is
  // cleared next.
  Type(Ui().EditL, "50");
  Click(Ui().CalculateButton);
  Dialogs.Asked.clear();
  TDrawingBox& box = *Ui().GeometryBox;
  MoveTo(box, QPoint(box.width() / 2, box.height() / 2));
  Press(box, Qt::LeftButton, QPoint(box.width() / 2, box.height() / 2));
  EXPECT_EQ(Form->State().HotDimGeometry, kDimNone);
  EXPECT_TRUE(Dialogs.Asked.empty());
}

// The pixel of the view's drawing that lies at Pos, as a fraction of the view.
QPointF InView(const TDrawingBox& Box, const QPointF& Pos) {
  // Maps a widget point to its fraction of the view: with a view left of 100 and width 400, x =
  // 300 gives 0.5.
  const QRectF view = Box.View();
  return {(Pos.x() - view.left()) / view.width(), (Pos.y() - view.top()) / view.height()};
}

// Zoom about the pointer, pan and fit, by wheel, keys, dragging and double click; each
// page keeps its own view.
TEST_F(DimensionEditTest, TheDrawingsZoomAboutThePointerPanAndFit) {
  ShowReinforcementPage();
  TDrawingBox& box = *Ui().ReinforcementBox;
  const QPoint at(box.width() / 3, box.height() / 2), empty(3, 3);
  // The fitted view equals the widget's own rectangle.
  ASSERT_EQ(box.View(), box.rect());
  // Out of the fitted view there is nothing to do.
  TurnWheel(box, at, -120, Qt::ControlModifier);
  TurnWheel(box, at, -120);
  EXPECT_EQ(box.View(), box.rect());

  const QPointF under = InView(box, at);
  // 240 is two notches of 120, so the zoom becomes kZoomStep squared.
  TurnWheel(box, at, 240, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(box.Zoom(), TDrawingBox::kZoomStep * TDrawingBox::kZoomStep);
  // One pixel: the view's corner is rounded to whole pixels.
  constexpr double kPixel = 1.0;
  // The fractions are scaled back by the view's size so the tolerance is measured in pixels.
  EXPECT_NEAR(InView(box, at).x() * box.View().width(), under.x() * box.View().width(), kPixel);
  EXPECT_NEAR(InView(box, at).y() * box.View().height(), under.y() * box.View().height(), kPixel);

  // The pointer is placed at `at` before the key zooms.
  MoveTo(box, at);
  QTest::keyClick(&box, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(box.Zoom(), TDrawingBox::kZoomStep);
  QTest::keyClick(&box, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(box.Zoom(), TDrawingBox::kZoomStep * TDrawingBox::kZoomStep);

  struct TPan {
    const char* Name;
    std::function<void()> Act;
    // The expected shift of the view's top-left corner: one notch down moves it by 60 pixels up,
    // Shift turns the wheel horizontal, and a drag moves it by the drag itself.
    QPoint Moved;
  } const pans[] = {
      {"wheel down", [&] { TurnWheel(box, at, -120); }, {0, -60}},
      {"wheel up with Shift", [&] { TurnWheel(box, at, 120, Qt::ShiftModifier); }, {60, 0}},
      {"drag",
       [&] {
         // The drag starts on an empty point, so no dimension edit is opened, as checked below.
         QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, empty);
         QTest::mouseMove(&box, empty + QPoint(-25, -15));
         QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, empty + QPoint(-25, -15));
       },
       {-25, -15}},
  };
  for (const TPan& pan : pans) {
    const QPoint corner = box.View().topLeft();
    pan.Act();
    EXPECT_EQ(box.View().topLeft() - corner, pan.Moved) << pan.Name;
  }
  EXPECT_TRUE(Dialogs.Asked.empty());
  // Each page keeps its own view, so panning here leaves the geometry page fitted.
  EXPECT_EQ(Ui().GeometryBox->View(), Ui().GeometryBox->rect()) << "another page's view changed";

  // Home fits the view again; a double click on an empty point after zooming does the same.
  QTest::keyClick(&box, Qt::Key_Home);
  EXPECT_EQ(box.View(), box.rect());
  TurnWheel(box, at, 120, Qt::ControlModifier);
  QTest::mouseDClick(&box, Qt::LeftButton, Qt::NoModifier, empty);
  EXPECT_EQ(box.View(), box.rect());
}

// The blue dimensions are found, highlighted and edited wherever the view puts them.
TEST_F(DimensionEditTest, HoverAndClickEditWorkAtEveryZoomAndPan) {
  TDrawingBox& box = *Ui().ReinforcementBox;
  const TDimId id = ShowReinforcementPage();
  ASSERT_NE(id, kDimNone);
  struct TView {
    int ZoomNotches;  // Ctrl + wheel over the dimension
    int PanNotches;   // wheel afterwards
  } const views[] = {{0, 0}, {2, 0}, {6, 1}, {6, -2}, {12, 3}};
  for (const TView& v : views) {
    SCOPED_TRACE(testing::Message() << v.ZoomNotches << " " << v.PanNotches);
    QTest::keyClick(&box, Qt::Key_Home);
    // The point is taken in the fitted view, and zooming about it keeps the dimension under it.
    const QPoint before = PointOn(box, id);
    TurnWheel(box, before, 120 * v.ZoomNotches, Qt::ControlModifier);
    if (v.PanNotches != 0) TurnWheel(box, before, 120 * v.PanNotches);
    // The point is looked up again, since the zoom and pan have moved the dimension.
    const QPoint on = PointOn(box, id);
    MoveTo(box, on);
    EXPECT_EQ(Form->State().HotDimReinforcement, id);
    EXPECT_EQ(Status(), "Klik za promjenu: " + DimensionLabel(id));
    Dialogs.Cancel();
    Press(box, Qt::LeftButton, on);
    EXPECT_EQ(Dialogs.Boxes(TAskedKind::Input), std::vector<std::string>{DimensionLabel(id) + " [cm]:"});
    Dialogs.Asked.clear();
    // Moving to a corner clears the hover before the next view.
    MoveTo(box, QPoint(1, 1));
  }
  // After the last view of 12 notches, the zoom must have reached at least 4.
  EXPECT_GE(box.Zoom(), 4.0);
}

}  // namespace
}  // namespace kv::test
