// The jobs of a batch run and the files of one calculated project.

#include "batch/KVBatch.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "calc/KVProject.h"
#include "output/KVOutput.h"
#include "platform/CodePage.h"
#include "platform/System.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

// Two stems that differ only in letter case name one file on the file systems of
// Windows and macOS.
std::string CaseFolded(const std::string& Stem) {
  std::string folded = Stem;
  // The cast to unsigned char keeps bytes above 127, as in UTF-8 names, within the range
  // std::tolower accepts; only single bytes are folded, so the comparison ignores case byte by
  // byte.
  for (char& ch : folded)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
}

}  // namespace

std::vector<TBatchJob> PlanJobs(const std::vector<std::string>& Projects) {
  std::vector<TBatchJob> jobs;
  // With no project the run still has one job: an empty Source marks the default beam, and its
  // stem comes from the element label of freshly defaulted input.
  if (Projects.empty()) {
    TKVInput defaults;
    SetInputDefaults(defaults);
    jobs.push_back({"", ElementFileStem(defaults.Element)});
    return jobs;
  }
  // Holds the case-folded stems already given out in this run, so the uniqueness test ignores
  // letter case.
  std::set<std::string> taken;
  for (const std::string& project : Projects) {
    const std::string base = SafeFileStem(fs::path(project).stem().string());
    std::string stem = base;
    // Tries the base, then base_2, base_3, ... until the folded form is new: Beam.kvs, beam.kvs
    // and BEAM.kvs in three folders get Beam, beam_2 and BEAM_3, because BEAM folds to beam and
    // BEAM_2 to the taken beam_2.
    for (int n = 2; !taken.insert(CaseFolded(stem)).second; ++n)
      stem = base + "_" + std::to_string(n);
    jobs.push_back({project, stem});
  }
  return jobs;
}

std::set<TFileIdentity> InputFiles(const std::vector<TBatchJob>& Jobs) {
  std::set<TFileIdentity> inputs;
  // The default beam (empty Source) and files whose identity cannot be read add nothing, so the
  // set holds only project files that exist.
  for (const TBatchJob& job : Jobs)
    if (TFileIdentity id; !job.Source.empty() && FileIdentity(job.Source, id)) inputs.insert(id);
  return inputs;
}

bool WriteProjectFiles(const TCalcResults& Results, const std::string& Dir, const std::string& Stem,
                       bool Json, const std::set<TFileIdentity>& Inputs, std::vector<std::string>& Written,
                       std::vector<std::string>& Errors) {
  std::string error;
  if (!MakeFolder(Dir, error)) {
    // The batch names the folder by its role among the project's files.
    Errors.push_back("Izlazna mapa se ne može stvoriti: " + Dir + ".");
    return false;
  }
  const auto path = [&](const std::string& Ending) { return (fs::path(Dir) / (Stem + Ending)).string(); };
  // A project file named like an output in the output folder (beam.ifc), or linked
  // there, would be replaced by that output and lost: the project's files are refused.
  const TReportImages images = ReportPicturePaths(Dir, Stem, TPictureFormat::Png, Results);
  std::vector<std::string> outputs = ReportPictureList(images);
  outputs.insert(outputs.end(), {path(kTextReportEnding), path(kHtmlReportEnding), path(kWordReportEnding),
                                 path(kDxfEnding), path(kIfcEnding), path(kJsonEnding)});
  // Compared by file identity rather than by name, so a different spelling of the same file is
  // caught; an output that does not exist yet has no identity and cannot clash.
  for (const std::string& output : outputs)
    if (TFileIdentity id; FileIdentity(output, id) && Inputs.contains(id))
      Errors.push_back("Izlazna datoteka " + output + " je projekt ovog pokretanja i ne zamjenjuje se.");
  // Every clash is reported together, and none of the project's files is written once one is
  // found.
  if (!Errors.empty()) return false;
  // Collects each writer's outcome: the path on success, or the error text the writer left in
  // error on failure.
  const auto record = [&](bool Ok, const std::string& Path, const std::string& Error) {
    if (Ok)
      Written.push_back(Path);
    else
      Errors.push_back(Error);
  };

  const std::string textPath = path(kTextReportEnding);
  record(WriteTextReport(Results, textPath, error), textPath, error);

  TFileContents painted;
  // painted receives the painted picture contents, which the Word report embeds below; this is why
  // the pictures are written before the HTML and Word reports.
  const bool pictures = WriteReportPictures(Results, images, TPictureFormat::Png, painted, error);
  std::error_code ec;
  // After a failed painting, pictures that nonetheless exist on disk are still listed as written.
  for (const std::string& picture : ReportPictureList(images))
    if (pictures || fs::exists(picture, ec)) Written.push_back(picture);
  // A failed painting adds a single message for all the pictures, not one per picture.
  if (!pictures) Errors.push_back(error);

  const std::string htmlPath = path(kHtmlReportEnding);
  record(WriteHtmlReport(Results, images, htmlPath, error), htmlPath, error);
  const std::string wordPath = path(kWordReportEnding);
  record(WriteWordReport(Results, images, painted, wordPath, error), wordPath, error);
  const std::string dxfPath = path(kDxfEnding);
  record(WriteDrawingsDxf(Results, dxfPath, error), dxfPath, error);
  const std::string ifcPath = path(kIfcEnding);
  record(WriteIfcModel(Results, ifcPath, error), ifcPath, error);

  if (Json) {
    // Texts that are not UTF-8 are replaced rather than stopping the dump.
    const std::string dump =
        ResultsJson(Results).dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string jsonPath = path(kJsonEnding);
    record(ReplaceFileContent(jsonPath, dump, error), jsonPath, error);
  }
  // True only when no step above added an error.
  return Errors.empty();
}

namespace {

// A project's method comes from its file and replaces the Optimisation default; the command-line
// method, when given, replaces both.
TJobOutcome RunOneJob(const TBatchJob& Job, const TBatchOptions& Options, const std::string& Head) {
  TKVInput input;
  TMethod method = TMethod::Optimisation;
  std::string error;
  TProjectFailure failure = TProjectFailure::None;
  if (Job.Source.empty()) {
    SetInputDefaults(input);
  } else if (!ReadProjectFile(Job.Source, input, method, error, failure)) {
    // An invalid project counts as not calculated (1); any other read failure counts as a file
    // error (2).
    return {failure == TProjectFailure::Invalid ? kExitNotCalculated : kExitFileError, Head + ": " + error};
  }
  if (Options.Method) method = *Options.Method;
  // The option can only switch partial combinations on; a project that already has them keeps
  // them.
  if (Options.PartialCombinations) input.PartialCombinations = true;

  TSolveOptions solve(method);
  solve.SimplexThreads = Options.SimplexThreads;
  TCalcResults results;
  if (!RunCalculation(input, solve, results, error))
    return {kExitNotCalculated, Head + ": " + kCalcImpossible + " " + error};

  std::vector<std::string> written, errors;
  // All file errors of the project are joined into a single outcome line with exit code 2.
  if (!WriteProjectFiles(results, Options.OutDir, Job.Stem, Options.Json, Options.Inputs, written, errors)) {
    std::string line = Head + ": datoteke nisu spremljene:";
    for (const std::string& e : errors)
      line += " " + e;
    return {kExitFileError, line};
  }
  // On success the line names the output folder, the number of files written and the calculation's
  // status text.
  return {kExitDone, Head + " -> " + Options.OutDir + " (" + std::to_string(written.size()) +
                         " datoteka): " + results.StatusText};
}

}  // namespace

TJobOutcome RunJob(const TBatchJob& Job, const TBatchOptions& Options, const std::string& Head) {
  TJobOutcome outcome = RunOneJob(Job, Options, Head);
  // Blanks control characters anywhere in the line, including those coming from file names and
  // error texts, so each outcome prints as exactly one line.
  outcome.Line = BlankControlCharacters(outcome.Line);
  return outcome;
}

int RunJobs(std::size_t Count, int Workers, const std::function<TJobOutcome(std::size_t)>& Run,
            const std::function<void(const TJobOutcome&)>& Print) {
  // Only print changes the exit code, and print runs only on the calling thread, so the maximum
  // needs no lock.
  int exitCode = kExitDone;
  const auto print = [&](const TJobOutcome& Outcome) {
    Print(Outcome);
    exitCode = std::max(exitCode, Outcome.ExitCode);
  };
  if (Workers <= 1) {
    for (std::size_t i = 0; i < Count; ++i)
      print(Run(i));
    return exitCode;
  }
  // Each worker takes the next job as it comes free; the calling thread prints.
  std::vector<std::optional<TJobOutcome>> outcomes(Count);
  std::mutex mutex;
  std::condition_variable done;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // fetch_add gives out each index exactly once across the workers; a worker stops at its first
    // index past Count, so workers beyond the job count exit at once.
    for (std::size_t i; (i = next.fetch_add(1)) < Count;) {
      TJobOutcome outcome = Run(i);
      // The slot is filled under the mutex so the waiting thread sees it set together with the
      // notification; notify_one is enough because only the calling thread waits.
      std::lock_guard<std::mutex> lock(mutex);
      outcomes[i] = std::move(outcome);
      done.notify_one();
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < Workers; ++t)
    threads.emplace_back(work);
  for (std::size_t i = 0; i < Count; ++i) {
    std::unique_lock<std::mutex> lock(mutex);
    // Waits for job i in particular, so the outcomes print in job order even when later jobs
    // finish first.
    done.wait(lock, [&] { return outcomes[i].has_value(); });
    const TJobOutcome outcome = std::move(*outcomes[i]);
    // The lock is released before printing, so workers can store their outcomes while output is
    // written.
    lock.unlock();
    print(outcome);
  }
  // Joined only after every outcome has printed; by then each worker has run out of indices.
  for (std::thread& t : threads)
    t.join();
  return exitCode;
}

}  // namespace kv
