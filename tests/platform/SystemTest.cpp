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

TEST(System, ProgramTempFolderIsKorvanStmUnderTheTemporaryFolder) {
  const fs::path tmp = fs::temp_directory_path() / ("kv tmp čšž " + std::to_string(::getpid()));
  fs::create_directories(tmp);
  const char* saved = std::getenv("TMPDIR");
  const std::string oldTmp = saved ? saved : "";
  setenv("TMPDIR", (tmp.string() + "/").c_str(), 1);
  const std::string folder = ProgramTempFolder();
  if (saved)
    setenv("TMPDIR", oldTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");
  fs::remove_all(tmp);
  EXPECT_EQ(folder, tmp.string() + "/KorvanSTM");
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
