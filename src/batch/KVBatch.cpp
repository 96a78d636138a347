// The jobs of a batch run and the files of one calculated project.

#include "batch/KVBatch.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "calc/KVProject.h"
#include "output/KVOutput.h"
#include "platform/SafeFile.h"
#include "platform/System.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

// Two stems that differ only in letter case name one file on the file systems of
// Windows and macOS.
std::string CaseFolded(const std::string& Stem) {
  std::string folded = Stem;
  for (char& ch : folded)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
}

}  // namespace

std::vector<TBatchJob> PlanJobs(const std::vector<std::string>& Projects) {
  std::vector<TBatchJob> jobs;
  if (Projects.empty()) {
    TKVInput defaults;
    SetInputDefaults(defaults);
    jobs.push_back({"", ElementFileStem(defaults.Element)});
    return jobs;
  }
  std::set<std::string> taken;
  for (const std::string& project : Projects) {
    const std::string base = SafeFileStem(fs::path(project).stem().string());
    std::string stem = base;
    for (int n = 2; !taken.insert(CaseFolded(stem)).second; ++n)
      stem = base + "_" + std::to_string(n);
    jobs.push_back({project, stem});
  }
  return jobs;
}

bool WriteProjectFiles(const TCalcResults& Results, const std::string& Dir, const std::string& Stem,
                       bool Json, std::vector<std::string>& Written, std::vector<std::string>& Errors) {
  std::string error;
  if (!MakeFolder(Dir, error)) {
    // The batch names the folder by its role among the project's files.
    Errors.push_back("Izlazna mapa se ne može stvoriti: " + Dir + ".");
    return false;
  }
  const auto path = [&](const std::string& Ending) { return (fs::path(Dir) / (Stem + Ending)).string(); };
  const auto record = [&](bool Ok, const std::string& Path, const std::string& Error) {
    if (Ok)
      Written.push_back(Path);
    else
      Errors.push_back(Error);
  };

  const std::string textPath = path(kTextReportEnding);
  record(WriteTextReport(Results, textPath, error), textPath, error);

  const TReportImages images = ReportPicturePaths(Dir, Stem, TPictureFormat::Png);
  TFileContents painted;
  const bool pictures = WriteReportPictures(Results, images, TPictureFormat::Png, painted, error);
  std::error_code ec;
  for (const std::string* picture : {&images.Logo, &images.Geometry, &images.StmModel, &images.Reinforcement})
    if (pictures || fs::exists(*picture, ec)) Written.push_back(*picture);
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
  return Errors.empty();
}

TJobOutcome RunJob(const TBatchJob& Job, const TBatchOptions& Options, const std::string& Head) {
  TKVInput input;
  TMethod method = TMethod::Optimisation;
  std::string error;
  if (Job.Source.empty()) {
    SetInputDefaults(input);
  } else if (!ReadProjectFile(Job.Source, input, method, error)) {
    return {kExitFileError, Head + ": " + error};
  }
  if (Options.Method) method = *Options.Method;

  TCalcResults results;
  if (!RunCalculation(input, method, results, error))
    return {kExitNotCalculated, Head + ": " + kCalcImpossible + " " + error};

  std::vector<std::string> written, errors;
  if (!WriteProjectFiles(results, Options.OutDir, Job.Stem, Options.Json, written, errors)) {
    std::string line = Head + ": datoteke nisu spremljene:";
    for (const std::string& e : errors)
      line += " " + e;
    return {kExitFileError, line};
  }
  return {kExitDone, Head + " -> " + Options.OutDir + " (" + std::to_string(written.size()) +
                         " datoteka): " + results.StatusText};
}

}  // namespace kv
