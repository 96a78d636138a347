// The calculation run writes the whole text report after every analysis.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/KVTruss.h"
#include "reinforcement/KVReinf.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

void BM_DefaultBeamTextReport(benchmark::State& state) {
  TKVInput in;
  SetInputDefaults(in);
  TTrussModel model(in);
  if (!model.Solve()) {
    state.SkipWithError(model.Result.ErrorText.c_str());
    return;
  }
  TReinfDesign design(model);
  design.Design();
  for (auto _ : state) {
    std::vector<std::string> lines;
    TTextWriter w(lines);
    WriteCalculationReport(w, design, {});
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_DefaultBeamTextReport);

}  // namespace
}  // namespace kv
