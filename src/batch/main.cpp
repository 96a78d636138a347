// korvan-stm-batch: the calculation without a window. Calculates the default beam or
// each project file given, prints one progress line per project and writes the
// reports, pictures and exchange files into the output folder.
// Exit code: 0 all done, 1 a project could not be calculated, 2 files could not be
// written (the larger wins when both happen).
#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "batch/KVBatch.h"
#include "calc/KVProject.h"

using namespace kv;

namespace {

constexpr int kExitInvalidInput = 1;
constexpr int kExitNotWritten = 2;

struct TJob {
  std::string Source;  // the project file, or empty for the default beam
  std::string Dir;     // where its files go
};

// One folder for a single project; with several, a subfolder per project file, so
// that the report pictures of one project never replace those of another.
std::vector<TJob> PlanJobs(const std::vector<std::string>& Projects, const std::string& OutDir) {
  if (Projects.size() <= 1) return {{Projects.empty() ? std::string() : Projects.front(), OutDir}};
  std::vector<TJob> Jobs;
  std::set<std::string> Taken;
  for (const std::string& P : Projects) {
    const std::string Base = std::filesystem::path(P).stem().string();
    std::string Name = Base;
    for (int n = 2; !Taken.insert(Name).second; ++n)
      Name = Base + "_" + std::to_string(n);
    Jobs.push_back({P, (std::filesystem::path(OutDir) / Name).string()});
  }
  return Jobs;
}

// Qt's notes about the session (no runtime folder, no display) mean nothing to a
// batch run; only its errors are passed on.
void QtMessages(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Type == QtCriticalMsg || Type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App App(
      "Korvan STM 2.0 - proračun zidnog nosača metodom štapova i veza, bez prozora.\n"
      "Bez projekta računa zadani nosač.");
  std::vector<std::string> Projects;
  std::string MethodName;
  std::string OutDir = "out";
  bool Json = false;
  App.add_option("projekti", Projects, "Projektne datoteke (.kvs)")->check(CLI::ExistingFile);
  App.add_option("--method", MethodName, "Metoda proračuna (zadano: ona iz projekta)")
      ->check(CLI::IsMember({"lp", "stiffness"}));
  App.add_option("--out", OutDir, "Izlazna mapa")->capture_default_str();
  App.add_flag("--json", Json, "Zapiši i cijeli rezultat kao JSON");
  CLI11_PARSE(App, argc, argv);

  // Pictures are painted off screen; a display is never needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QtMessages);
  int QtArgc = 1;
  char* QtArgv[] = {argv[0], nullptr};
  QGuiApplication Gui(QtArgc, QtArgv);

  const std::vector<TJob> Jobs = PlanJobs(Projects, OutDir);
  int ExitCode = 0;
  for (std::size_t i = 0; i < Jobs.size(); ++i) {
    const TJob& Job = Jobs[i];
    const std::string Head = "[" + std::to_string(i + 1) + "/" + std::to_string(Jobs.size()) + "] " +
                             (Job.Source.empty() ? std::string("zadani nosač") : Job.Source);
    TKVInput Input;
    TMethod Method = TMethod::Optimisation;
    std::string Error;
    if (Job.Source.empty()) {
      SetInputDefaults(Input);
    } else if (!ReadProjectFile(Job.Source, Input, Method, Error)) {
      std::fprintf(stderr, "%s: %s\n", Head.c_str(), Error.c_str());
      ExitCode = std::max(ExitCode, kExitNotWritten);
      continue;
    }
    if (!MethodName.empty()) Method = MethodName == "lp" ? TMethod::Optimisation : TMethod::Stiffness;

    TCalcResults Results;
    if (!RunCalculation(Input, Method, Results, Error)) {
      std::fprintf(stderr, "%s: %s %s\n", Head.c_str(), kCalcImpossible, Error.c_str());
      ExitCode = std::max(ExitCode, kExitInvalidInput);
      continue;
    }
    std::vector<std::string> Written;
    if (!WriteProjectFiles(Results, Job.Dir, Json, Written, Error)) {
      std::fprintf(stderr, "%s: datoteke nisu spremljene: %s\n", Head.c_str(), Error.c_str());
      ExitCode = std::max(ExitCode, kExitNotWritten);
      continue;
    }
    std::printf("%s -> %s (%zu datoteka): %s\n", Head.c_str(), Job.Dir.c_str(), Written.size(),
                Results.StatusText.c_str());
  }
  return ExitCode;
}
