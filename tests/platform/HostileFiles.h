// Files that a careless reader handles badly, for the tests of every reader: a named
// pipe with a writer waiting on it, and a project too large to be one.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <thread>

namespace kv::test {

// A named pipe at Path whose writer waits for a reader and then hands it Content (less
// than a pipe holds): a reader that opens the pipe reads a whole file, so a reader that
// wrongly takes it shows as one that succeeds instead of hanging the test. A reader
// that refuses it leaves the writer waiting until the pipe goes out of scope.
class TWaitingPipe {
 public:
  TWaitingPipe(const std::string& Path, std::string Content) : Path(Path) {
    ::mkfifo(Path.c_str(), 0666);
    Writer = std::thread([this, Content = std::move(Content)] {
      // A reader that leaves early makes the write fail rather than end the test.
      sigset_t pipeSignal;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
      const int fd = ::open(this->Path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      (void)!::write(fd, Content.data(), Content.size());
      ::close(fd);
    });
  }
  ~TWaitingPipe() {
    // A reader of its own lets a writer that still waits go on.
    const int fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    Writer.join();
    if (fd >= 0) ::close(fd);
  }
  TWaitingPipe(const TWaitingPipe&) = delete;
  TWaitingPipe& operator=(const TWaitingPipe&) = delete;

 private:
  std::string Path;
  std::thread Writer;
};

// A valid project (L=6000) padded with blanks to Bytes.
inline std::string PaddedProject(std::size_t Bytes) {
  std::string text = "[Geometrija]\r\nL=6000\r\n";
  text.resize(Bytes, ' ');
  return text;
}

}  // namespace kv::test
