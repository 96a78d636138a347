// The whole calculation run of the default beam: analysis, design, three drawings
// and the plain-text report.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/KVCalc.h"

namespace {

void CalculationRun(benchmark::State& State, kv::TMethod Method) {
  kv::TKVInput Input;
  kv::SetInputDefaults(Input);
  for (auto _ : State) {
    kv::TCalcResults Results;
    std::string Error;
    if (!kv::RunCalculation(Input, Method, Results, Error)) {
      State.SkipWithError(Error.c_str());
      break;
    }
    benchmark::DoNotOptimize(Results.ReportLines.data());
  }
}

// The analysis alone, to tell its share of the run from the design, drawings and report.
void AnalysisAlone(benchmark::State& State) {
  kv::TKVInput Input;
  kv::SetInputDefaults(Input);
  for (auto _ : State) {
    kv::TTrussModel Model(Input);
    benchmark::DoNotOptimize(Model.Solve());
  }
}

BENCHMARK(AnalysisAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculationRun, LayoutOptimisation, kv::TMethod::Optimisation)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculationRun, StiffnessIteration, kv::TMethod::Stiffness)->Unit(benchmark::kMillisecond);

}  // namespace
