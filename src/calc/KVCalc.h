// The calculation run: from an input and an analysis method to the solved model, the
// reinforcement design, the three drawings, the plain-text report and the status
// line, or to the model's error message. Shared by the window and the batch tool;
// it shows nothing itself. Elapsed times in milliseconds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/KVTruss.h"
#include "design/KVTypes.h"
#include "drawing/KVDraw.h"
#include "reinforcement/KVReinf.h"

namespace kv {

// Texts of the run for the user.
inline constexpr char kCalcImpossible[] = "Proračun nije moguć:";
inline constexpr char kCalcRunningStatus[] = "Proračun u tijeku ...";
inline constexpr char kInputErrorStatus[] = "Greška u ulaznim podacima.";

// Results of one successful run: either all five objects exist or none does. The
// design refers to the model, so the model is declared (and so freed) before it.
struct TCalcResults {
  std::unique_ptr<TTrussModel> Model;  // K1
  // The models of K2... in order, none with the option off; the design refers to them.
  std::vector<std::unique_ptr<TTrussModel>> OtherCombinations;
  std::unique_ptr<TReinfDesign> Design;
  std::unique_ptr<TDrawing> GeometryDrawing;
  std::unique_ptr<TDrawing> StmDrawing;                     // K1
  std::vector<std::unique_ptr<TDrawing>> OtherStmDrawings;  // one per other combination
  std::unique_ptr<TDrawing> ReinforcementDrawing;
  std::vector<std::string> ReportLines;  // the plain-text calculation report
  std::string StatusText;                // the completion line of the run
  std::int64_t ElapsedMs = 0;

  bool HasResults() const { return Model && Design; }
};

// Frees the drawings, then the design, then the model, and clears the texts.
void FreeResults(TCalcResults& Results);

// Solves every model (each set up with its input, method and arrangement), side by side
// with one simplex thread each (the calling thread and up to one helper thread per
// further CPU), or one after the other on the calling thread. False with the message
// of the first model in the list that failed, after "Kombinacija K3: " when there are
// several. An exception of a solve reaches the caller after every thread has ended.
bool SolveCombinations(std::vector<std::unique_ptr<TTrussModel>>& Models, bool SideBySide,
                       std::string& ErrorText);

// Runs the whole calculation: one model per combination of the input's load
// arrangements, solved side by side when the CPUs allow. False (Results freed, ErrorText =
// the validation's or the model's message, the latter after "Kombinacija K3: " when
// there are several combinations) for an invalid input or an unstable model; errors of
// the report are not caught.
bool RunCalculation(const TKVInput& Input, TMethod Method, TCalcResults& Results, std::string& ErrorText);

// The completion line: the warnings on one line separated by " | " when there are
// any, else the main tie, the steel mass and the largest concrete utilisation over the
// design's combinations.
std::string CompletionStatus(std::int64_t ElapsedMs, const TReinfDesign& Design);

}  // namespace kv
