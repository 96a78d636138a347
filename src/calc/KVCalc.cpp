// The calculation run, step by step: model, analysis, design, drawings, text report.

#include "calc/KVCalc.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Format.h"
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

std::string CompletionStatus(std::int64_t ElapsedMs, const TTrussModel& Model, const TReinfDesign& Design) {
  const long long elapsed = ElapsedMs;
  if (!Design.Warnings.empty()) {
    std::string joined;
    for (std::size_t i = 0; i < Design.Warnings.size(); ++i)
      joined += (i == 0 ? "" : " | ") + Design.Warnings[i];
    return Format("Proračun završen (%d ms) - UPOZORENJA: %s", {elapsed, joined});
  }
  const double maxUtil =
      std::max({Model.BearingUtilRight, Model.BearingUtilLeft, Model.MaxStrutUtil, Model.MaxColumnUtil()});
  return Format(
      "Proračun završen (%d ms).  Glavna zatega %d%s%.0f,  armatura %.1f kg,  max iskorištenost betona %.2f",
      {elapsed, Design.MainTie.Count, "fi", Design.MainTie.Diameter, Design.TotalMass, maxUtil});
}

bool RunCalculation(const TKVInput& Input, TMethod Method, TCalcResults& Results, std::string& ErrorText) {
  FreeResults(Results);
  const std::int64_t start = TickMs();
  auto model = std::make_unique<TTrussModel>(Input);
  model->Method = Method;
  if (!model->Solve()) {
    ErrorText = model->ErrorText;
    return false;
  }
  auto design = std::make_unique<TReinfDesign>(*model);
  design->Design();
  auto geometry = std::make_unique<TDrawing>();
  auto stm = std::make_unique<TDrawing>();
  auto reinforcement = std::make_unique<TDrawing>();
  BuildGeometryDrawing(*model, *geometry);
  BuildStmDrawing(*model, *stm);
  BuildReinforcementDrawing(*design, *reinforcement);
  {
    TTextWriter writer(Results.ReportLines);
    WriteCalculationReport(writer, *model, *design, TReportImages());
  }
  Results.ElapsedMs = TickMs() - start;
  Results.StatusText = CompletionStatus(Results.ElapsedMs, *model, *design);
  Results.Model = std::move(model);
  Results.Design = std::move(design);
  Results.GeometryDrawing = std::move(geometry);
  Results.StmDrawing = std::move(stm);
  Results.ReinforcementDrawing = std::move(reinforcement);
  return true;
}

}  // namespace kv
