#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "TempFolderSupport.h"
#include "platform/SafeFile.h"
#include "platform/System.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(System, UsableCpusFollowTheAffinityMask) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const int all = UsableCpuCount();
  EXPECT_GE(all, 1);
  EXPECT_LE(all, CPU_COUNT(&saved));

  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableCpuCount(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}

// Past the file size limit a replace fails like one on a full disk, and the old file
// stays whole; without the signal ignored the child dies by it.
TEST(System, FileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
  const fs::path dir = fs::temp_directory_path() / ("kv_file_size_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "velika.txt").string();
  std::string error, back;
  ASSERT_TRUE(ReplaceFileContent(path, "old", error)) << error;
  constexpr rlim_t kLimit = 4096;  // bytes
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    IgnoreFileSizeLimitSignal();
    const rlimit limit{kLimit, kLimit};
    std::string childError;
    const bool written = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                         ReplaceFileContent(path, std::string(2 * kLimit, 'x'), childError);
    ::_exit(!written && childError.find("(datoteka je veća od dopuštene veličine).") != std::string::npos
                ? 0
                : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  ASSERT_TRUE(ReadFileContent(path, back, error)) << error;
  EXPECT_EQ(back, "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

TEST(System, TempFolderExistsWithoutTrailingSeparator) {
  const std::string folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(folder == "/" || folder.back() != '/');
}

std::string FileText(const fs::path& Path) {
  std::string bytes, error;
  if (!ReadFileContent(Path.string(), bytes, error)) return {};  // one that cannot be read gives an empty text
  return bytes;
}

// A scratch folder for one test, removed at its end, whatever the test left in it.
class TScratch {
 public:
  explicit TScratch(const std::string& Name) {
    std::string pattern = (fs::temp_directory_path() / (Name + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data())) Path = pattern;
  }
  ~TScratch() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory() && !it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, ec);
    fs::remove_all(Path, ec);
  }
  fs::path Path;
};

// No runtime folder: the run's folder is made fresh in the temporary folder, only the
// user's, the same for every call of the run, and removed whole at its end, without
// following a link inside it; the next one is new.
TEST(System, ProgramTempFolderIsAFreshPrivateFolderUnderTheTemporaryFolder) {
  TScratch scratch("kv tmp čšž");
  TScratch outside("kv_outside");
  ASSERT_FALSE(scratch.Path.empty());
  std::ofstream(outside.Path / "keep.txt") << "keep";
  test::TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  test::TScopedEnv tmp("TMPDIR", scratch.Path.string() + "/");
  std::string folder, again, error;
  ASSERT_TRUE(ProgramTempFolder(folder, error)) << error;
  EXPECT_EQ(fs::path(folder).parent_path(), scratch.Path);
  EXPECT_EQ(test::RunFolders(scratch.Path), std::vector<fs::path>{folder});
  EXPECT_TRUE(test::PrivateFolder(folder)) << folder;
  ASSERT_TRUE(ProgramTempFolder(again, error)) << error;
  EXPECT_EQ(again, folder);

  std::ofstream(fs::path(folder) / "kv_logo.bmp") << "BM";
  fs::create_directory(fs::path(folder) / "mapa");
  fs::create_symlink(outside.Path / "keep.txt", fs::path(folder) / "mapa" / "link.txt");
  fs::create_directory_symlink(outside.Path, fs::path(folder) / "link");
  RemoveProgramTempFiles();
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
  EXPECT_TRUE(test::RunFolders(scratch.Path).empty());
  EXPECT_EQ(FileText(outside.Path / "keep.txt"), "keep");
  RemoveProgramTempFiles();  // twice is fine

  ASSERT_TRUE(ProgramTempFolder(again, error)) << error;
  EXPECT_NE(again, folder);
  EXPECT_TRUE(test::PrivateFolder(again));
  RemoveProgramTempFiles();
  EXPECT_FALSE(fs::exists(again));
}

// The user's runtime folder is taken when it is the user's own, private and no link;
// otherwise the temporary folder.
TEST(System, ProgramTempFolderIsInThePrivateRuntimeFolderOnly) {
  TScratch scratch("kv_runtime");
  const fs::path temp = scratch.Path / "tmp", good = scratch.Path / "run", open = scratch.Path / "run_open",
                 others = scratch.Path / "run_others", link = scratch.Path / "run_link";
  for (const fs::path& folder : {temp, good, open, others})
    fs::create_directory(folder);
  fs::permissions(good, fs::perms::owner_all, fs::perm_options::replace);
  fs::permissions(open,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  fs::permissions(others, fs::perms::owner_all, fs::perm_options::replace);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
  }
  fs::create_directory_symlink(good, link);
  test::TScopedEnv tmp("TMPDIR", temp.string());
  struct Case {
    const char* Name;
    std::optional<std::string> Runtime;
    fs::path Parent;
  };
  const Case cases[] = {
      {"private runtime folder", good.string(), good},
      {"private runtime folder with a separator", good.string() + "/", good},
      {"none", std::nullopt, temp},
      {"empty", "", temp},
      {"relative", "run", temp},
      {"missing", (scratch.Path / "nema").string(), temp},
      {"others may enter it", open.string(), temp},
      {"a link to a private folder", link.string(), temp},
      {"another user's", others.string(), temp},
  };
  for (const Case& c : cases) {
    if (c.Name == std::string("another user's") && !root) continue;  // only root can give it away
    test::TScopedEnv runtime("XDG_RUNTIME_DIR", c.Runtime);
    std::string folder, error;
    ASSERT_TRUE(ProgramTempFolder(folder, error)) << c.Name << ": " << error;
    EXPECT_EQ(fs::path(folder).parent_path(), c.Parent) << c.Name;
    EXPECT_TRUE(test::PrivateFolder(folder)) << c.Name;
    RemoveProgramTempFiles();
    EXPECT_FALSE(fs::exists(folder)) << c.Name;
  }
  EXPECT_TRUE(fs::is_empty(good));
  EXPECT_TRUE(fs::is_empty(temp));
}

// What someone else put at <temp>/KorvanSTM before the program ran, a folder of theirs or
// a symbolic link, changes nothing: the program neither writes into nor through it,
// nor removes it.
TEST(System, APreCreatedKorvanStmFolderOrLinkIsNeverUsed) {
  for (const test::THostileKind kind : {test::THostileKind::OthersFolder, test::THostileKind::Link}) {
    SCOPED_TRACE(test::HostileName(kind));
    TScratch scratch("kv_hostile");
    const fs::path elsewhere = scratch.Path / "elsewhere";
    test::MakeHostileKorvanStm(kind, scratch.Path, elsewhere);
    const auto shared = test::TreeRecord(scratch.Path / "KorvanSTM");
    test::TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    test::TScopedEnv tmp("TMPDIR", scratch.Path.string());
    std::string folder, error;
    ASSERT_TRUE(ProgramTempFolder(folder, error)) << error;
    EXPECT_EQ(fs::path(folder).parent_path(), scratch.Path);
    EXPECT_TRUE(test::PrivateFolder(folder));
    EXPECT_TRUE(ReplaceFileContent(folder + "/kv_logo.bmp", "BM", error)) << error;
    RemoveProgramTempFiles();
    EXPECT_EQ(test::TreeRecord(scratch.Path / "KorvanSTM"), shared);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(test::RunFolders(scratch.Path).empty());
  }
}

// A second user of the machine gets a folder of their own, where a first user's
// KorvanSTM (mode 0755) stands in the shared temporary folder.
TEST(System, ASecondUserGetsAFolderOfItsOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can be a second user";
  TScratch scratch("kv_second_user");
  fs::permissions(scratch.Path, fs::perms::all | fs::perms::sticky_bit,
                  fs::perm_options::replace);  // as /tmp
  fs::create_directory(scratch.Path / "KorvanSTM");
  fs::permissions(scratch.Path / "KorvanSTM",
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  const auto first = test::TreeRecord(scratch.Path / "KorvanSTM");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The second user: nobody. Exit codes: 0 written, 1 no folder, 2 not written, 3 no user.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", scratch.Path.c_str(), 1);
    std::string folder, error;
    if (!ProgramTempFolder(folder, error)) ::_exit(1);
    ::_exit(ReplaceFileContent(folder + "/kv_logo.bmp", "BM", error) && test::PrivateFolder(folder) ? 0 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(test::TreeRecord(scratch.Path / "KorvanSTM"), first);
  const std::vector<fs::path> made = test::RunFolders(scratch.Path);
  ASSERT_EQ(made.size(), 1u);
  struct stat info;
  ASSERT_EQ(::lstat(made[0].c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_TRUE(fs::is_regular_file(made[0] / "kv_logo.bmp"));
}

// Threads that ask at once get one folder.
TEST(System, ThreadsAskingAtOnceShareOneFolder) {
  TScratch scratch("kv_threads");
  test::TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  test::TScopedEnv tmp("TMPDIR", scratch.Path.string());
  std::vector<std::string> folders(8);
  std::vector<std::thread> threads;
  for (std::string& folder : folders)
    threads.emplace_back([&folder] {
      std::string error;
      EXPECT_TRUE(ProgramTempFolder(folder, error)) << error;
    });
  for (std::thread& thread : threads)
    thread.join();
  for (const std::string& folder : folders)
    EXPECT_EQ(folder, folders[0]);
  EXPECT_EQ(test::RunFolders(scratch.Path).size(), 1u);
  RemoveProgramTempFiles();
  EXPECT_TRUE(fs::is_empty(scratch.Path));
}

// Where no folder can be made, the caller is told so, in the program's language.
TEST(System, WhenNoFolderCanBeMadeTheErrorSaysWhere) {
  test::TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  test::TScopedEnv tmp("TMPDIR", "/proc");  // a folder no one can make folders in, root neither
  std::string folder = "unchanged", error;
  EXPECT_FALSE(ProgramTempFolder(folder, error));
  EXPECT_EQ(folder, "unchanged");
  EXPECT_EQ(error.rfind("Privremena mapa programa ne može se stvoriti u /proc (", 0), 0u) << error;
}

// Made at one place and replaced by something else before the end, it is left alone.
TEST(System, AFolderPutInPlaceOfTheRunsFolderIsNotRemoved) {
  TScratch scratch("kv_replaced");
  test::TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  test::TScopedEnv tmp("TMPDIR", scratch.Path.string());
  for (const bool link : {false, true}) {
    std::string folder, error;
    ASSERT_TRUE(ProgramTempFolder(folder, error)) << error;
    fs::rename(folder, scratch.Path / "moved");
    if (link) {
      fs::create_directory(scratch.Path / "target");
      std::ofstream(scratch.Path / "target" / "keep.txt") << "keep";
      fs::create_directory_symlink(scratch.Path / "target", folder);
    } else {
      fs::create_directory(folder);
      std::ofstream(fs::path(folder) / "keep.txt") << "keep";
    }
    RemoveProgramTempFiles();
    EXPECT_EQ(FileText(fs::path(folder) / "keep.txt"), "keep") << link;
    fs::remove_all(scratch.Path / "moved");
    fs::remove_all(folder);  // the link alone, or the folder
  }
}

TEST(System, MakeFolderCreatesParentsAndRefusesWhatIsNoFolder) {
  const fs::path dir = fs::temp_directory_path() / ("kv_make_folder_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "datoteka") << "x";
  struct Case {
    const char* Name;
    fs::path Folder;
    bool Made;
  };
  const Case cases[] = {
      {"new with new parents", dir / "a" / "b č" / "c", true},
      {"existing folder", dir, true},
      {"a file in its place", dir / "datoteka", false},
      {"under a file", dir / "datoteka" / "d", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MakeFolder(c.Folder.string(), error), c.Made) << c.Name;
    EXPECT_EQ(fs::is_directory(c.Folder), c.Made) << c.Name;
    EXPECT_EQ(error, c.Made ? "" : "Mapa se ne može stvoriti: " + c.Folder.string()) << c.Name;
  }
  fs::remove_all(dir);
}

// The real opener, with a stand-in "xdg-open" first on PATH that records its arguments:
// the path reaches it as one argument, absolute, untouched by any shell.
TEST(System, OpenerGetsTheAbsolutePathAsOneArgument) {
  const fs::path dir = fs::temp_directory_path() / ("kv_system_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path record = dir / "args.txt";
  const fs::path opener = dir / "xdg-open";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string() << "'\n";
  }
  fs::permissions(opener, fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  std::string error;
  const bool opened = OpenDocument("-x $(touch pwned) ;a b.htm", error);
  fs::current_path(cwd);
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(opened) << error;

  std::string args;
  for (int i = 0; i < 200 && !(fs::exists(record) && fs::file_size(record) > 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(ReadFileContent(record.string(), args, error)) << error;
  EXPECT_EQ(args, (dir / "-x $(touch pwned) ;a b.htm").string() + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  fs::remove_all(dir);
}

TEST(System, MissingOpenerIsAnError) {
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent-folder", 1);
  std::string error;
  EXPECT_FALSE(OpenDocument("/tmp/x.htm", error));
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_NE(error.find("Dokument se ne može otvoriti"), std::string::npos) << error;
}

TEST(System, TestsReplaceTheOpener) {
  std::string seen;
  const TDocumentOpener previous = SetDocumentOpener([&seen](const std::string& Path, std::string&) {
    seen = Path;
    return true;
  });
  std::string error;
  EXPECT_TRUE(OpenDocument("a.docx", error));
  EXPECT_EQ(seen, "a.docx");
  SetDocumentOpener(previous);
}

}  // namespace
}  // namespace kv
