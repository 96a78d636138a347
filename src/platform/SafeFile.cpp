#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kv {

namespace {

namespace fs = std::filesystem;

std::string SaveError(const std::string& Path, int Errno) {
  return "Datoteka nije spremljena: " + Path + " (" + std::strerror(Errno) + ").";
}

// Closes a descriptor when it goes out of scope.
struct TFd {
  int Fd = -1;
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

// The hidden temporary name of a target in its folder: short whatever the target's
// name (FNV-1a of it), and the same on every write, so a leftover of a killed run
// is taken over and removed by the next write of that file.
std::string TemporaryName(const std::string& FileName) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char ch : FileName) {
    hash ^= ch;
    hash *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, ".kvtmp-%016llx", static_cast<unsigned long long>(hash));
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

// The file a path names once every symbolic link of it is followed; the path itself
// when it names nothing yet.
fs::path ResolvedTarget(const std::string& Path) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(fs::path(Path), ec);
  return ec || resolved.empty() ? fs::path(Path) : resolved;
}

}  // namespace

bool ReplaceFileContent(const std::string& Path, std::string_view Bytes, std::string& Error) {
  Error.clear();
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

  const fs::path temp = folder / TemporaryName(target.filename().string());
  TFd file;
  bool unnamed = false;
#ifdef O_TMPFILE
  file.Fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  unnamed = file.Fd >= 0;
#endif
  if (!unnamed) {
    // File systems without unnamed files: the fixed name, a leftover truncated.
    file.Fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.Fd < 0) {
      Error = SaveError(Path, errno);
      return false;
    }
  }
  bool ok = WriteAll(file.Fd, Bytes) && (!exists || ::fchmod(file.Fd, old.st_mode & 07777) == 0) &&
            ::fsync(file.Fd) == 0;
  int err = errno;
  if (ok && unnamed) {
    // An unnamed file gets its name through /proc, which needs no privilege; a link
    // cannot replace a file, so it gets the temporary name and is renamed below.
    ::unlink(temp.c_str());
    const std::string self = "/proc/self/fd/" + std::to_string(file.Fd);
    ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
    err = errno;
  }
  if (ok) {
    ok = ::rename(temp.c_str(), target.c_str()) == 0;
    err = errno;
  }
  if (!ok) {
    if (!unnamed || fs::exists(fs::symlink_status(temp))) ::unlink(temp.c_str());
    Error = SaveError(Path, err);
    return false;
  }
  return true;
}

bool ReadFileContent(const std::string& Path, std::string& Bytes, std::string& Error) {
  Error.clear();
  Bytes.clear();
  TFd file;
  file.Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (file.Fd < 0 || ::fstat(file.Fd, &st) != 0) {
    Error = "Datoteka se ne može pročitati: " + Path + " (" + std::strerror(errno) + ").";
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    Error = "Datoteka se ne može pročitati: " + Path + " je mapa.";
    return false;
  }
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(file.Fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      Error = "Datoteka se ne može pročitati: " + Path + " (" + std::strerror(errno) + ").";
      Bytes.clear();
      return false;
    }
    Bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace kv
