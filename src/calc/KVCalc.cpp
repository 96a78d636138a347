// The calculation run, step by step: model, analysis, design, drawings, text report.

#include "calc/KVCalc.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/System.h"
#include "report/KVReportCore.h"

namespace kv {

const TSolvedCombination* TCalcResults::Combination(const std::string& Name) const {
  for (const TSolvedCombination& c : Combinations)
    if (c.Model && c.Model->Combination.Name == Name) return &c;
  return nullptr;
}

void FreeResults(TCalcResults& Results) {
  Results.GeometryDrawing.reset();
  Results.ReinforcementDrawing.reset();
  // The design was built from raw pointers to the combinations' models, so it is released before
  // Combinations.clear() frees those models.
  Results.Design.reset();
  Results.Combinations.clear();
  Results.ReportLines.clear();
  Results.StatusText.clear();
  Results.ElapsedMs = 0;
}

std::string CompletionStatus(std::int64_t ElapsedMs, const TReinfDesign& Design) {
  const long long elapsed = ElapsedMs;
  if (!Design.Warnings.empty()) {
    std::string joined;
    // The separator goes only before the second and later warnings: warnings A and B give "A | B".
    for (std::size_t i = 0; i < Design.Warnings.size(); ++i)
      joined += (i == 0 ? "" : " | ") + Design.Warnings[i];
    return Format("Proračun završen (%d ms) - UPOZORENJA: %s", {elapsed, joined});
  }
  const double maxUtil = MaxConcreteUtil(Design.Checks);
  return Format(
      "Proračun završen (%d ms).  Glavna zatega %d%s%.0f,  armatura %.1f kg,  max iskorištenost betona %.2f",
      {elapsed, Design.MainTie.Count, "fi", Design.MainTie.Diameter, Design.TotalMass, maxUtil});
}

bool SolveCombinations(std::vector<std::unique_ptr<TTrussModel>>& Models, const TSolveOptions& Options,
                       bool SideBySide, std::string& ErrorText) {
  // Uses char rather than bool, because std::vector<bool> packs bits and concurrent writes to
  // neighbouring entries would race; each char is written only by the thread that took its index.
  std::vector<char> solved(Models.size(), 0);
  // A solve that throws inside a thread is caught and stored here, so it does not end the program;
  // it is rethrown on the calling thread after the join.
  std::vector<std::exception_ptr> thrown(Models.size());
  if (SideBySide && Models.size() > 1) {
    // The calling thread takes part: its memory of earlier solves is ready for the next.
    const std::size_t helpers = std::min(Models.size(), static_cast<std::size_t>(UsableCpuCount())) - 1;
    std::atomic<std::size_t> next{0};
    TSolveOptions oneThread = Options;
    // Each parallel solve keeps its simplex to one thread, so the workers do not ask for more
    // threads than there are CPUs.
    oneThread.SimplexThreads = 1;
    const auto work = [&] {
      // The atomic post-increment hands out each index exactly once; a worker stops as soon as the
      // index it draws is past the end.
      for (std::size_t i = next++; i < Models.size(); i = next++) {
        try {
          solved[i] = Models[i]->Solve(oneThread) ? 1 : 0;
        } catch (...) {
          thrown[i] = std::current_exception();
        }
      }
    };
    std::vector<std::thread> threads;
    threads.reserve(helpers);  // no allocation between starting a thread and keeping it
    for (std::size_t t = 0; t < helpers; ++t) {
      try {
        threads.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: those running take the rest
      }
    }
    // All threads are joined before solved and thrown are read, so no worker is still writing
    // them.
    work();
    for (std::thread& thread : threads)
      thread.join();
  } else {
    for (std::size_t i = 0; i < Models.size(); ++i)
      solved[i] = Models[i]->Solve(Options) ? 1 : 0;
  }
  // Only the first exception in model order is rethrown, even if several solves threw.
  for (const std::exception_ptr& e : thrown)
    if (e) std::rethrow_exception(e);
  // The first failure in list order is reported: with four models and K3 failing, ErrorText
  // becomes "Kombinacija K3: " followed by K3's own message.
  for (std::size_t i = 0; i < Models.size(); ++i) {
    if (solved[i]) continue;
    const TTrussModel& failed = *Models[i];
    ErrorText = Models.size() > 1 ? "Kombinacija " + failed.Combination.Name + ": " + failed.Result.ErrorText
                                  : failed.Result.ErrorText;
    return false;
  }
  return true;
}

bool RunCalculation(const TKVInput& Input, const TSolveOptions& Options, TCalcResults& Results,
                    std::string& ErrorText) {
  FreeResults(Results);
  const std::int64_t start = TickMs();
  // An input that is not valid is no combination's failure.
  if (!ValidateInput(Input, ErrorText)) return false;
  // One grid is built and shared by every model through the shared pointer.
  const auto grid = std::make_shared<const TTrussGrid>(Input);
  std::vector<std::unique_ptr<TTrussModel>> models;
  for (const TLoadCombination& combination : LoadCombinations(Input))
    models.push_back(std::make_unique<TTrussModel>(grid, combination));
  // A run whose solves are held to one thread each already shares the CPUs with others
  // (projects side by side): more threads would only fight them for the CPUs.
  const bool sideBySide = UsableCpuCount() > 1 && Options.SimplexThreads != 1;
  if (!SolveCombinations(models, Options, sideBySide, ErrorText)) return false;
  // Everything is built in a local object, so Results stays freed if any later step returns false
  // or throws; it is filled only at the end, by the move.
  TCalcResults results;
  std::vector<const TTrussModel*> solved;
  for (std::unique_ptr<TTrussModel>& model : models) {
    // These raw pointers stay valid after the move below, because moving a unique_ptr moves
    // ownership, not the model object itself.
    solved.push_back(model.get());
    auto stm = std::make_unique<TDrawing>();
    BuildStmDrawing(*model, *stm);
    results.Combinations.push_back({std::move(model), std::move(stm)});
  }
  results.Design = std::make_unique<TReinfDesign>(solved);
  results.Design->Design();
  results.GeometryDrawing = std::make_unique<TDrawing>();
  BuildGeometryDrawing(results.Model(), *results.GeometryDrawing);
  results.ReinforcementDrawing = std::make_unique<TDrawing>();
  BuildReinforcementDrawing(*results.Design, *results.ReinforcementDrawing);
  {
    TTextWriter writer(results.ReportLines);
    WriteCalculationReport(writer, *results.Design, TReportImages());
  }
  // The elapsed time covers validation, solving, design, drawings and the report.
  results.ElapsedMs = TickMs() - start;
  results.StatusText = CompletionStatus(results.ElapsedMs, *results.Design);
  Results = std::move(results);
  return true;
}

}  // namespace kv
