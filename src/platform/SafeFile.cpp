#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace kv {

bool ReplaceFileContent(const std::string& path, std::string_view bytes, std::string& error) {
  namespace fs = std::filesystem;
  error.clear();
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    error = "Datoteka nije spremljena: " + path + " je mapa.";
    return false;
  }
  // An existing read-only file stays as it is, as a direct write would; the mode
  // bits are checked too because access() grants root everything.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    error = "Datoteka nije spremljena: nema prava pisanja u " + path + ".";
    return false;
  }
  std::random_device rd;
  const fs::path temp = folder / (target.filename().string() + ".kvtmp" + std::to_string(rd() % 1000000));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "Datoteka nije spremljena: " + path + " (" + std::strerror(errno) + ").";
    return false;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    error = "Datoteka nije spremljena: " + path + " (" + std::strerror(errno) + ").";
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool ReadFileContent(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.clear();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec) bytes.reserve(static_cast<std::size_t>(size));
  // Block reads: the report's bitmaps run to tens of megabytes.
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.append(block, static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

}  // namespace kv
