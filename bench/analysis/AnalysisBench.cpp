// Speed of the analysis: the simplex against GLPK's on the default beam's layout
// optimisation problem, and Solve of the largest grid the program accepts.
#include <benchmark/benchmark.h>

#include <chrono>

#include "GlpkLP.h"
#include "TestBeams.h"
#include "analysis/KVTruss.h"

namespace kv {
namespace {

struct TLP {
  TDoubleMat A;
  TDoubleArr B, C, Upper;
};

// The problem of the first optimisation run (with the strut limit) of the default beam.
const TLP& DefaultBeamLP() {
  static const TLP lp = [] {
    TLP p;
    test::Built(test::DefaultBeam()).BuildLP(true, p.A, p.B, p.C, p.Upper);
    return p;
  }();
  return lp;
}

TLPStatus RunSimplex(const TLP& lp) {
  TDoubleArr x;
  double objective = 0;
  int iterations = 0;
  const TLPStatus status = Simplex(static_cast<int>(lp.B.size()), static_cast<int>(lp.C.size()), lp.A, lp.B,
                                   lp.C, lp.Upper, x, objective, iterations);
  benchmark::DoNotOptimize(objective);
  return status;
}

// Both solvers on the same problem in every iteration; the counters give the mean time
// of each (ms) and their ratio.
void BM_SimplexVsGlpkDefaultBeam(benchmark::State& state) {
  const TLP& lp = DefaultBeamLP();
  using Clock = std::chrono::steady_clock;
  double simplexMs = 0, glpkMs = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    if (RunSimplex(lp) != TLPStatus::Optimal) state.SkipWithError("simplex did not reach the optimum");
    const Clock::time_point t1 = Clock::now();
    if (!test::GlpkSolve(lp.A, lp.B, lp.C, lp.Upper).Optimal)
      state.SkipWithError("GLPK did not reach the optimum");
    const Clock::time_point t2 = Clock::now();
    simplexMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    glpkMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["simplex_ms"] = simplexMs / n;
  state.counters["glpk_ms"] = glpkMs / n;
  state.counters["ratio"] = simplexMs / glpkMs;
}
BENCHMARK(BM_SimplexVsGlpkDefaultBeam)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SimplexDefaultBeam(benchmark::State& state) {
  const TLP& lp = DefaultBeamLP();
  for (auto _ : state)
    RunSimplex(lp);
}
BENCHMARK(BM_SimplexDefaultBeam)->Unit(benchmark::kMillisecond);

void BM_GlpkDefaultBeam(benchmark::State& state) {
  const TLP& lp = DefaultBeamLP();
  for (auto _ : state)
    benchmark::DoNotOptimize(test::GlpkSolve(lp.A, lp.B, lp.C, lp.Upper).Objective);
}
BENCHMARK(BM_GlpkDefaultBeam)->Unit(benchmark::kMillisecond);

// 40 m long, 3.4 m high, with an opening: 64 columns by 8 rows, 3371 members. The
// strut limit cannot be met, so the optimisation runs twice.
TKVInput LargestGrid() {
  TKVInput in = test::DefaultBeam();
  in.L = 40000;
  in.H = 3400;
  in.OpX = 20000 - 1234;
  in.OpW = 1000;
  in.OpY = 250;
  in.OpH = 2600;
  return in;
}

// Argument: the method, 0 layout optimisation, 1 stiffness iteration.
void BM_SolveLargestGrid(benchmark::State& state) {
  const TKVInput in = LargestGrid();
  for (auto _ : state) {
    TTrussModel m(in);
    m.Method = static_cast<TMethod>(state.range(0));
    if (!m.Solve()) state.SkipWithError("Solve failed");
    state.counters["columns"] = m.ColCount;
    state.counters["rows"] = m.RowCount;
    state.counters["lp_iterations"] = m.LPIterations;
  }
}
BENCHMARK(BM_SolveLargestGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
