// The four report pictures of the default beam, painted as the report command does,
// and with their bitmap files written.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <string>

#include "calc/KVCalc.h"
#include "ui/KVCanvas.h"

namespace {

const kv::TCalcResults& DefaultResults() {
  static const kv::TCalcResults results = [] {
    kv::TKVInput input;
    kv::SetInputDefaults(input);
    kv::TCalcResults R;
    std::string error;
    kv::RunCalculation(input, kv::TMethod::Optimisation, R, error);
    return R;
  }();
  return results;
}

void ReportPictures(benchmark::State& State, bool Save) {
  const kv::TCalcResults& R = DefaultResults();
  if (!R.HasResults()) {
    State.SkipWithError("default beam not calculated");
    return;
  }
  const std::string dir = QDir::tempPath().toStdString() + "/";
  std::string error;
  for (auto _ : State) {
    const QImage pictures[] = {
        kv::RenderLogoBitmap(900, 150, true), kv::RenderDrawingBitmap(*R.GeometryDrawing, 2000),
        kv::RenderDrawingBitmap(*R.StmDrawing, 2400), kv::RenderDrawingBitmap(*R.ReinforcementDrawing, 3200)};
    if (Save)
      for (int i = 0; i < 4; ++i)
        kv::SaveBitmapFile(pictures[i], dir + "kv_bench_" + std::to_string(i) + ".bmp", error);
    benchmark::DoNotOptimize(pictures[3].constBits());
  }
  if (Save)
    for (int i = 0; i < 4; ++i)
      QFile::remove(QString::fromStdString(dir + "kv_bench_" + std::to_string(i) + ".bmp"));
}

BENCHMARK_CAPTURE(ReportPictures, Painted, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportPictures, PaintedAndSaved, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
