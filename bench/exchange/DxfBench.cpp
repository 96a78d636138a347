#include <benchmark/benchmark.h>

#include "exchange/KVDxf.h"

namespace {

using namespace kv;

// A sheet of Groups groups, each with a dimension (six entities), a bar polyline
// of four points, a dashed line, a disc, a mark circle and a text with the
// diameter sign and a Croatian letter: 11 entities per group.
TDrawing LargeDrawing(int Groups) {
  TDrawing d;
  for (int i = 0; i < Groups; ++i) {
    const double x = 10.0 * i;
    d.Layer = "KOTE";
    d.Colour = 7;
    d.AddDimH("32,5", kDimNone, x, x + 325, -400, 0, 75);
    d.Layer = "ARMATURA";
    d.Colour = 1;
    d.AddPolyline({MakePoint(x, 230), MakePoint(x, 46), MakePoint(x + 6940, 46), MakePoint(x + 6940, 230)},
                  false);
    d.AddDashedLine(x, 100, x + 6940, 100);
    d.AddCircle(true, 1, x, -1000, 8);
    d.Layer = "OZNAKE";
    d.AddCircle(false, -1, x, -1200, 60);
    d.Layer = "TEKST";
    d.AddText("2@12 poz. č", THAlign::Centre, x, -1500, 75, TVAlign::Middle, i % 2 == 0 ? 0 : 90);
  }
  return d;
}

void BM_DxfContent(benchmark::State& state) {
  const TDrawing drawing = LargeDrawing(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string content = DxfContent({&drawing}, {0});
    bytes = content.size();
    benchmark::DoNotOptimize(content.data());
  }
  state.counters["entities"] = drawing.Count;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DxfContent)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
