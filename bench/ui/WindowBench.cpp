// The main window on the offscreen platform at its own size (1280 x 820): a calculation with
// the repaint of the page shown, one hover over a dimension with the repaint it
// causes on each drawing page of the default beam (and on the reinforcement page
// zoomed 4 times), and a pointer move that changes nothing (the search for the
// dimension under the pointer alone).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <memory>
#include <vector>

#include "canvas/KVCanvas.h"
#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace {

// Dialogs are not part of what is measured: every one is cancelled.
class TNoDialogs : public kv::TDialogs {
 public:
  bool OpenFileName(QWidget*, const std::string&, std::string&) override { return false; }
  bool SaveFileName(QWidget*, const std::string&, const std::string&, std::string&) override { return false; }
  bool InputQuery(QWidget*, const std::string&, const std::string&, std::string&) override { return false; }
  kv::TMessageAnswer MessageBox(QWidget*, const std::string&, const std::string&, kv::TMessageKind) override {
    return kv::TMessageAnswer::No;
  }
};

// The window under measurement, made by main once the application exists.
kv::TMainForm* TheWindow = nullptr;

kv::TMainForm& Window() {
  return *TheWindow;
}

// A pixel on some editable dimension of the box's drawing, near the anchor of its text.
QPoint PointOnADimension(const kv::TDrawingBox& Box) {
  constexpr int kReach = 40;
  kv::TDrawingFit fit;
  if (!kv::FitDrawing(Box.Drawing(), Box.View(), fit)) return {};
  for (const kv::TEntity& entity : Box.Drawing()->Entities) {
    if (entity.Kind != kv::kEntText || entity.DimId <= 0) continue;
    const QPoint anchor = fit.Map(entity.X1, entity.Y1);
    for (int y = anchor.y() - kReach; y <= anchor.y() + kReach; ++y)
      for (int x = anchor.x() - kReach; x <= anchor.x() + kReach; ++x)
        if (Box.rect().contains(x, y) && kv::HitTestDimension(Box.Drawing(), &Box, Box.View(), x, y) > 0)
          return {x, y};
  }
  return {};
}

// The drawing box of page Page (0 geometry, 1 STM, 2 reinforcement): the STM page holds
// its box below the choice of load combination, so the page itself is no box.
kv::TDrawingBox* BoxOfPage(const kv::TMainForm& Form, int Page) {
  const kv::TMainFormControls& ui = Form.Controls();
  kv::TDrawingBox* const boxes[] = {ui.GeometryBox, ui.StmBox, ui.ReinforcementBox};
  return boxes[Page];
}

void MovePointer(QWidget& Box, const QPoint& Pos) {
  QMouseEvent move(QEvent::MouseMove, Pos, Box.mapToGlobal(Pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&Box, &move);
}

void CalculateAndRepaint(benchmark::State& State) {
  kv::TMainForm& form = Window();
  form.Controls().Pages->setCurrentIndex(0);
  for (auto _ : State) {
    form.Calculate();
    form.Controls().GeometryBox->repaint();
  }
  if (!form.State().Results.HasResults()) State.SkipWithError("default beam not calculated");
}

// Each iteration moves the pointer onto a dimension or off it again, so every move
// changes the highlight, and paints the page at once.
// Zoomed: the view is enlarged Zoom times about a dimension first, and fitted again
// afterwards.
void HoverRepaint(benchmark::State& State, int Page, double Zoom = 1) {
  kv::TMainForm& form = Window();
  form.Controls().Pages->setCurrentIndex(Page);
  QApplication::processEvents();
  kv::TDrawingBox* box = BoxOfPage(form, Page);
  box->ZoomAt(PointOnADimension(*box), Zoom);
  const QPoint on = PointOnADimension(*box), off(2, 2);
  if (Zoom != 1 && on.isNull()) State.SkipWithError("no dimension in view");
  bool onDimension = false;
  for (auto _ : State) {
    onDimension = !onDimension;
    MovePointer(*box, onDimension ? on : off);
    box->repaint();
  }
  State.counters["width"] = box->width();
  State.counters["height"] = box->height();
  State.counters["zoom"] = box->Zoom();
  box->FitView();
}

// Each iteration moves the pointer between two pixels on no dimension: only the search
// for a dimension under the pointer runs, the worst case of it.
void PointerMove(benchmark::State& State, int Page) {
  kv::TMainForm& form = Window();
  form.Controls().Pages->setCurrentIndex(Page);
  QApplication::processEvents();
  kv::TDrawingBox* box = BoxOfPage(form, Page);
  bool first = false;
  for (auto _ : State) {
    first = !first;
    MovePointer(*box, first ? QPoint(2, 2) : QPoint(3, 3));
  }
}

BENCHMARK(CalculateAndRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HoverRepaint, Geometry, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HoverRepaint, StmModel, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HoverRepaint, Reinforcement, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HoverRepaint, ReinforcementZoom4, 2, 4.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PointerMove, Geometry, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PointerMove, Reinforcement, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TNoDialogs dialogs;
  kv::TMainForm window(dialogs);
  // The offscreen screen is smaller than the window's own size, which it would fit.
  window.resize(1280, 820);
  window.show();
  QApplication::processEvents();
  TheWindow = &window;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
