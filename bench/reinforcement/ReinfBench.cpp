// The reinforcement design runs once per calculation, after the analysis.
#include <benchmark/benchmark.h>

#include "analysis/KVTruss.h"
#include "reinforcement/KVReinf.h"

namespace kv {
namespace {

void BM_DesignDefaultBeam(benchmark::State& state) {
  TKVInput in;
  SetInputDefaults(in);
  TTrussModel model(in);
  if (!model.Solve()) {
    state.SkipWithError("the default beam did not solve");
    return;
  }
  for (auto _ : state) {
    TReinfDesign design(model);
    design.Design();
    benchmark::DoNotOptimize(design.TotalMass);
  }
}
BENCHMARK(BM_DesignDefaultBeam)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
