// The whole calculation run of the default beam: analysis, design, three drawings
// and the plain-text report.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/KVCalc.h"

namespace {

void CalculationRun(benchmark::State& State, kv::TMethod Method) {
  kv::TKVInput input;
  kv::SetInputDefaults(input);
  for (auto _ : State) {
    kv::TCalcResults results;
    std::string error;
    if (!kv::RunCalculation(input, Method, results, error)) {
      State.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(results.ReportLines.data());
  }
}

// The analysis alone, to tell its share of the run from the design, drawings and report.
void AnalysisAlone(benchmark::State& State) {
  kv::TKVInput input;
  kv::SetInputDefaults(input);
  for (auto _ : State) {
    kv::TTrussModel model(input);
    benchmark::DoNotOptimize(model.Solve());
  }
}

BENCHMARK(AnalysisAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculationRun, LayoutOptimisation, kv::TMethod::Optimisation)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculationRun, StiffnessIteration, kv::TMethod::Stiffness)->Unit(benchmark::kMillisecond);

}  // namespace
