#pragma once
// Processes for the lock tests: one that runs until the test is done, and
// the number of one that has ended.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace horodial::posix::testing {

// A child that runs until it is killed: a live process other than this one.
class LiveChild {
 public:
  LiveChild() : pid_(::fork()) {
    if (pid_ == 0) {
      ::pause();
      _exit(0);
    }
  }
  ~LiveChild() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  LiveChild(const LiveChild&) = delete;
  LiveChild& operator=(const LiveChild&) = delete;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
};

// The PID of a child that has ended and been reaped: no process has it.
inline pid_t DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace horodial::posix::testing
