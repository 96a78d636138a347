// The default beam's whole Word report through the writer and the built-in word
// processor to a saved .docx, from the four report bitmaps the report command
// paints (their conversion to PNG included), and that conversion alone.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <string>

#include "calc/KVCalc.h"
#include "platform/SafeFile.h"
#include "platform/System.h"
#include "platform/WordPicture.h"
#include "platform/WordServer.h"
#include "report/KVWord.h"
#include "ui/KVCanvas.h"

namespace {

namespace fs = std::filesystem;

struct TBench {
  kv::TCalcResults Results;
  kv::TReportImages Images;
  std::string Folder;
};

// The default beam calculated and its pictures saved where the report command puts
// them, once.
const TBench& Prepared() {
  static const TBench bench = [] {
    TBench b;
    kv::TKVInput input;
    kv::SetInputDefaults(input);
    std::string error;
    if (!kv::RunCalculation(input, kv::TMethod::Optimisation, b.Results, error)) return b;
    b.Folder = kv::TempFolder() + "/kv_word_bench";
    fs::create_directories(b.Folder);
    b.Images = {b.Folder + "/kv_logo.bmp", b.Folder + "/kv_geometrija.bmp", b.Folder + "/kv_stm.bmp",
                b.Folder + "/kv_armatura.bmp"};
    kv::SaveBitmapFile(kv::RenderLogoBitmap(900, 150, true), b.Images.Logo, error);
    kv::SaveBitmapFile(kv::RenderDrawingBitmap(*b.Results.GeometryDrawing, 2000), b.Images.Geometry, error);
    kv::SaveBitmapFile(kv::RenderDrawingBitmap(*b.Results.StmDrawing, 2400), b.Images.StmModel, error);
    kv::SaveBitmapFile(kv::RenderDrawingBitmap(*b.Results.ReinforcementDrawing, 3200), b.Images.Reinforcement,
                       error);
    return b;
  }();
  return bench;
}

void BM_DefaultBeamWordReport(benchmark::State& State) {
  const TBench& b = Prepared();
  if (!b.Results.HasResults()) {
    State.SkipWithError("default beam not calculated");
    return;
  }
  kv::RegisterBuiltInWordServer();
  kv::SetDocumentOpener([](const std::string&, std::string&) { return true; });
  const std::string file = b.Folder + "/Zidni_nosac_ZN-1_proracun.docx";
  for (auto _ : State) {
    kv::TWordWriter writer;
    kv::WriteCalculationReport(writer, *b.Results.Model, *b.Results.Design, b.Images);
    writer.SaveAndShow(file, "Korvan STM 2.0  |  Stambeno-poslovna građevina  |  Zidni nosač ZN-1");
  }
  State.counters["docx_bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_DefaultBeamWordReport)->Unit(benchmark::kMillisecond);

void BM_ReportPicturesToPng(benchmark::State& State) {
  const TBench& b = Prepared();
  std::string bytes[4];
  const std::string* paths[] = {&b.Images.Logo, &b.Images.Geometry, &b.Images.StmModel,
                                &b.Images.Reinforcement};
  std::string error;
  for (int i = 0; i < 4; ++i)
    kv::ReadFileContent(*paths[i], bytes[i], error);
  for (auto _ : State)
    for (const std::string& bmp : bytes) {
      kv::word::TPngPicture png;
      kv::word::PictureFromBytes(bmp, "bench", png, error);
      benchmark::DoNotOptimize(png.Png.data());
    }
}
BENCHMARK(BM_ReportPicturesToPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(kv::TempFolder() + "/kv_word_bench");
  return 0;
}
