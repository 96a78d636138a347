// What the tests of the program's private temporary folder share: environment variables
// set for one test, a "KorvanSTM" that someone else put into the temporary folder before
// the program ran, and a record of a tree to show that the program changed nothing in it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kv::test {

// Sets (a value) or unsets (no value) an environment variable for its lifetime.
class TScopedEnv {
 public:
  TScopedEnv(const char* Name, std::optional<std::string> Value) : Name(Name) {
    if (const char* old = std::getenv(Name)) Saved = old;
    if (Value)
      setenv(Name, Value->c_str(), 1);
    else
      unsetenv(Name);
  }
  ~TScopedEnv() {
    if (Saved)
      setenv(Name, Saved->c_str(), 1);
    else
      unsetenv(Name);
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* Name;
  std::optional<std::string> Saved;
};

// Everything under Root, not following links: each entry's relative path with its kind,
// mode, owner, size, modification time and a link's target. Equal records: nothing was
// written, removed, replaced or changed there.
inline std::map<std::string, std::string> TreeRecord(const std::filesystem::path& Root) {
  std::map<std::string, std::string> record;
  const auto note = [&](const std::filesystem::path& Path, const std::string& Name) {
    struct stat info;
    if (::lstat(Path.c_str(), &info) != 0) return;
    std::string text = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " " +
                       std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                       std::to_string(info.st_mtim.tv_nsec);
    if (S_ISLNK(info.st_mode)) text += " -> " + std::filesystem::read_symlink(Path).string();
    record[Name] = text;
  };
  note(Root, ".");
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(Root, ec)))
    return record;  // a link is recorded, never entered
  for (auto it = std::filesystem::recursive_directory_iterator(Root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    note(it->path(), it->path().lexically_relative(Root).string());
  return record;
}

// What someone else leaves at <Temp>/KorvanSTM for the program to write into or through.
enum class THostileKind {
  OthersFolder,  // a folder of another user, with a file of theirs, that the program may not write
  Link,          // a symbolic link to a folder elsewhere
};

inline const char* HostileName(THostileKind Kind) {
  return Kind == THostileKind::OthersFolder ? "another user's KorvanSTM folder"
                                            : "KorvanSTM as a symbolic link";
}

// Makes it under Temp; a link leads to Elsewhere, an empty folder it makes.
inline void MakeHostileKorvanStm(THostileKind Kind, const std::filesystem::path& Temp,
                                 const std::filesystem::path& Elsewhere) {
  const std::filesystem::path shared = Temp / "KorvanSTM";
  std::filesystem::create_directories(Elsewhere);
  if (Kind == THostileKind::Link) {
    std::filesystem::create_directory_symlink(Elsewhere, shared);
    return;
  }
  std::filesystem::create_directory(shared);
  std::ofstream(shared / "kv_logo.bmp") << "someone else's";
  // The user nobody owns it, mode 0555: the program, run by root here, could write all
  // the same, so the record of the folder shows that it did not.
  const uid_t nobody = 65534;
  if (::geteuid() == 0) {
    (void)!::chown((shared / "kv_logo.bmp").c_str(), nobody, nobody);
    (void)!::chown(shared.c_str(), nobody, nobody);
  }
  ::chmod(shared.c_str(), 0555);
}

// The program folders ("KorvanSTM-" and six characters) directly in Folder.
inline std::vector<std::filesystem::path> RunFolders(const std::filesystem::path& Folder) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(Folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == 16 && name.starts_with("KorvanSTM-")) found.push_back(it->path());
  }
  return found;
}

// A folder of this user's only (mode 0700) and no link.
inline bool PrivateFolder(const std::filesystem::path& Path) {
  struct stat info;
  return ::lstat(Path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 07777) == 0700;
}

}  // namespace kv::test
