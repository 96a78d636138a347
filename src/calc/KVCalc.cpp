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

void FreeResults(TCalcResults& Results) {
  Results.GeometryDrawing.reset();
  Results.StmDrawing.reset();
  Results.OtherStmDrawings.clear();
  Results.ReinforcementDrawing.reset();
  Results.Design.reset();
  Results.OtherCombinations.clear();
  Results.Model.reset();
  Results.ReportLines.clear();
  Results.StatusText.clear();
  Results.ElapsedMs = 0;
}

std::string CompletionStatus(std::int64_t ElapsedMs, const TReinfDesign& Design) {
  const long long elapsed = ElapsedMs;
  if (!Design.Warnings.empty()) {
    std::string joined;
    for (std::size_t i = 0; i < Design.Warnings.size(); ++i)
      joined += (i == 0 ? "" : " | ") + Design.Warnings[i];
    return Format("Proračun završen (%d ms) - UPOZORENJA: %s", {elapsed, joined});
  }
  const double maxUtil = Design.MaxConcreteUtil();
  return Format(
      "Proračun završen (%d ms).  Glavna zatega %d%s%.0f,  armatura %.1f kg,  max iskorištenost betona %.2f",
      {elapsed, Design.MainTie.Count, "fi", Design.MainTie.Diameter, Design.TotalMass, maxUtil});
}

bool SolveCombinations(std::vector<std::unique_ptr<TTrussModel>>& Models, bool SideBySide,
                       std::string& ErrorText) {
  std::vector<char> solved(Models.size(), 0);
  std::vector<std::exception_ptr> thrown(Models.size());
  if (SideBySide && Models.size() > 1) {
    // The calling thread takes part: its memory of earlier solves is ready for the next.
    const std::size_t helpers = std::min(Models.size(), static_cast<std::size_t>(UsableCpuCount())) - 1;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      const int before = SetThreadSimplexThreadLimit(1);
      for (std::size_t i = next++; i < Models.size(); i = next++) {
        try {
          solved[i] = Models[i]->Solve() ? 1 : 0;
        } catch (...) {
          thrown[i] = std::current_exception();
        }
      }
      SetThreadSimplexThreadLimit(before);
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
    work();
    for (std::thread& thread : threads)
      thread.join();
  } else {
    for (std::size_t i = 0; i < Models.size(); ++i)
      solved[i] = Models[i]->Solve() ? 1 : 0;
  }
  for (const std::exception_ptr& e : thrown)
    if (e) std::rethrow_exception(e);
  for (std::size_t i = 0; i < Models.size(); ++i) {
    if (solved[i]) continue;
    ErrorText = Models.size() > 1 ? "Kombinacija " + Models[i]->Arrangement.Name + ": " + Models[i]->ErrorText
                                  : Models[i]->ErrorText;
    return false;
  }
  return true;
}

bool RunCalculation(const TKVInput& Input, TMethod Method, TCalcResults& Results, std::string& ErrorText) {
  FreeResults(Results);
  const std::int64_t start = TickMs();
  // An input that is not valid is no combination's failure.
  if (!ValidateInput(Input, ErrorText)) return false;
  std::vector<std::unique_ptr<TTrussModel>> models;
  for (const TLoadArrangement& arrangement : LoadArrangements(Input)) {
    models.push_back(std::make_unique<TTrussModel>(Input));
    models.back()->Method = Method;
    models.back()->Arrangement = arrangement;
  }
  // A run whose solves are held to one thread each already shares the CPUs with others
  // (projects side by side): more threads would only fight them for the CPUs.
  const bool sideBySide = UsableCpuCount() > 1 && SimplexThreadLimit() != 1;
  if (!SolveCombinations(models, sideBySide, ErrorText)) return false;
  std::unique_ptr<TTrussModel> model = std::move(models.front());
  std::vector<const TTrussModel*> others;
  for (std::size_t i = 1; i < models.size(); ++i)
    others.push_back(models[i].get());
  auto design = std::make_unique<TReinfDesign>(*model, others);
  design->Design();
  auto geometry = std::make_unique<TDrawing>();
  auto stm = std::make_unique<TDrawing>();
  auto reinforcement = std::make_unique<TDrawing>();
  BuildGeometryDrawing(*model, *geometry);
  BuildStmDrawing(*model, *stm);
  std::vector<std::unique_ptr<TDrawing>> otherStm;
  for (const TTrussModel* other : others) {
    otherStm.push_back(std::make_unique<TDrawing>());
    BuildStmDrawing(*other, *otherStm.back());
  }
  BuildReinforcementDrawing(*design, *reinforcement);
  {
    TTextWriter writer(Results.ReportLines);
    WriteCalculationReport(writer, *model, *design, TReportImages());
  }
  Results.ElapsedMs = TickMs() - start;
  Results.StatusText = CompletionStatus(Results.ElapsedMs, *design);
  Results.Model = std::move(model);
  for (std::size_t i = 1; i < models.size(); ++i)
    Results.OtherCombinations.push_back(std::move(models[i]));
  Results.Design = std::move(design);
  Results.GeometryDrawing = std::move(geometry);
  Results.StmDrawing = std::move(stm);
  Results.OtherStmDrawings = std::move(otherStm);
  Results.ReinforcementDrawing = std::move(reinforcement);
  return true;
}

}  // namespace kv
