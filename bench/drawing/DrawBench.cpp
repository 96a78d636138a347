// Building and writing drawings of a few thousand entities, the size of a
// reinforcement sheet.
#include <benchmark/benchmark.h>

#include "drawing/KVDraw.h"
#include "drawing/KVSvg.h"

namespace {

// Builds n vertical groups one unit apart along x, each a line, a text and a circle; the colour
// cycles through 1 to 8, so i = 9 draws in colour 2.
kv::TDrawing ManyEntities(int n) {
  kv::TDrawing D;
  for (int i = 0; i < n; ++i) {
    D.Colour = 1 + i % 8;
    D.AddLine(i, 0, i, 100);
    D.AddText("@12/200", kv::THAlign::Centre, i, 100, 20, kv::TVAlign::Middle, 0);
    D.AddCircle(true, -1, i, 50, 10);
  }
  return D;
}

void BM_AddEntities(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ManyEntities(static_cast<int>(state.range(0))).Count);
  // Three entities are added per pass of the loop, so Arg(1000) counts 3000 items per iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_AddEntities)->Arg(1000);

void BM_Extents(benchmark::State& state) {
  // Built once before the loop, so only the extents search is timed.
  const kv::TDrawing D = ManyEntities(1000);
  double x0, y0, x1, y1;
  for (auto _ : state) {
    D.GetExtents(x0, y0, x1, y1);
    benchmark::DoNotOptimize(x1);
  }
}
BENCHMARK(BM_Extents);

void BM_Svg(benchmark::State& state) {
  // Built once outside the loop, so only the SVG writing is timed.
  const kv::TDrawing D = ManyEntities(1000);
  for (auto _ : state)
    benchmark::DoNotOptimize(kv::DrawingToSvg(D, 1600).size());
}
BENCHMARK(BM_Svg);

}  // namespace
