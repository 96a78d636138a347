// The whole calculation run of the default beam: analysis, design, three drawings
// and the plain-text report; and of the same beam carrying three columns, whose run
// should take less than 1.3 times as long. Nearly all of a run is the optimisation,
// whose time follows the grid: a column whose line adds a grid column (the one at
// 6000 mm splits 5355 - 6800 into four intervals instead of three) makes a programme
// larger by a fifteenth that needs a fifth more pivots; at 6200 mm it adds none.
// With the unfavourable arrangements of the variable loads on, the default beam is five
// combinations, solved side by side: its run, in wall-clock time like the run without
// them beside it, should take at most 1.5 times as long on an idle machine.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/KVCalc.h"

namespace {

kv::TKVInput DefaultBeam() {
  kv::TKVInput input;
  kv::SetInputDefaults(input);
  return input;
}

kv::TKVInput DefaultBeamCombinations() {
  kv::TKVInput input = DefaultBeam();
  input.PartialCombinations = true;
  return input;
}

// Columns left of the opening, over it and right of it at RightX.
kv::TKVInput ThreeColumns(double RightX) {
  kv::TKVInput input = DefaultBeam();
  input.ColumnLoads = {{2000, 400, 250, 450, 200}, {4800, 400, 250, 300, 150}, {RightX, 400, 250, 450, 200}};
  return input;
}

void CalculationRun(benchmark::State& State, const kv::TKVInput& Input, kv::TMethod Method) {
  for (auto _ : State) {
    kv::TCalcResults results;
    std::string error;
    if (!kv::RunCalculation(Input, Method, results, error)) {
      State.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(results.ReportLines.data());
  }
}

// The analysis alone, to tell its share of the run from the design, drawings and report.
void AnalysisAlone(benchmark::State& State, const kv::TKVInput& Input) {
  for (auto _ : State) {
    kv::TTrussModel model(Input);
    benchmark::DoNotOptimize(model.Solve());
  }
}

BENCHMARK_CAPTURE(AnalysisAlone, DefaultBeam, DefaultBeam())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalysisAlone, ThreeColumns, ThreeColumns(6000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculationRun, LayoutOptimisation, DefaultBeam(), kv::TMethod::Optimisation)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculationRun, LayoutOptimisationThreeColumns, ThreeColumns(6000),
                  kv::TMethod::Optimisation)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculationRun, LayoutOptimisationThreeColumnsSameGridSize, ThreeColumns(6200),
                  kv::TMethod::Optimisation)
    ->Unit(benchmark::kMillisecond);
// Wall-clock time: the combinations' solves run on threads of their own.
BENCHMARK_CAPTURE(CalculationRun, LayoutOptimisationWallClock, DefaultBeam(), kv::TMethod::Optimisation)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(CalculationRun, LayoutOptimisationCombinations, DefaultBeamCombinations(),
                  kv::TMethod::Optimisation)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(CalculationRun, StiffnessIteration, DefaultBeam(), kv::TMethod::Stiffness)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculationRun, StiffnessIterationThreeColumns, ThreeColumns(6000), kv::TMethod::Stiffness)
    ->Unit(benchmark::kMillisecond);

}  // namespace
