/*
 * Exercises ReplaceFileContent, ReadFileContent and FileIdentity against a real folder under the
 * system temporary path, one folder per process id, made in SetUp and removed in TearDown. Most
 * tests end by counting the folder's entries, which is how they show that a replace leaves no
 * temporary file behind. Several tests fork: a writer killed mid-write, four writers racing on one
 * file, and a child that hides /proc in its own mount namespace. In each case the parent then
 * reads the file back to check that it holds one whole content. Error texts are compared word for
 * word, so any change to their wording must be made here too.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/HostileFiles.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class SafeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps runs of the suite started at the same time from sharing a
    // folder.
    dir_ = fs::temp_directory_path() / ("kv_safefile_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Owner rights are added back to the folder first, so remove_all can still delete its entries
    // if a test narrowed them.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

// Runs Body in a child process and gives its exit code (-1 when it did not exit).
template <typename TBody>
int InChild(TBody Body) {
  // In the child, _exit skips the test framework's teardown and atexit handlers, so only the
  // parent reports results; the exit status keeps just the low 8 bits of Body's value.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(Body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SafeFile, WritesAndReplaces) {
  const std::string path = (dir_ / "a.txt").string();
  std::string err, back;
  ASSERT_TRUE(ReplaceFileContent(path, "one", err)) << err;
  // The second content ends in \r\n to show that bytes are written as given, with no line-end
  // translation.
  ASSERT_TRUE(ReplaceFileContent(path, "two\r\n", err)) << err;
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
  EXPECT_EQ(back, "two\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temp left
}

TEST_F(SafeFile, FailureLeavesOldFileAlone) {
  std::string err, back;
  // The parent folder does not exist, so the write fails and the error names the full path
  // together with the reason.
  EXPECT_FALSE(ReplaceFileContent((dir_ / "missing" / "x.txt").string(), "x", err));
  EXPECT_EQ(err, "Datoteka nije spremljena: " + (dir_ / "missing" / "x.txt").string() +
                     " (datoteka ili mapa ne postoji).");
  EXPECT_FALSE(ReplaceFileContent(dir_.string(), "x", err));  // a folder is no file

  const std::string path = (dir_ / "ro.txt").string();
  ASSERT_TRUE(ReplaceFileContent(path, "good", err));
  // Dropping the owner's write right makes the replace fail even though the folder itself stays
  // writable; the read-back and the entry count show the old content survives and no temporary
  // file was left.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
  EXPECT_FALSE(ReplaceFileContent(path, "bad", err));
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
  EXPECT_EQ(back, "good");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, KeepsPermissionsAndReplacesWhatALinkPointsTo) {
  const std::string path = (dir_ / "report.txt").string();
  std::string err, back;
  ASSERT_TRUE(ReplaceFileContent(path, "one", err)) << err;
  // With mode 0600 set by hand, the replace must carry exactly those bits over to the new content.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  ASSERT_TRUE(ReplaceFileContent(path, "two", err)) << err;
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  const fs::path link = dir_ / "latest.txt";
  // The link target is relative, so it resolves against the link's own folder.
  fs::create_symlink("report.txt", link);
  ASSERT_TRUE(ReplaceFileContent(link.string(), "three", err)) << err;
  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
  EXPECT_EQ(back, "three");
  // Two entries remain, the file and the link, so the link was not turned into a regular file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A writer killed half way leaves neither a half-written target nor a temporary file.
TEST_F(SafeFile, KilledWriterLeavesNothing) {
  const std::string path = (dir_ / "big.txt").string();
  std::string err;
  ASSERT_TRUE(ReplaceFileContent(path, "good", err)) << err;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // One gibibyte gives the write enough time to be caught and killed before it ends.
    const std::string big(std::size_t{1} << 30, 'x');
    std::string childErr;
    ::_exit(ReplaceFileContent(path, big, childErr) ? 0 : 1);
  }
  // Kill it once it holds a file open in the folder, that is, while it writes.
  const auto writing = [&] {
    std::error_code ec;
    // The child's open descriptors are listed through /proc, and one whose target path starts with
    // the test folder means the writer has a file open there; the error_code keeps a vanished
    // process from throwing.
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ec))
      if (fs::read_symlink(fd.path(), ec).string().rfind(dir_.string(), 0) == 0) return true;
    return false;
  };
  // Polls for up to about five seconds in 1 ms steps, then waits 20 ms more so the kill lands
  // during the write rather than at its very start.
  for (int i = 0; i < 5000 && !writing(); ++i)
    ::usleep(1000);
  ::usleep(20000);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::string back;
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
  EXPECT_EQ(back, "good");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Several processes replacing one file at once: every write succeeds, the file is
// always one writer's whole content, and no temporary file stays behind.
TEST_F(SafeFile, WritersOfOneFileAtOnceNeverFail) {
  // There are 4 writers with 150 replaces each, and every content is 20000 bytes of one letter,
  // from a for the first writer to d for the last.
  constexpr int kWriters = 4;
  constexpr int kWrites = 150;
  constexpr std::size_t kSize = 20000;
  const std::string path = (dir_ / "shared.txt").string();
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string content(kSize, static_cast<char>('a' + w));
      std::string error;
      for (int i = 0; i < kWrites; ++i)
        if (!ReplaceFileContent(path, content, error)) {
          std::fprintf(stderr, "%s\n", error.c_str());
          ::_exit(1);
        }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
  }
  std::string back, err;
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
  ASSERT_EQ(back.size(), kSize);
  // All 20000 bytes equal the first one, so the file is one writer's content with no mix of two.
  EXPECT_EQ(back, std::string(kSize, back[0]));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Without /proc the unnamed file cannot be given a name: a named temporary file takes
// its place. The child hides /proc in a mount namespace of its own (needs root).
TEST_F(SafeFile, WritesWithoutProc) {
  const std::string path = (dir_ / "bez_proc.txt").string();
  std::string err, back;
  ASSERT_TRUE(ReplaceFileContent(path, "old", err)) << err;
  constexpr int kNoNamespace = 77;
  const int code = InChild([&] {
    // Making / recursively private first keeps the tmpfs mounted over /proc from propagating out
    // of the child's namespace.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
      return kNoNamespace;
    // Exit code 2 means /proc/self/fd can still be seen, so the path taken without /proc would not
    // be tested.
    if (fs::exists("/proc/self/fd")) return 2;
    std::string error;
    if (!ReplaceFileContent(path, "new", error) ||
        !ReplaceFileContent((dir_ / "nov.txt").string(), "x", error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    return 0;
  });
  if (code == kNoNamespace) GTEST_SKIP() << "no mount namespace of its own (not root)";
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(ReadFileContent(path, back, err)) << err;
  EXPECT_EQ(back, "new");
  // Two entries, bez_proc.txt and nov.txt, are all that remain, so no named temporary file was
  // left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A link that leads nowhere stays a link: writing through it would put a file where
// its owner meant another place.
TEST_F(SafeFile, LinksThatLeadNowhereAreRefused) {
  // One link leads to a missing path, and two links point at each other.
  fs::create_symlink("nema/nista.txt", dir_ / "visi.txt");
  fs::create_symlink("krug_b.txt", dir_ / "krug_a.txt");
  fs::create_symlink("krug_a.txt", dir_ / "krug_b.txt");
  const struct {
    const char* Name;
    const char* Why;
  } cases[] = {{"visi.txt", "je simbolička veza koja ne vodi do datoteke."},
               {"krug_a.txt", "je simbolička veza koja vodi u krug."}};
  for (const auto& c : cases) {
    const std::string path = (dir_ / c.Name).string();
    std::string err;
    EXPECT_FALSE(ReplaceFileContent(path, "x", err)) << c.Name;
    EXPECT_EQ(err, "Datoteka nije spremljena: " + path + " " + c.Why);
    EXPECT_TRUE(fs::is_symlink(path)) << c.Name;
  }
  // The three links are all that remain, so none was turned into a file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

// Pipes and devices are refused before they are opened, so nothing waits for a writer
// or reads without end; a file past the bound is refused, one at it is read.
TEST_F(SafeFile, ReadsOnlyRegularFilesUpToTheBound) {
  const std::string pipe = (dir_ / "cijev").string();
  // The read of this pipe must return with an error instead of blocking.
  test::TWaitingPipe writer(pipe, "sadržaj");
  std::string err, back;
  EXPECT_FALSE(ReadFileContent(pipe, back, err));
  EXPECT_EQ(err,
            "Datoteka se ne može pročitati: " + pipe + " nije obična datoteka (uređaj, cijev ili utičnica).");
  // /dev/zero never reaches end of file, and it is refused as not regular even with a 1000-byte
  // bound.
  EXPECT_FALSE(ReadFileContent("/dev/zero", back, err, 1000));
  EXPECT_NE(err.find("/dev/zero nije obična datoteka"), std::string::npos) << err;

  const std::string path = (dir_ / "deset.txt").string();
  ASSERT_TRUE(ReplaceFileContent(path, "0123456789", err)) << err;
  // The fourth argument is the size bound: a 10-byte file passes at bound 10 and fails at 9, after
  // which the output string is left empty.
  EXPECT_TRUE(ReadFileContent(path, back, err, 10)) << err;
  EXPECT_EQ(back, "0123456789");
  EXPECT_FALSE(ReadFileContent(path, back, err, 9));
  EXPECT_EQ(err, "Datoteka se ne može pročitati: " + path + " je veća od 9 B.");
  EXPECT_TRUE(back.empty());
  // A bound of 0 refuses even this file.
  EXPECT_FALSE(ReadFileContent(path, back, err, 0));
}

TEST_F(SafeFile, IdentityIsTheSameUnderEveryName) {
  const std::string path = (dir_ / "a.txt").string();
  std::string err;
  ASSERT_TRUE(ReplaceFileContent(path, "a", err)) << err;
  ASSERT_TRUE(ReplaceFileContent((dir_ / "b.txt").string(), "b", err)) << err;
  fs::create_hard_link(path, dir_ / "tvrda.txt");
  fs::create_symlink("a.txt", dir_ / "meka.txt");
  TFileIdentity a, b, hard, soft, none;
  ASSERT_TRUE(FileIdentity(path, a));
  ASSERT_TRUE(FileIdentity((dir_ / "b.txt").string(), b));
  ASSERT_TRUE(FileIdentity((dir_ / "tvrda.txt").string(), hard));
  ASSERT_TRUE(FileIdentity((dir_ / "meka.txt").string(), soft));
  // A path that does not exist gives false.
  EXPECT_FALSE(FileIdentity((dir_ / "nema.txt").string(), none));
  EXPECT_EQ(a, hard);
  // Identity is the same through the hard link and through the symbolic link, while a different
  // file differs.
  EXPECT_EQ(a, soft);
  EXPECT_NE(a, b);
}

TEST_F(SafeFile, ReadingSaysWhy) {
  std::string err, back;
  // A missing file and a missing parent folder give the same reason, while a folder gets its own
  // text.
  EXPECT_FALSE(ReadFileContent((dir_ / "nema.txt").string(), back, err));
  EXPECT_EQ(err, "Datoteka se ne može pročitati: " + (dir_ / "nema.txt").string() +
                     " (datoteka ili mapa ne postoji).");
  EXPECT_FALSE(ReadFileContent((dir_ / "nema" / "a.txt").string(), back, err));
  EXPECT_EQ(err, "Datoteka se ne može pročitati: " + (dir_ / "nema" / "a.txt").string() +
                     " (datoteka ili mapa ne postoji).");
  EXPECT_FALSE(ReadFileContent(dir_.string(), back, err));
  EXPECT_NE(err.find("je mapa"), std::string::npos) << err;
}

}  // namespace
}  // namespace kv
