/*
 * Starts a command in a child process whose standard input and output are closed, null, full or
 * without a reader, and collects what it writes to standard error through a pipe. The constructor
 * forks and keeps the pipe's read end; Wait drains that pipe to its end and then reaps the child.
 * CpuTime reads the child's entry in /proc, so it has to be called before the child is reaped. The
 * destructor kills and reaps a child that Wait did not.
 */
#include "hostile_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "piped_run.h"

namespace horodial::e2e {

namespace {

// Puts the stream on the descriptor, in the child.
void Place(Stream stream, int fd) {
  int source = -1;
  switch (stream) {
    case Stream::kClosed:
      ::close(fd);
      return;
    case Stream::kDevNull:
      source = ::open("/dev/null", O_RDWR);
      break;
    case Stream::kDevFull:
      source = ::open("/dev/full", O_RDWR);
      break;
    case Stream::kReaderGone: {
      int ends[2];
      if (::pipe(ends) != 0) _exit(126);
      ::close(ends[0]);
      source = ends[1];
      break;
    }
  }
  ::dup2(source, fd);
  // With the target descriptor free, open may return that very number; closing it then would undo
  // the placement.
  if (source != fd) ::close(source);
}

}  // namespace

HostileRun::HostileRun(const std::vector<std::string>& command, const std::string& directory,
                       Stream in, Stream out) {
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(err[1], STDERR_FILENO);
    // Standard output first: closing standard input first would let the
    // pipe for a reader that has gone take descriptor 0.
    Place(out, STDOUT_FILENO);
    Place(in, STDIN_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    ExecIn(command, directory);
  }
  ::close(err[1]);
  errFd_ = err[0];
}

HostileRun::~HostileRun() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (errFd_ >= 0) ::close(errFd_);
}

Millis HostileRun::CpuTime() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in parentheses.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  // Skips fields 3 to 13, leaving user and system time, which are in clock ticks: at 100 a second,
  // 2 + 1 ticks give 30 ms.
  for (int field = 3; field < 14; ++field) fields >> skip;
  long long user = 0;
  long long system = 0;
  fields >> user >> system;
  return Millis((user + system) * 1000 / ::sysconf(_SC_CLK_TCK));
}

std::optional<int> HostileRun::Wait(Millis deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (errFd_ >= 0) {
    const auto left =
        std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now()).count();
    // Running out of time leaves pipe and child as they are, so Wait can be called again.
    if (left <= 0) return std::nullopt;
    pollfd p{errFd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(errFd_, buffer, sizeof buffer);
    if (got > 0) {
      err_.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    ::close(errFd_);
    errFd_ = -1;
  }
  int status = 0;
  if (::waitpid(pid_, &status, 0) != pid_) return std::nullopt;
  reaped_ = true;
  // A death by signal is reported as a shell does: SIGTERM, 15, gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace horodial::e2e
