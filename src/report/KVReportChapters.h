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

// Between a demand and its capacity: "{le}" when the check passes, ">" when it fails.
inline const char* Relation(bool Passes) {
  return Passes ? "{le}" : ">";
}

// A report number: the value with d decimals after a decimal comma.
inline std::string N(double Value, int Decimals) {
  return ReportNumber(Decimals, Value);
}

// "bez zatega", "jedna zatega", "2 zatege", "5 zatega": the ties anchored in a node.
std::string TieCountText(int Ties);

// The column loads on the top edge; each writes nothing for a beam without them.
void WriteColumnLoadTable(TReportContext& C);   // section 2.3, the table of the loads
void WriteColumnLoadLines(TReportContext& C);   // chapter 3, each load's design load and their sum
void WriteColumnNodeChecks(TReportContext& C);  // sections 6.3 and 6.4, node and partially loaded area
// Section 7.Section, the splitting force under each plate and its reinforcement.
void WriteSplittingReinforcement(TReportContext& C, int Section);

// The load combinations of the unfavourable arrangements of the variable loads; with one
// combination the report is written as for that one alone, and these write nothing.
bool HasCombinations(const TReportContext& C);
// "  (mjerodavna kombinacija K3)" after a check, or nothing for an empty name.
std::string GoverningNote(const std::string& Name);
// The model of the named combination; the report's model (K1) for an empty or unknown name.
const TTrussModel& CombinationModel(const TReportContext& C, const std::string& Name);
void WriteCombinationList(TReportContext& C);  // section 3.1, the combinations with their loads and totals
// Section 4.2, each tie group's largest force per combination, and the models of the other
// combinations that govern a group.
void WriteCombinationTieForces(TReportContext& C);

void WriteHeadAndInput(TReportContext& C);           // head, chapters 1 to 3
void WriteModelAndChecks(TReportContext& C);         // chapters 4 to 6
void WriteReinforcementChapters(TReportContext& C);  // chapters 7 to 11

}  // namespace kv
