// Wall time of whole batch runs: the default beam with every file written, and fifty
// projects of many sizes one at a time against side by side, on an idle machine and
// with every CPU kept busy by spinning threads.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/System.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = fs::temp_directory_path() / ("kv_batch_bench_" + std::to_string(::getpid()));
  return folder;
}

// Fifty projects: lengths 2 to 24 m, heights 1.5 to 6 m, two in three with an opening,
// one in five by the stiffness iteration; the order mixes small and large.
std::string FiftyProjects() {
  fs::create_directories(Folder());
  std::string args;
  for (int i = 0; i < 50; ++i) {
    const int k = (i * 17) % 50;
    const double length = 2000 + 440 * k, height = 1500 + 90 * ((k * 7) % 50);
    const bool opening = k % 3 != 0 && length >= 3000 && height >= 1800;
    const double width = std::min(1000.0, 0.25 * length), x = 0.5 * length - 0.5 * width;
    const double openingHeight = std::min(1000.0, height - 700), y = 300;
    const std::string name = "p" + std::to_string(i) + ".kvs";
    std::ofstream(Folder() / name) << "[Geometrija]\r\nL=" << length << "\r\nH=" << height
                                   << "\r\n[Otvor]\r\nPostoji=" << (opening ? 1 : 0) << "\r\nx=" << x
                                   << "\r\ny=" << y << "\r\nw=" << width << "\r\nh=" << openingHeight
                                   << "\r\n[Metoda]\r\nSTM=" << (k % 5 == 4 ? 1 : 0) << "\r\n";
    args += " " + name;
  }
  return args;
}

double RunSeconds(const std::string& Args) {
  const std::string command =
      "cd '" + Folder().string() + "' && '" KV_BATCH_EXE "'" + Args + " --out out >/dev/null 2>err.txt";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Threads that spin until destroyed, one per CPU: a machine with every CPU busy.
class TBusyMachine {
 public:
  explicit TBusyMachine(int Threads) {
    for (int t = 0; t < Threads; ++t)
      Spinners.emplace_back([this] {
        volatile unsigned long long n = 0;
        while (!Stop.load(std::memory_order_relaxed))
          n = n + 1;
      });
  }
  ~TBusyMachine() {
    Stop = true;
    for (std::thread& t : Spinners)
      t.join();
  }

 private:
  std::atomic<bool> Stop{false};
  std::vector<std::thread> Spinners;
};

void BM_DefaultBeamEveryFile(benchmark::State& State) {
  fs::create_directories(Folder());
  for (auto _ : State) {
    const double seconds = RunSeconds("");
    if (seconds < 0) State.SkipWithError("the batch run failed");
    State.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_DefaultBeamEveryFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Argument 1: every CPU kept busy. Counters: both wall times (s) and the speed-up.
void BM_FiftyProjects(benchmark::State& State) {
  const std::string args = FiftyProjects();
  const int cpus = kv::UsableCpuCount();
  double one = 0, all = 0;
  for (auto _ : State) {
    TBusyMachine busy(State.range(0) ? cpus : 0);
    one = RunSeconds(args + " --jobs 1");
    all = RunSeconds(args + " --jobs " + std::to_string(cpus));
    if (one < 0 || all < 0) State.SkipWithError("the batch run failed");
    State.SetIterationTime(all);
  }
  State.counters["cpus"] = cpus;
  State.counters["jobs1_s"] = one;
  State.counters["jobsN_s"] = all;
  State.counters["speedup"] = all > 0 ? one / all : 0;
}
BENCHMARK(BM_FiftyProjects)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(Folder());
  return 0;
}
