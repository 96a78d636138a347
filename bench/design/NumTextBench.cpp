// Number texts are written for every dimension, schedule row and file value.
#include <benchmark/benchmark.h>

#include "design/KVTypes.h"

namespace kv {
namespace {

void BM_FloatToTextPoint(benchmark::State& state) {
  double v = 1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FloatToTextPoint(v, 4));
    v += 0.001;
  }
}
BENCHMARK(BM_FloatToTextPoint);

void BM_TextToFloat(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(TextToFloat(" 7000,5 ", 0));
}
BENCHMARK(BM_TextToFloat);

}  // namespace
}  // namespace kv
