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

// One load combination's solved model and its strut-and-tie drawing.
struct TSolvedCombination {
  std::unique_ptr<TTrussModel> Model;
  std::unique_ptr<TDrawing> StmDrawing;
};

// Results of one successful run: either every object exists or none does. The design
// refers to the combinations' models, so they are declared (and so freed) before it.
struct TCalcResults {
  std::vector<TSolvedCombination> Combinations;  // K1 first
  std::unique_ptr<TReinfDesign> Design;
  std::unique_ptr<TDrawing> GeometryDrawing;
  std::unique_ptr<TDrawing> ReinforcementDrawing;
  std::vector<std::string> ReportLines;  // the plain-text calculation report
  std::string StatusText;                // the completion line of the run
  std::int64_t ElapsedMs = 0;

  bool HasResults() const { return !Combinations.empty() && Design; }
  // K1's model, which also stands for what the combinations share: the grid and input.
  const TTrussModel& Model() const { return *Combinations.front().Model; }
  // The combination of that name, or nullptr.
  const TSolvedCombination* Combination(const std::string& Name) const;
};

// Frees the drawings, then the design, then the models, and clears the texts.
void FreeResults(TCalcResults& Results);

// Solves every model (each set up with its grid and combination) by Options, side by
// side with one simplex thread each (the calling thread and up to one helper thread per
// further CPU), or one after the other on the calling thread. False with the message
// of the first model in the list that failed, after "Kombinacija K3: " when there are
// several. An exception of a solve reaches the caller after every thread has ended.
[[nodiscard]] bool SolveCombinations(std::vector<std::unique_ptr<TTrussModel>>& Models,
                                     const TSolveOptions& Options, bool SideBySide, std::string& ErrorText);

// Runs the whole calculation: the grid laid once, one model per load combination of the
// input on it, solved by Options side by side when the CPUs allow (not when Options
// hold the simplex to one thread: the run then shares the CPUs with others already).
// False (Results freed, ErrorText = the validation's or the model's message, the latter
// after "Kombinacija K3: " when there are several combinations) for an invalid input or
// an unstable model; errors of the report are not caught.
[[nodiscard]] bool RunCalculation(const TKVInput& Input, const TSolveOptions& Options, TCalcResults& Results,
                                  std::string& ErrorText);

// The completion line: the warnings on one line separated by " | " when there are
// any, else the main tie, the steel mass and the largest concrete utilisation over the
// design's combinations.
std::string CompletionStatus(std::int64_t ElapsedMs, const TReinfDesign& Design);

}  // namespace kv
