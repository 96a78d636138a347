// Speed of the analysis: the simplex's thread team against one thread, on an idle
// machine and on one with every CPU busy, GLPK's time on the same programme, the flush
// sizes from which threads pay, the stiffness solve of the largest grid, and the
// stiffness iteration run until it settles beside the one with 8 solves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GlpkLP.h"
#include "TestBeams.h"
#include "analysis/KVLPTuning.h"
#include "analysis/KVTruss.h"
#include "platform/System.h"

namespace kv {
namespace {

struct TLP {
  TDoubleMat A;
  TDoubleArr B, C, Upper;
};

TLP LPOf(const TKVInput& Input) {
  TLP p;
  test::Built(Input).BuildLP(true, {}, p.A, p.B, p.C, p.Upper);
  return p;
}

// The problem of the first optimisation run (with the strut limit) of the default beam.
const TLP& DefaultBeamLP() {
  static const TLP lp = LPOf(test::DefaultBeam());
  return lp;
}

TLPStatus RunSimplex(const TLP& lp, const TSimplexOptions& Options = {}) {
  TDoubleArr x;
  double objective = 0;
  int iterations = 0;
  const TLPStatus status = Simplex(static_cast<int>(lp.B.size()), static_cast<int>(lp.C.size()), lp.A, lp.B,
                                   lp.C, lp.Upper, x, objective, iterations, Options);
  benchmark::DoNotOptimize(objective);
  return status;
}

// A beam L mm long and 3.4 m high with a 1 m wide opening near mid-span. At 40 m it is
// the largest grid the program accepts: 64 columns by 8 rows, 3371 members, and the
// strut limit cannot be met, so the optimisation runs twice.
TKVInput LongBeam(double L) {
  TKVInput in = test::DefaultBeam();
  in.L = L;
  in.H = 3400;
  in.OpX = L / 2 - 1234;
  in.OpW = 1000;
  in.OpY = 250;
  in.OpH = 2600;
  return in;
}

// Busy-looping threads, one per CPU this process may use, while it exists: an
// engineer's desktop with a compile running.
class TBusyMachine {
 public:
  TBusyMachine() {
    for (int t = 0; t < UsableCpuCount(); ++t)
      Threads.emplace_back([this] {
        while (!Stop.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~TBusyMachine() {
    Stop = true;
    for (std::thread& t : Threads)
      t.join();
  }

 private:
  std::atomic<bool> Stop{false};
  std::vector<std::thread> Threads;
};

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

// The median of the ratios A[r] / B[r] of times taken in the same round: the load
// other programmes put on the machine changes slowly beside one round and cancels out.
double MedianRatio(const std::vector<double>& A, const std::vector<double>& B) {
  std::vector<double> ratios;
  for (std::size_t r = 0; r < A.size(); ++r)
    ratios.push_back(A[r] / B[r]);
  return Median(ratios);
}

double MsOf(const std::function<void()>& Run) {
  const auto t0 = std::chrono::steady_clock::now();
  Run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Argument 0: the default beam's programme (0) or the largest grid's whole analysis
// (1); argument 1: idle machine (0) or every CPU busy (1). Every iteration runs the
// solve on one thread and with the team, in turns, and GLPK on the default beam's
// programme; the counters are medians (ms) and medians of the ratios.
void BM_TeamVsOneThread(benchmark::State& state) {
  const bool largest = state.range(0) == 1;
  std::optional<TBusyMachine> busy;
  if (state.range(1) == 1) busy.emplace();
  const TLP& lp = DefaultBeamLP();
  const TKVInput grid = LongBeam(40000);
  int threads = 1;
  auto solve = [&](int limit) {
    if (largest) {
      TTrussModel m(grid);
      TSolveOptions options;
      options.SimplexThreads = limit;
      if (!m.Solve(options)) state.SkipWithError("Solve failed");
    } else if (RunSimplex(lp, {limit}) != TLPStatus::Optimal) {
      state.SkipWithError("simplex did not reach the optimum");
    }
    if (limit == 0) threads = LastSimplexThreads();
  };
  std::vector<double> one, team, glpk;
  for (auto _ : state) {
    const bool teamFirst = one.size() % 2 == 1;
    if (teamFirst) team.push_back(MsOf([&] { solve(0); }));
    one.push_back(MsOf([&] { solve(1); }));
    if (!teamFirst) team.push_back(MsOf([&] { solve(0); }));
    if (largest) continue;
    glpk.push_back(MsOf([&] {
      if (!test::GlpkSolve(lp.A, lp.B, lp.C, lp.Upper).Optimal) state.SkipWithError("GLPK failed");
    }));
  }
  state.counters["one_ms"] = Median(one);
  state.counters["team_ms"] = Median(team);
  state.counters["team_per_one"] = MedianRatio(team, one);
  state.counters["team_threads"] = threads;
  if (largest) return;
  state.counters["glpk_ms"] = Median(glpk);
  state.counters["team_per_glpk"] = MedianRatio(team, glpk);
}
BENCHMARK(BM_TeamVsOneThread)
    ->ArgsProduct({{0}, {0, 1}})
    ->ArgNames({"largest", "busy"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(BM_TeamVsOneThread)
    ->ArgsProduct({{1}, {0, 1}})
    ->ArgNames({"largest", "busy"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Where threads pay, for choosing the simplex's flush defaults. Argument 0: beam length
// (m), from the default beam's grid to the largest (but see below); argument 1: idle (0) or busy (1).
// The counters give the time of the first optimisation run's programme on one thread
// and, as ratios to it, with the flush tunings below: teams for every flush with one
// thread per w (in 1e5 entry updates), and teams only for problems whose full flush
// reaches min (in 1e5) with the default share per thread. Argument 0 is 3 for the
// default beam with three column loads, 4 for the default beam.
void BM_FlushTuning(benchmark::State& state) {
  const TLP lp = LPOf(state.range(0) == 4   ? test::DefaultBeam()
                      : state.range(0) == 3 ? test::ThreeColumns()
                                            : LongBeam(1000.0 * state.range(0)));
  std::optional<TBusyMachine> busy;
  if (state.range(1) == 1) busy.emplace();
  const double share = DefaultSimplexFlushTuning().WorkPerThread;
  struct TCandidate {
    std::string name;
    double teamMinWork, workPerThread;
  };
  const TCandidate candidates[] = {
      {"one", 1e300, 1e300}, {"w2.5", 0, 2.5e5},    {"w5", 0, 5e5},           {"w10", 0, 1e6},
      {"w20", 0, 2e6},       {"min20", 2e6, share}, {"min30", 3e6, share},    {"min40", 4e6, share},
      {"min60", 6e6, share}, {"min80", 8e6, share}, {"min120", 1.2e7, share},
  };
  constexpr int kCandidates = std::size(candidates);
  std::vector<double> ms[kCandidates];
  TSimplexFlushTuning tuning = DefaultSimplexFlushTuning();
  bool backwards = false;
  for (auto _ : state) {
    // Forwards and backwards in turns, so that drift in the machine's load evens out.
    for (int c = 0; c < kCandidates; ++c) {
      const int k = backwards ? kCandidates - 1 - c : c;
      tuning.TeamMinWork = candidates[k].teamMinWork;
      tuning.WorkPerThread = candidates[k].workPerThread;
      ms[k].push_back(MsOf([&] { RunSimplex(lp, {0, tuning}); }));
    }
    backwards = !backwards;
  }
  state.counters["rows"] = static_cast<double>(lp.B.size());
  state.counters["one_ms"] = Median(ms[0]);
  for (int k = 1; k < kCandidates; ++k)
    state.counters[candidates[k].name] = MedianRatio(ms[k], ms[0]);
}
BENCHMARK(BM_FlushTuning)
    ->ArgsProduct({{3, 4, 8, 10, 13, 15, 20, 40}, {0, 1}})
    ->ArgNames({"m", "busy"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// The stiffness iteration on the largest grid: eight banded solves through the row kernel.
void BM_StiffnessLargestGrid(benchmark::State& state) {
  const TKVInput in = LongBeam(40000);
  for (auto _ : state) {
    TTrussModel m(in);
    if (!m.Solve(TMethod::Stiffness)) state.SkipWithError("Solve failed");
  }
}
BENCHMARK(BM_StiffnessLargestGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stiffness iteration run until it settles beside the one with 8 solves, on the
// default beam (argument 0) or the largest grid (1). Every iteration runs both whole
// analyses, in turns; the counters are medians (ms), the median ratio of their times,
// and each method's solves and last force change (%).
void BM_StiffnessUntilSettled(benchmark::State& state) {
  const TKVInput in = state.range(0) == 1 ? LongBeam(40000) : test::DefaultBeam();
  std::vector<double> eight, settled;
  TTrussModel lastEight(in), lastSettled(in);
  auto run = [&](TMethod method, std::vector<double>& ms, TTrussModel& last) {
    ms.push_back(MsOf([&] {
      TTrussModel m(in);
      if (!m.Solve(method)) state.SkipWithError("Solve failed");
      last = std::move(m);
    }));
  };
  for (auto _ : state) {
    const bool settledFirst = eight.size() % 2 == 1;
    if (settledFirst) run(TMethod::StiffnessConverged, settled, lastSettled);
    run(TMethod::Stiffness, eight, lastEight);
    if (!settledFirst) run(TMethod::StiffnessConverged, settled, lastSettled);
  }
  state.counters["eight_ms"] = Median(eight);
  state.counters["settled_ms"] = Median(settled);
  state.counters["settled_per_eight"] = MedianRatio(settled, eight);
  state.counters["eight_solves"] = lastEight.Result.StiffnessSolves;
  state.counters["settled_solves"] = lastSettled.Result.StiffnessSolves;
  state.counters["eight_change_pct"] = 100 * lastEight.Result.LastForceChange;
  state.counters["settled_change_pct"] = 100 * lastSettled.Result.LastForceChange;
}
BENCHMARK(BM_StiffnessUntilSettled)
    ->Arg(0)
    ->ArgName("largest")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_StiffnessUntilSettled)->Arg(1)->ArgName("largest")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
