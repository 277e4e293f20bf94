#pragma once
// A child process on the slave side of a new pseudo-terminal, driven from
// the terminal's side: start (a command, or a piece of test code), size,
// signals, input, output flow control and the reaping of its exit status.

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace horodial::pty {

struct ExitStatus {
  int raw = 0;  // as waitpid gave it
  bool exited = false;
  int code = -1;  // WEXITSTATUS when exited
  bool signalled = false;
  int signal = 0;  // WTERMSIG when signalled
};

// The exit code, or 128 + signal for a child a signal ended, as a shell
// reports it.
int ShellStatus(const ExitStatus& status);

struct PtyOptions {
  int rows = 25;
  int columns = 80;
  // NAME=value entries; each replaces an entry of the same name.
  std::vector<std::string> environment;
  // Where the child starts; the current directory when empty.
  std::string directory;
};

class PtyChild {
 public:
  using Body = std::function<int()>;

  // Starts command[0] (an absolute path) with its arguments, standard
  // input, output and error on the terminal, and a small fixed environment
  // plus options.environment. Throws std::runtime_error when it cannot.
  PtyChild(const std::vector<std::string>& command, const PtyOptions& options);
  // Runs the body in a forked child with standard input and output on the
  // terminal (standard error stays the test's, for its diagnostics) and
  // options.environment set over the inherited environment; the child ends
  // with the status the body returns. The test keeps the slave side open
  // too, so the terminal's modes can still be read once the child ended.
  PtyChild(const Body& body, const PtyOptions& options);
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
  // Waits for the child to end and collects its exit status.
  const ExitStatus& Wait();
  bool Reaped() const { return reaped_; }
  const ExitStatus& Status() const { return status_; }

  // Writes all the bytes; waits in poll(2) while the terminal's input
  // buffer is full.
  void Write(std::string_view bytes);
  // Changes the terminal size; the kernel sends SIGWINCH to the child.
  void SetSize(int rows, int columns);
  void Signal(int signalNumber);
  // Turns XON/XOFF output control (IXON) of the terminal on or off; set
  // through the master, it is the pair's line setting. Turning it off
  // restarts output that a typed XOFF stopped.
  void SetOutputFlowControl(bool on);

  // The terminal's modes now, and as they were before the child started.
  termios Modes() const;
  const termios& InitialModes() const { return initialModes_; }

 private:
  // Opens the pair and forks; true in the child, with its standard streams
  // on the terminal.
  bool Fork(const PtyOptions& options, bool errorToTerminal);
  void KillAndReap();

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // held only for a body, so the modes outlive the child
  int pidFd_ = -1;
  bool reaped_ = false;
  ExitStatus status_;
  termios initialModes_{};
};

}  // namespace horodial::pty
