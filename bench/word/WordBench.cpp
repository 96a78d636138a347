// The default beam's whole Word report through the writer and the built-in word
// processor to a saved .docx, from the four report bitmaps the report command
// paints and hands over in memory (their conversion to PNG included), and that
// conversion alone.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QGuiApplication>
#include <filesystem>
#include <string>

#include "calc/KVCalc.h"
#include "output/KVOutput.h"
#include "platform/System.h"
#include "wordserver/WordPicture.h"
#include "wordserver/WordServer.h"

namespace {

namespace fs = std::filesystem;

struct TBench {
  kv::TCalcResults Results;
  kv::TReportImages Images;
  kv::TFileContents Painted;
  std::string Folder;
  std::string Error;  // why the preparation failed; empty when it did not
};

// The default beam calculated and its pictures saved as the report command saves
// them, once.
const TBench& Prepared() {
  static const TBench bench = [] {
    TBench b;
    kv::TKVInput input;
    kv::SetInputDefaults(input);
    b.Folder = kv::TempFolder() + "/kv_word_bench";
    b.Images = kv::ReportPicturePaths(b.Folder, "kv", kv::TPictureFormat::Bitmap);
    if (kv::RunCalculation(input, kv::TMethod::Optimisation, b.Results, b.Error) &&
        kv::MakeFolder(b.Folder, b.Error))
      if (!kv::WriteReportPictures(b.Results, b.Images, kv::TPictureFormat::Bitmap, b.Painted, b.Error))
        std::fprintf(stderr, "%s\n", b.Error.c_str());
    return b;
  }();
  return bench;
}

void BM_DefaultBeamWordReport(benchmark::State& State) {
  const TBench& b = Prepared();
  if (!b.Error.empty()) {
    State.SkipWithError(b.Error.c_str());
    return;
  }
  kv::RegisterBuiltInWordServer();
  kv::SetDocumentOpener([](const std::string&, std::string&) { return true; });
  const std::string file = b.Folder + "/Zidni_nosac_ZN-1_proracun.docx";
  std::string error;
  for (auto _ : State)
    if (!kv::WriteWordReport(b.Results, b.Images, b.Painted, file, error)) {
      State.SkipWithError(error.c_str());
      return;
    }
  State.counters["docx_bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_DefaultBeamWordReport)->Unit(benchmark::kMillisecond);

void BM_ReportPicturesToPng(benchmark::State& State) {
  const TBench& b = Prepared();
  if (!b.Error.empty()) {
    State.SkipWithError(b.Error.c_str());
    return;
  }
  std::string error;
  for (auto _ : State)
    for (const auto& [path, bmp] : b.Painted) {
      kv::word::TPngPicture png;
      if (!kv::word::PictureFromBytes(*bmp, path, png, error)) State.SkipWithError(error.c_str());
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
