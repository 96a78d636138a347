// korvan-stm-batch: the calculation without a window. Calculates the default beam or
// each project file given, side by side up to --jobs at a time, writes each one's
// reports, pictures and exchange files into the output folder and prints one line per
// project, in the order given, each as soon as it and the ones before are done.
#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "analysis/KVLP.h"
#include "batch/KVBatch.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/System.h"
#include "wordserver/WordServer.h"

using namespace kv;

namespace {

// Qt's notes about the session (no runtime folder, no display) mean nothing to a
// batch run; only its errors are passed on.
void QtMessages(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Type == QtCriticalMsg || Type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData());
}

void Print(const TJobOutcome& Outcome) {
  std::FILE* stream = Outcome.ExitCode == kExitDone ? stdout : stderr;
  std::fprintf(stream, "%s\n", Outcome.Line.c_str());
  std::fflush(stream);
}

// The count of --jobs: a whole number above zero; one past the range of int means as
// many as there are projects all the same.
bool ParseJobCount(const std::string& Text, int& Jobs) {
  if (Text.empty() || Text.find_first_not_of("0123456789") != std::string::npos ||
      Text.find_first_not_of('0') == std::string::npos)
    return false;
  const std::string digits = Text.substr(Text.find_first_not_of('0'));
  constexpr std::size_t kIntDigits = 9;  // every number of 9 digits fits an int
  Jobs = digits.size() > kIntDigits ? std::numeric_limits<int>::max() : std::stoi(digits);
  return true;
}

// Removes the run's private temporary folder when it goes out of scope.
struct TProgramTempFolderRemover {
  TProgramTempFolderRemover() = default;
  TProgramTempFolderRemover(const TProgramTempFolderRemover&) = delete;
  TProgramTempFolderRemover& operator=(const TProgramTempFolderRemover&) = delete;
  ~TProgramTempFolderRemover() { RemoveProgramTempFiles(); }
};

// The methods --method takes, by their names on the command line.
constexpr std::pair<const char*, TMethod> kMethodNames[] = {
    {"lp", TMethod::Optimisation},
    {"stiffness", TMethod::Stiffness},
    {"stiffness-converged", TMethod::StiffnessConverged},
};

bool ParseMethod(const std::string& Text, TMethod& Method) {
  for (const auto& [name, method] : kMethodNames)
    if (Text == name) {
      Method = method;
      return true;
    }
  return false;
}

// CLI11's help in the program's language: its labels, the options' group and the help
// option's own text.
void CroatianHelp(CLI::App& App) {
  const auto formatter = App.get_formatter();
  formatter->label("Usage", "Upotreba");
  formatter->label("OPTIONS", "OPCIJE");
  formatter->label("Positionals", "Argumenti");
  App.option_defaults()->group("Opcije");
  App.set_help_flag("-h,--help", "Ispiši ove upute i završi");
}

// A mistake CLI11 finds in the command, in the program's language (its own texts are
// English): an unknown option, an option without its value or given more than once, a
// value a switch cannot take. The option is the one CLI11's message names.
std::string UsageErrorText(const CLI::App& App, const CLI::ParseError& Error) {
  const std::string what = Error.what();
  const CLI::Option* option = nullptr;
  for (const CLI::Option* candidate : App.get_options())
    if (what.find(candidate->get_name()) != std::string::npos) option = candidate;
  std::string text = "Naredba je pogrešno zadana.";
  if (dynamic_cast<const CLI::ExtrasError*>(&Error)) {
    const std::vector<std::string> extra = App.remaining();
    text = extra.size() == 1 ? "Nepoznata opcija:" : "Nepoznate opcije:";
    for (const std::string& e : extra)
      text += " " + e;
    text += ".";
  } else if (option && dynamic_cast<const CLI::ArgumentMismatch*>(&Error)) {
    text = option->count() > 1 ? "Opcija " + option->get_name() + " zadana je više puta."
                               : "Opciji " + option->get_name() + " nedostaje vrijednost.";
  } else if (option && (dynamic_cast<const CLI::ConversionError*>(&Error) ||
                        dynamic_cast<const CLI::ValidationError*>(&Error))) {
    std::string value;
    for (const std::string& r : option->results())
      value += (value.empty() ? "" : " ") + r;
    text = "Opcija " + option->get_name() + " ne prima vrijednost \"" + value + "\".";
  }
  return BlankControlCharacters(text) + "\nZa upute pokrenite program s opcijom --help.";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(std::string(kProgramName) + " " + kProgramVersion +
               " - proračun zidnog nosača metodom štapova i veza, bez prozora.\n"
               "Bez projekta računa zadani nosač. Datoteke projekta nose ime njegove datoteke\n"
               "(beam7.kvs -> beam7_proracun.htm, ...).");
  app.footer(
      "Izlazni kod: 0 svi projekti izračunati i spremljeni; 1 neki projekt ima neispravne\n"
      "ulazne podatke ili se ne može izračunati; 2 neka datoteka se ne može pročitati ili\n"
      "spremiti, ili je naredba pogrešno zadana.");
  CroatianHelp(app);
  std::vector<std::string> projects;
  std::string methodName;
  TBatchOptions options;
  std::string jobsText = std::to_string(UsableCpuCount());
  app.add_option("projekti", projects, "Projektne datoteke (.kvs)")->type_name("DATOTEKA");
  app.add_option("--method", methodName,
                 "Metoda proračuna: lp, stiffness ili stiffness-converged (zadano: ona iz projekta)")
      ->type_name("METODA");
  app.add_option("--out", options.OutDir, "Izlazna mapa")->type_name("MAPA")->capture_default_str();
  app.add_flag("--json", options.Json, "Zapiši i cijeli rezultat kao JSON");
  app.add_flag("--patterns", options.PartialCombinations,
               "Nepovoljni raspored promjenjivog opterećenja u svakom projektu (kombinacije K1 - K5)");
  app.add_option("--jobs", jobsText, "Koliko projekata računati istodobno (zadano: broj procesora)")
      ->type_name("N")
      ->capture_default_str();
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success&) {
    // Help ends with 0.
    std::fputs(app.help().c_str(), stdout);
    return kExitDone;
  } catch (const CLI::ParseError& e) {
    // Every mistake in the command is a usage error.
    std::fprintf(stderr, "%s\n", UsageErrorText(app, e).c_str());
    return kExitFileError;
  }
  // The command's own mistakes in the program's language; the text given is shown
  // without its control characters.
  int jobs = 0;
  if (!ParseJobCount(jobsText, jobs)) {
    std::fprintf(
        stderr,
        "Broj istodobnih proračuna (--jobs) mora biti cijeli broj veći od nule, a zadano je \"%s\".\n",
        BlankControlCharacters(jobsText).c_str());
    return kExitFileError;
  }
  if (options.OutDir.empty()) {
    std::fprintf(stderr, "Izlazna mapa (--out) nije zadana: ime mape je prazno.\n");
    return kExitFileError;
  }
  if (app.count("--method") > 0) {
    TMethod method = TMethod::Optimisation;
    if (!ParseMethod(methodName, method)) {
      std::fprintf(stderr,
                   "Metoda proračuna (--method) mora biti lp, stiffness ili stiffness-converged, a zadano je "
                   "\"%s\".\n",
                   BlankControlCharacters(methodName).c_str());
      return kExitFileError;
    }
    options.Method = method;
  }

  // Pictures are painted off screen; a display is never needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QtMessages);
  IgnoreFileSizeLimitSignal();
  // Qt wants a runtime folder of the user's own and, where the session gives none, makes
  // "runtime-<user>" in the shared temporary folder and leaves it there: the run's private
  // folder serves instead, and goes with it when the run ends (after Qt's end).
  const TProgramTempFolderRemover removeAtEnd;
  if (UserRuntimeFolder().empty()) {
    std::string runtime, error;
    if (!ProgramTempFolder(runtime, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kExitFileError;
    }
    qputenv("XDG_RUNTIME_DIR", runtime.c_str());
  }
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication gui(qtArgc, qtArgv);

  // The built-in word processor writes the Word reports; a batch run shows none of them.
  RegisterBuiltInWordServer();
  SetDocumentOpener([](const std::string&, std::string&) { return true; });

  // Every file of the run carries one time (reports, documents, models), so projects
  // side by side give the files they give one at a time.
  SetFixedLocalTime(LocalNow());

  const std::vector<TBatchJob> planned = PlanJobs(projects);
  options.Inputs = InputFiles(planned);
  const int workers = std::clamp(jobs, 1, static_cast<int>(planned.size()));
  // Projects side by side already keep the CPUs busy: a thread team per solve would
  // only fight them for the CPUs.
  if (workers > 1) options.SimplexThreads = 1;
  const auto run = [&](std::size_t i) {
    const TBatchJob& job = planned[i];
    const std::string head = "[" + std::to_string(i + 1) + "/" + std::to_string(planned.size()) + "] " +
                             (job.Source.empty() ? std::string("zadani nosač") : job.Source);
    return RunJob(job, options, head);
  };
  return RunJobs(planned.size(), workers, run, Print);
}
