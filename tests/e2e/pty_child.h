#pragma once
// A child process on the slave side of a new pseudo-terminal: start, size,
// signals, input and the reaping of its exit status.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace horodial::e2e {

struct ExitStatus {
  int raw = 0;  // as waitpid gave it
  bool exited = false;
  int code = -1;  // WEXITSTATUS when exited
  bool signalled = false;
  int signal = 0;  // WTERMSIG when signalled
};

class PtyChild {
 public:
  // Starts command[0] (an absolute path) on a terminal of rows x cols with a
  // small fixed environment plus the extra NAME=value entries, in the given
  // directory (or the current one when it is empty). Throws
  // std::runtime_error when it cannot.
  PtyChild(const std::vector<std::string>& command, int rows, int cols,
           const std::string& directory = "",
           const std::vector<std::string>& extraEnvironment = {});
  // Kills the child if it still runs and reaps it.
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  pid_t Pid() const { return pid_; }
  // Non-blocking; readable when the child wrote, hung up when it closed.
  int MasterFd() const { return master_; }
  // Readable once the child has ended; -1 where the kernel has no pidfd.
  int PidFd() const { return pidFd_; }

  // Collects the exit status if the child has ended; never blocks.
  bool TryReap();
  bool Reaped() const { return reaped_; }
  const ExitStatus& Status() const { return status_; }

  // Writes all the bytes; waits in poll(2) while the terminal's input
  // buffer is full.
  void Write(std::string_view bytes);
  void SetSize(int rows, int cols);
  void Signal(int signalNumber);
  // Turns XON/XOFF output control (IXON) of the terminal on or off; set
  // through the master, it is the pair's line setting. Turning it off
  // restarts output that a typed XOFF stopped.
  void SetOutputFlowControl(bool on);

 private:
  void KillAndReap();

  pid_t pid_ = -1;
  int master_ = -1;
  int pidFd_ = -1;
  bool reaped_ = false;
  ExitStatus status_;
};

}  // namespace horodial::e2e
