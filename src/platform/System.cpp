#include "platform/System.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/SystemError.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

#if defined(__linux__)

int AffinityCpuCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

// CPUs a quota of Quota microseconds per Period allows, rounded up; 0 without a limit.
int QuotaCpus(double Quota, double Period) {
  if (!(Quota > 0) || !(Period > 0)) return 0;
  return std::max(1, static_cast<int>(std::ceil(Quota / Period)));
}

// cgroup v2: "max 100000" (no limit) or "250000 100000" in cpu.max.
int CgroupV2Cpus(const fs::path& Folder) {
  std::ifstream in(Folder / "cpu.max");
  std::string quota;
  double period = 0;
  if (!(in >> quota >> period) || quota == "max") return 0;
  double quotaUs = 0;  // from_chars: the file's point whatever the process locale
  if (std::from_chars(quota.data(), quota.data() + quota.size(), quotaUs).ec != std::errc()) return 0;
  return QuotaCpus(quotaUs, period);
}

// cgroup v1: cpu.cfs_quota_us is -1 without a limit.
int CgroupV1Cpus(const fs::path& Folder) {
  std::ifstream quotaIn(Folder / "cpu.cfs_quota_us"), periodIn(Folder / "cpu.cfs_period_us");
  double quota = 0, period = 0;
  if (!(quotaIn >> quota) || !(periodIn >> period)) return 0;
  return QuotaCpus(quota, period);
}

// The smallest quota on the way from the process's own cgroup up to the root: a
// parent's limit binds its children too.
int QuotaOnPath(const fs::path& Root, const std::string& CgroupPath, int (*Read)(const fs::path&)) {
  int best = 0;
  fs::path relative = fs::path(CgroupPath).relative_path();
  while (true) {
    const int cpus = Read(Root / relative);
    if (cpus > 0) best = best == 0 ? cpus : std::min(best, cpus);
    if (relative.empty()) break;
    relative = relative.parent_path();
  }
  return best;
}

int CgroupCpuLimit() {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  int best = 0;
  auto take = [&best](int cpus) {
    if (cpus > 0) best = best == 0 ? cpus : std::min(best, cpus);
  };
  while (std::getline(in, line)) {
    // "hierarchy-id:controllers:path"
    const std::size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (controllers.empty()) {
      take(QuotaOnPath("/sys/fs/cgroup", path, CgroupV2Cpus));
    } else {
      std::stringstream list(controllers);
      std::string name;
      while (std::getline(list, name, ','))
        if (name == "cpu") {
          for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"})
            take(QuotaOnPath(mount, path, CgroupV1Cpus));
        }
    }
  }
  return best;
}

#endif

#if defined(__APPLE__)
constexpr const char* kOpenerProgram = "open";
#else
constexpr const char* kOpenerProgram = "xdg-open";
#endif

// Starts the desktop's opener on Path, detached: an intermediate child forks the
// opener and exits at once, so the opener never becomes a zombie of this program and
// the caller does not wait for the document's program. A pipe closed on exec tells
// whether the opener could be started.
bool SpawnOpener(const std::string& Path, std::string& Error) {
  std::error_code ec;
  // An absolute path never starts with "-", so the opener cannot take it for an option.
  const std::string absolute = fs::absolute(Path, ec).string();
  if (ec) {
    Error = "Dokument se ne može otvoriti: " + Path + " (" + SystemErrorText(ec) + ").";
    return false;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    Error = "Dokument se ne može otvoriti: " + Path + " (" + SystemErrorText(errno) + ").";
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    const int err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    Error = "Dokument se ne može otvoriti: " + Path + " (" + SystemErrorText(err) + ").";
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    ::close(fds[0]);
    const pid_t opener = ::fork();
    if (opener == 0) {
      char* const argv[] = {const_cast<char*>(kOpenerProgram), const_cast<char*>(absolute.c_str()), nullptr};
      ::execvp(kOpenerProgram, argv);
      const int err = errno;
      (void)!::write(fds[1], &err, sizeof err);
      ::_exit(127);
    }
    ::_exit(opener < 0 ? 1 : 0);
  }
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  while ((got = ::read(fds[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  if (got > 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Error = std::string("Dokument se ne može otvoriti: ") + kOpenerProgram + " nije pokrenut (" +
            SystemErrorText(got > 0 ? execError : ECHILD) + ").";
    return false;
  }
  return true;
}

std::mutex& OpenerMutex() {
  static std::mutex mutex;
  return mutex;
}

TDocumentOpener& CurrentOpener() {
  static TDocumentOpener opener = SpawnOpener;
  return opener;
}

}  // namespace

int UsableCpuCount() {
  int cpus = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
  if (const int affinity = AffinityCpuCount(); affinity > 0) cpus = affinity;
  if (const int quota = CgroupCpuLimit(); quota > 0) cpus = std::min(cpus > 0 ? cpus : quota, quota);
#endif
  return std::max(1, cpus);
}

void IgnoreFileSizeLimitSignal() {
  ::signal(SIGXFSZ, SIG_IGN);
}

std::string TempFolder() {
  std::error_code ec;
  std::string folder = fs::temp_directory_path(ec).string();
  if (ec || folder.empty()) folder = "/tmp";
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  return folder;
}

std::string ProgramTempFolder() {
  return (fs::path(TempFolder()) / "KorvanSTM").string();
}

namespace {

struct TTempFiles {
  std::mutex Lock;
  std::set<std::string> Paths;
};

TTempFiles& ProgramTempFiles() {
  static TTempFiles files;
  return files;
}

}  // namespace

void NoteProgramTempFile(const std::string& Path) {
  TTempFiles& files = ProgramTempFiles();
  std::lock_guard<std::mutex> lock(files.Lock);
  files.Paths.insert(Path);
}

void RemoveProgramTempFiles() {
  TTempFiles& files = ProgramTempFiles();
  std::lock_guard<std::mutex> lock(files.Lock);
  std::error_code ec;
  for (const std::string& path : files.Paths)
    fs::remove(path, ec);  // one that is gone already is fine
  files.Paths.clear();
  // Removes the folder only when it is empty.
  fs::remove(ProgramTempFolder(), ec);
}

bool MakeFolder(const std::string& Folder, std::string& Error) {
  std::error_code ec;
  fs::create_directories(Folder, ec);
  if (fs::is_directory(Folder, ec)) return true;
  Error = "Mapa se ne može stvoriti: " + Folder;
  return false;
}

bool OpenDocument(const std::string& Path, std::string& Error) {
  Error.clear();
  TDocumentOpener opener;
  {
    std::lock_guard<std::mutex> lock(OpenerMutex());
    opener = CurrentOpener();
  }
  return opener(Path, Error);
}

TDocumentOpener SetDocumentOpener(TDocumentOpener Opener) {
  std::lock_guard<std::mutex> lock(OpenerMutex());
  TDocumentOpener previous = std::move(CurrentOpener());
  CurrentOpener() = Opener ? std::move(Opener) : TDocumentOpener(SpawnOpener);
  return previous;
}

}  // namespace kv
