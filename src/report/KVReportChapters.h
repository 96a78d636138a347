// Chapters of the calculation report, shared by the report's sources only: each
// group of chapters writes through the same writer, reads the report's own copies
// of the input and material, and refills the one table cell list.
#pragma once

#include <string>
#include <vector>

#include "analysis/KVTruss.h"
#include "reinforcement/KVReinf.h"
#include "report/KVReportCore.h"

namespace kv {

struct TReportContext {
  TReportWriter& Writer;
  const TTrussModel& Model;
  const TReinfDesign& Design;
  const TReportImages& Images;
  TKVInput Input;
  TKVMaterial Material;
  std::vector<std::string> Cells;
};

// A report number: the value with d decimals after a decimal comma.
inline std::string N(double Value, int Decimals) {
  return ReportNumber(Decimals, Value);
}

// A strut or tie passes at a utilisation that prints as 1,000 plus rounding noise.
constexpr double kMemberUtilLimit = 1.000001;

void WriteHeadAndInput(TReportContext& C);           // head, chapters 1 to 3
void WriteModelAndChecks(TReportContext& C);         // chapters 4 to 6
void WriteReinforcementChapters(TReportContext& C);  // chapters 7 to 11

}  // namespace kv
