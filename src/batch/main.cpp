// korvan-stm-batch: the calculation without a window. Calculates the default beam or
// each project file given, side by side up to --jobs at a time, writes each one's
// reports, pictures and exchange files into the output folder and prints one line per
// project, in the order given.
#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/KVLP.h"
#include "batch/KVBatch.h"
#include "platform/Clock.h"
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

// Runs the jobs on up to Workers threads, each taking the next job as it comes free,
// and prints every outcome as soon as all before it are printed.
int RunJobs(const std::vector<TBatchJob>& Jobs, const TBatchOptions& Options, int Workers) {
  std::vector<TJobOutcome> outcomes(Jobs.size());
  std::vector<bool> finished(Jobs.size(), false);
  std::mutex mutex;
  std::condition_variable done;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < Jobs.size();) {
      const TBatchJob& job = Jobs[i];
      const std::string head = "[" + std::to_string(i + 1) + "/" + std::to_string(Jobs.size()) + "] " +
                               (job.Source.empty() ? std::string("zadani nosač") : job.Source);
      TJobOutcome outcome = RunJob(job, Options, head);
      std::lock_guard<std::mutex> lock(mutex);
      outcomes[i] = std::move(outcome);
      finished[i] = true;
      done.notify_one();
    }
  };
  // One worker is the calling thread, which then prints; several work beside it
  // while it prints.
  std::vector<std::thread> threads;
  if (Workers <= 1) work();
  for (int t = 0; Workers > 1 && t < Workers; ++t)
    threads.emplace_back(work);

  int exitCode = kExitDone;
  for (std::size_t i = 0; i < Jobs.size(); ++i) {
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return finished[i]; });
    const TJobOutcome outcome = outcomes[i];
    lock.unlock();
    Print(outcome);
    exitCode = std::max(exitCode, outcome.ExitCode);
  }
  for (std::thread& t : threads)
    t.join();
  return exitCode;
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
  std::vector<std::string> projects;
  std::string methodName;
  TBatchOptions options;
  int jobs = UsableCpuCount();
  app.add_option("projekti", projects, "Projektne datoteke (.kvs)");
  app.add_option("--method", methodName, "Metoda proračuna (zadano: ona iz projekta)")
      ->check(CLI::IsMember({"lp", "stiffness", "stiffness-converged"}));
  app.add_option("--out", options.OutDir, "Izlazna mapa")->capture_default_str();
  app.add_flag("--json", options.Json, "Zapiši i cijeli rezultat kao JSON");
  app.add_option("--jobs", jobs, "Koliko projekata računati istodobno (zadano: broj procesora)")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version end with 0; every mistake in the command is a usage error.
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitFileError;
  }
  if (methodName == "lp") options.Method = TMethod::Optimisation;
  if (methodName == "stiffness") options.Method = TMethod::Stiffness;
  if (methodName == "stiffness-converged") options.Method = TMethod::StiffnessConverged;

  // Pictures are painted off screen; a display is never needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QtMessages);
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
  const int workers = std::clamp(jobs, 1, static_cast<int>(planned.size()));
  // Projects side by side already keep the CPUs busy: a thread team per solve would
  // only fight them for the CPUs.
  if (workers > 1) SetSimplexThreadLimit(1);
  return RunJobs(planned, options, workers);
}
