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
  Results.ReinforcementDrawing.reset();
  Results.Design.reset();
  Results.Model.reset();
  Results.ReportLines.clear();
  Results.StatusText.clear();
  Results.ElapsedMs = 0;
}

std::string CompletionStatus(std::int64_t ElapsedMs, const TTrussModel& Model, const TReinfDesign& Design) {
  const long long Elapsed = ElapsedMs;
  if (!Design.Warnings.empty()) {
    const std::vector<std::string> lines = Design.WarningLines();
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
      joined += (i == 0 ? "" : " | ") + lines[i];
    return Format("Proračun završen (%d ms) - UPOZORENJA: %s", {Elapsed, joined});
  }
  const double MaxUtil = std::max({Model.BearingUtilRight, Model.BearingUtilLeft, Model.MaxStrutUtil});
  return Format(
      "Proračun završen (%d ms).  Glavna zatega %d%s%.0f,  armatura %.1f kg,  max iskorištenost betona %.2f",
      {Elapsed, Design.MainTie.Count, "fi", Design.MainTie.Diameter, Design.TotalMass, MaxUtil});
}

bool RunCalculation(const TKVInput& Input, TMethod Method, TCalcResults& Results, std::string& ErrorText) {
  FreeResults(Results);
  const std::int64_t Start = TickMs();
  auto Model = std::make_unique<TTrussModel>(Input);
  Model->Method = Method;
  if (!Model->Solve()) {
    ErrorText = Model->ErrorText;
    return false;
  }
  auto Design = std::make_unique<TReinfDesign>(*Model);
  Design->Design();
  auto Geometry = std::make_unique<TDrawing>();
  auto Stm = std::make_unique<TDrawing>();
  auto Reinforcement = std::make_unique<TDrawing>();
  BuildGeometryDrawing(*Model, *Geometry);
  BuildStmDrawing(*Model, *Stm);
  BuildReinforcementDrawing(*Design, *Reinforcement);
  {
    TTextWriter Writer(Results.ReportLines);
    WriteCalculationReport(Writer, *Model, *Design, TReportImages());
  }
  Results.ElapsedMs = TickMs() - Start;
  Results.StatusText = CompletionStatus(Results.ElapsedMs, *Model, *Design);
  Results.Model = std::move(Model);
  Results.Design = std::move(Design);
  Results.GeometryDrawing = std::move(Geometry);
  Results.StmDrawing = std::move(Stm);
  Results.ReinforcementDrawing = std::move(Reinforcement);
  return true;
}

}  // namespace kv
