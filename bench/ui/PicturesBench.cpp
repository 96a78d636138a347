// The four report pictures of the default beam: painted, and painted and saved as
// bitmap files the way the report command does it.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <string>

#include "calc/KVCalc.h"
#include "canvas/KVCanvas.h"
#include "output/KVOutput.h"

namespace {

const kv::TCalcResults& DefaultResults() {
  static const kv::TCalcResults results = [] {
    kv::TKVInput input;
    kv::SetInputDefaults(input);
    kv::TCalcResults R;
    std::string error;
    if (!kv::RunCalculation(input, kv::TMethod::Optimisation, R, error))
      std::fprintf(stderr, "%s\n", error.c_str());
    return R;
  }();
  return results;
}

// Painted: the four pictures at the report's sizes, one after another. Saved: the
// report command's writer, which paints them side by side and writes the files.
void ReportPictures(benchmark::State& State, bool Save) {
  const kv::TCalcResults& R = DefaultResults();
  if (!R.HasResults()) {
    State.SkipWithError("default beam not calculated");
    return;
  }
  const kv::TReportImages paths =
      kv::ReportPicturePaths(QDir::tempPath().toStdString(), "kv_bench", kv::TPictureFormat::Bitmap);
  std::string error;
  for (auto _ : State) {
    if (Save) {
      kv::TFileContents painted;
      if (!kv::WriteReportPictures(R, paths, kv::TPictureFormat::Bitmap, painted, error)) {
        State.SkipWithError(error.c_str());
        break;
      }
      continue;
    }
    const int logo = kv::ReportPictureWidth(kv::kReportLogoCm);
    const QImage pictures[] = {
        kv::RenderLogoBitmap(logo, logo / kv::kReportLogoAspect, true),
        kv::RenderDrawingBitmap(*R.GeometryDrawing, kv::ReportPictureWidth(kv::kReportGeometryCm)),
        kv::RenderDrawingBitmap(*R.Combinations[0].StmDrawing, kv::ReportPictureWidth(kv::kReportStmCm)),
        kv::RenderDrawingBitmap(*R.ReinforcementDrawing, kv::ReportPictureWidth(kv::kReportReinforcementCm))};
    benchmark::DoNotOptimize(pictures[3].constBits());
  }
  if (Save)
    for (const std::string* path : {&paths.Logo, &paths.Geometry, &paths.StmModel, &paths.Reinforcement})
      QFile::remove(QString::fromStdString(*path));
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
