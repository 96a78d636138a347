#include "platform/System.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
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

namespace {

constexpr char kProgramFolderPattern[] = "KorvanSTM-XXXXXX";

// The run's private folder once made, with what identifies it on the disk, and the
// process that made it: a child that leaves through exit() must not remove its
// parent's folder.
struct TProgramFolder {
  std::mutex Lock;
  std::string Path;  // empty until made
  dev_t Device = 0;
  ino_t Inode = 0;
  pid_t Owner = 0;
  bool RemovedAtExit = false;  // the exit handler is registered
};

TProgramFolder& ProgramFolder() {
  static TProgramFolder folder;
  return folder;
}

void RemoveProgramFolderAtExit() {
  RemoveProgramTempFiles();
}

}  // namespace

std::string UserRuntimeFolder() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  if (!value || value[0] != '/') return {};
  std::string folder = value;
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  struct stat info;
  // lstat: a symbolic link, even to a good folder, is not taken.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return {};
  return folder;
}

bool ProgramTempFolder(std::string& Folder, std::string& Error) {
  TProgramFolder& state = ProgramFolder();
  std::lock_guard<std::mutex> lock(state.Lock);
  if (!state.Path.empty() && state.Owner == ::getpid()) {
    Folder = state.Path;
    return true;
  }
  std::vector<std::string> parents;
  if (std::string runtime = UserRuntimeFolder(); !runtime.empty()) parents.push_back(std::move(runtime));
  parents.push_back(TempFolder());
  std::string failed;
  for (const std::string& parent : parents) {
    // mkdtemp makes a new folder of a name no one has taken, mode 0700; a name that
    // exists, as a folder or a symbolic link, is never used.
    std::string path = (parent == "/" ? std::string() : parent) + "/" + kProgramFolderPattern;
    struct stat info;
    if (::mkdtemp(path.data()) == nullptr || ::lstat(path.c_str(), &info) != 0) {
      const int error = errno;
      failed = parent + " (" + SystemErrorText(error) + ")";
      continue;
    }
    state.Path = path;
    state.Device = info.st_dev;
    state.Inode = info.st_ino;
    state.Owner = ::getpid();
    if (!state.RemovedAtExit) state.RemovedAtExit = std::atexit(RemoveProgramFolderAtExit) == 0;
    Folder = path;
    return true;
  }
  Error = "Privremena mapa programa ne može se stvoriti u " + failed + ".";
  return false;
}

void RemoveProgramTempFiles() {
  TProgramFolder& state = ProgramFolder();
  std::lock_guard<std::mutex> lock(state.Lock);
  const std::string path = std::exchange(state.Path, std::string());
  if (path.empty() || state.Owner != ::getpid()) return;
  // Only the folder that was made: lstat does not follow a link put in its place, and
  // remove_all follows none inside it.
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_dev != state.Device ||
      info.st_ino != state.Inode)
    return;
  std::error_code ec;
  fs::remove_all(path, ec);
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
