// The report renders the markup of every text and lays out its tables on every
// calculation run, so both stay well below the time of the analysis.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "report/KVReportCore.h"

namespace kv {
namespace {

void BM_RenderMarkup(benchmark::State& state) {
  const std::string text =
      "f,ctm = 0,30{x}f,ck^(2/3) = 2,90 MPa;   f,ctk,0.05 = 0,7{x}f,ctm = 2,03 MPa;   f,ctd = "
      "f,ctk,0.05/{g},c = "
      "1,35 MPa; {s},Ed = 1234,5{x}10{3} / (250{x}200) {le} {s},Rd,max; 6@16 & <čćšžđ>";
  const bool plain = state.range(0) != 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(RenderMarkup(text, plain));
}
BENCHMARK(BM_RenderMarkup)->Arg(1)->Arg(0);

// A bar schedule of 40 positions in nine columns.
std::vector<std::string> ScheduleCells() {
  std::vector<std::string> cells = {"Poz",    "@ [mm]", "Oblik",     "Namjena",  "Mjere [mm]",
                                    "L [mm]", "kom",    "Uk. L [m]", "Masa [kg]"};
  for (int k = 1; k <= 40; ++k)
    for (const std::string& c :
         {std::to_string(k), std::string("12"), std::string("ravna"),
          std::string("hrptena mreža - horizontalno"), std::string("6940"), std::string("6940"),
          std::string("24"), ReportNumber(2, 166.56 + k), ReportNumber(1, 147.9 + k)})
      cells.push_back(c);
  return cells;
}

void BM_TextTable(benchmark::State& state) {
  const std::vector<std::string> cells = ScheduleCells();
  for (auto _ : state) {
    std::vector<std::string> lines;
    TTextWriter w(lines);
    w.Table(cells, 9);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_TextTable);

void BM_HtmlTable(benchmark::State& state) {
  const std::vector<std::string> cells = ScheduleCells();
  for (auto _ : state) {
    THtmlWriter w;
    w.Table(cells, 9);
    benchmark::DoNotOptimize(w.Lines.data());
  }
}
BENCHMARK(BM_HtmlTable);

}  // namespace
}  // namespace kv
