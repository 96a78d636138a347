#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/SystemError.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

// Tries at a fresh temporary name when one is taken; a clash is already unlikely.
constexpr int kNameTries = 16;

std::string SaveError(const std::string& Path, int Errno) {
  return "Datoteka nije spremljena: " + Path + " (" + SystemErrorText(Errno) + ").";
}

// Closes a descriptor when it goes out of scope.
struct TFd {
  int Fd = -1;
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

// A temporary file's name in the folder, removed when it goes out of scope unless it
// has been renamed over the target.
struct TTemporary {
  fs::path Name;
  ~TTemporary() {
    if (!Name.empty()) ::unlink(Name.c_str());
  }
};

// A hidden name that no other writer holds: this process's id and a count of the names
// it made tell it from every writer on this machine, the random part from writers on
// another machine sharing the folder.
std::string UniqueTemporaryName() {
  static std::atomic<unsigned long long> made{0};
  thread_local std::mt19937_64 random(std::random_device{}());
  char name[64];
  std::snprintf(name, sizeof name, ".kvtmp-%lx-%llx-%016llx", static_cast<unsigned long>(::getpid()),
                made.fetch_add(1), static_cast<unsigned long long>(random()));
  return name;
}

bool WriteAll(int Fd, std::string_view Bytes) {
  const char* p = Bytes.data();
  std::size_t left = Bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(Fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The content, the permission bits of the file it replaces (when Mode is set) and the
// content on the disk; false with errno set.
bool FillFile(int Fd, std::string_view Bytes, const mode_t* Mode) {
  return WriteAll(Fd, Bytes) && (!Mode || ::fchmod(Fd, *Mode) == 0) && ::fsync(Fd) == 0;
}

enum class TStep { Done, Failed, Unavailable };

// The content in an unnamed file of Folder, then linked under a unique hidden name
// (through /proc, which needs no privilege). Unavailable where the file system has no
// unnamed files or /proc is missing: the caller then writes a named file.
TStep WriteUnnamed(const fs::path& Folder, std::string_view Bytes, const mode_t* Mode, TTemporary& Temp,
                   int& Err) {
#ifdef O_TMPFILE
  TFd file;
  file.Fd = ::open(Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (file.Fd < 0) return TStep::Unavailable;
  if (!FillFile(file.Fd, Bytes, Mode)) {
    Err = errno;
    return TStep::Failed;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(file.Fd);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const fs::path name = Folder / UniqueTemporaryName();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      Temp.Name = name;
      return TStep::Done;
    }
    if (errno != EEXIST) break;
  }
#else
  (void)Folder, (void)Bytes, (void)Mode, (void)Temp, (void)Err;
#endif
  return TStep::Unavailable;
}

// The content in a new file of Folder under a unique hidden name.
TStep WriteNamed(const fs::path& Folder, std::string_view Bytes, const mode_t* Mode, TTemporary& Temp,
                 int& Err) {
  TFd file;
  Err = EEXIST;
  for (int attempt = 0; attempt < kNameTries && Err == EEXIST; ++attempt) {
    const fs::path name = Folder / UniqueTemporaryName();
    file.Fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.Fd >= 0) {
      Temp.Name = name;
      break;
    }
    Err = errno;
  }
  if (file.Fd < 0) return TStep::Failed;
  if (!FillFile(file.Fd, Bytes, Mode)) {
    Err = errno;
    return TStep::Failed;
  }
  return TStep::Done;
}

// False with Error when Path is a symbolic link that leads to no file: replacing it
// would put a file where the link was, and the link's owner meant another place.
bool LinkLeadsToAFile(const std::string& Path, std::string& Error) {
  struct stat st {};
  if (::lstat(Path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || ::stat(Path.c_str(), &st) == 0) return true;
  if (errno == ELOOP)
    Error = "Datoteka nije spremljena: " + Path + " je simbolička veza koja vodi u krug.";
  else if (errno == ENOENT || errno == ENOTDIR)
    Error = "Datoteka nije spremljena: " + Path + " je simbolička veza koja ne vodi do datoteke.";
  else
    Error = SaveError(Path, errno);
  return false;
}

// The file a path names once every symbolic link of it is followed; the path itself
// when it names nothing yet.
fs::path ResolvedTarget(const std::string& Path) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(fs::path(Path), ec);
  return ec || resolved.empty() ? fs::path(Path) : resolved;
}

// A size for a message: whole megabytes where it is one.
std::string SizeText(std::size_t Bytes) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  return Bytes % kMegabyte == 0 ? std::to_string(Bytes / kMegabyte) + " MB" : std::to_string(Bytes) + " B";
}

}  // namespace

bool ReplaceFileContent(const std::string& Path, std::string_view Bytes, std::string& Error) {
  Error.clear();
  if (!LinkLeadsToAFile(Path, Error)) return false;
  const fs::path target = ResolvedTarget(Path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    Error = "Datoteka nije spremljena: " + Path + " je mapa.";
    return false;
  }
  // An existing read-only file stays as it is, as a direct write would; the mode
  // bits are checked too because access() grants root everything.
  if (exists && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    Error = "Datoteka nije spremljena: nema prava pisanja u " + Path + ".";
    return false;
  }

  const mode_t mode = old.st_mode & 07777;
  const mode_t* keep = exists ? &mode : nullptr;
  TTemporary temp;
  int err = 0;
  TStep step = WriteUnnamed(folder, Bytes, keep, temp, err);
  if (step == TStep::Unavailable) step = WriteNamed(folder, Bytes, keep, temp, err);
  if (step == TStep::Done) {
    if (::rename(temp.Name.c_str(), target.c_str()) == 0) {
      temp.Name.clear();
      return true;
    }
    err = errno;
  }
  Error = SaveError(Path, err);
  return false;
}

bool ReadFileContent(const std::string& Path, std::string& Bytes, std::string& Error, std::size_t MaxBytes) {
  Error.clear();
  Bytes.clear();
  const auto fail = [&](const std::string& Why) {
    Error = "Datoteka se ne može pročitati: " + Path + Why;
    Bytes.clear();
    return false;
  };
  const auto failWithErrno = [&] { return fail(" (" + SystemErrorText(errno) + ")."); };
  const std::string notRegular = " nije obična datoteka (uređaj, cijev ili utičnica).";
  // A device or pipe is told by its name before it is opened: opening one may wait for
  // a writer or act on the device.
  struct stat named {};
  if (::stat(Path.c_str(), &named) != 0) return failWithErrno();
  if (S_ISDIR(named.st_mode)) return fail(" je mapa.");
  if (!S_ISREG(named.st_mode)) return fail(notRegular);
  // Without waiting, in case a pipe took the file's place since.
  TFd file;
  file.Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (file.Fd < 0 || ::fstat(file.Fd, &st) != 0) return failWithErrno();
  if (!S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? " je mapa." : notRegular);
  const std::string tooLarge = " je veća od " + SizeText(MaxBytes) + ".";
  if (static_cast<std::uintmax_t>(st.st_size) > MaxBytes) return fail(tooLarge);
  Bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    // One byte past the bound tells a file that grew while it was read.
    const std::size_t room = MaxBytes - Bytes.size();
    const std::size_t want = room < sizeof buffer ? room + 1 : sizeof buffer;
    const ssize_t n = ::read(file.Fd, buffer, want);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return failWithErrno();
    }
    if (static_cast<std::size_t>(n) > room) return fail(tooLarge);
    Bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool FileIdentity(const std::string& Path, TFileIdentity& Identity) {
  struct stat st {};
  if (::stat(Path.c_str(), &st) != 0) return false;
  Identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return true;
}

}  // namespace kv
