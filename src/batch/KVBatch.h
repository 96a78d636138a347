// Headless batch run: the projects of one run with the safe, distinct stems of their
// files, and each project read, calculated and written into the output folder
// (text and HTML reports with PNG pictures, DXF, IFC, optionally a JSON dump of the
// whole result), ending in one line of outcome. Projects may run side by side; their
// lines come in the order given, each as soon as it and the ones before are done.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calc/KVCalc.h"
#include "platform/SafeFile.h"

namespace kv {

// Exit codes of a run; the larger wins when projects end differently.
constexpr int kExitDone = 0;           // every project calculated and written
constexpr int kExitNotCalculated = 1;  // an input was invalid or could not be calculated
constexpr int kExitFileError = 2;      // a file could not be read or written, or a usage error

struct TBatchOptions {
  std::string OutDir = "out";
  std::optional<TMethod> Method;  // overrides the project's method when set
  bool Json = false;
  // Turns the partial combinations of the variable loads on for every project.
  bool PartialCombinations = false;
  // Most threads a project's simplex may use; 1 while projects run side by side, which
  // keep the CPUs busy already; 0 = as many as the process may use.
  int SimplexThreads = 0;
  // The project files of the run: no output may replace one of them.
  std::set<TFileIdentity> Inputs;
};

// One project of a run.
struct TBatchJob {
  std::string Source;  // the project file, or empty for the default beam
  std::string Stem;    // of every file the project writes; safe and unique in the run
};

// The jobs of a run: the default beam when no project is given, else one per project
// file. A project's stem is its file's base name (the default beam's is its element
// label), made a safe file name; a stem taken earlier in the run (letter case not
// counted) gets "_2", "_3", ...
std::vector<TBatchJob> PlanJobs(const std::vector<std::string>& Projects);
// The identities of the jobs' project files that exist.
std::set<TFileIdentity> InputFiles(const std::vector<TBatchJob>& Jobs);

struct TJobOutcome {
  int ExitCode = kExitDone;
  std::string Line;  // for standard output when done, else for standard error
};

// Reads, calculates and writes one project; Head starts its line ("[2/5] beam.kvs").
// The line is one line: control characters (of a file name, say) become blanks.
// Needs a Qt GUI application object for the pictures; safe to call from several
// threads at once.
TJobOutcome RunJob(const TBatchJob& Job, const TBatchOptions& Options, const std::string& Head);

// Runs Run(0) ... Run(Count - 1), Workers at a time (one: on the calling thread), and
// hands each outcome to Print on the calling thread in the order of the jobs, as soon
// as it and all before it are done. Returns the largest exit code.
int RunJobs(std::size_t Count, int Workers, const std::function<TJobOutcome(std::size_t)>& Run,
            const std::function<void(const TJobOutcome&)>& Print);

// Writes the files of a calculated project into Dir, creating it when needed: every
// file is tried; Written gets the paths written, Errors a message (naming the file)
// for each that was not. True when all were written. When a file's path names one of
// Inputs, no file of the project is written.
[[nodiscard]] bool WriteProjectFiles(const TCalcResults& Results, const std::string& Dir,
                                     const std::string& Stem, bool Json,
                                     const std::set<TFileIdentity>& Inputs, std::vector<std::string>& Written,
                                     std::vector<std::string>& Errors);

// The whole result keyed by the program's type and field names: Input, Material,
// Model, Design and the Status line; with the load arrangements on, also Combinations
// (per combination its name, reactions, loads, tie force per group and largest
// utilisations) and Governing (per group, the combination of its design force).
nlohmann::json ResultsJson(const TCalcResults& Results);

}  // namespace kv
