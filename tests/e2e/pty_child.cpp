/*
 * Forks a command onto a new pseudo-terminal and keeps the master end, through which input, window
 * size and line settings go. The argument and environment lists are built before the fork, so
 * between fork and exec the child only resets its signals, changes directory and execs. A failure
 * there shows as a message on the terminal and exit code 127, not as an exception. The exit status
 * is collected once, by TryReap or KillAndReap; reaped_ then keeps later calls from using a pid
 * the kernel may have given to another process.
 */
#include "pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace horodial::e2e {

namespace {

// Limits each wait for room, not a whole Write: the time starts anew after every wait that let
// bytes through.
constexpr int kWriteTimeoutMs = 2000;

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// The child sees only what a plain UTF-8 terminal session needs; LINES and
// COLUMNS in particular must not override the terminal's own size. The
// sanitizers' settings pass through so the instrumented build behaves alike.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env{"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                               "PATH=/usr/bin:/bin"};
  for (const char* name : {"HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The pointers lead into the strings' own buffers, so the vector must stay alive and unchanged
// while they are in use. The closing null ends the list for execve.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child between fork and exec: async-signal-safe calls only. Signal
// dispositions and the mask are inherited through exec, so the program
// starts from the defaults whatever the test runner set.
[[noreturn]] void ExecChild(char* const* argv, char* const* envp, const char* directory) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGWINCH, SIGCHLD}) {
    signal(sig, SIG_DFL);
  }
  // execve returns only on failure, so the lines below run when it or chdir has failed.
  if (directory[0] == '\0' || chdir(directory) == 0) execve(argv[0], argv, envp);
  constexpr char kMessage[] = "pty_child: chdir or exec failed\n";
  [[maybe_unused]] auto ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  // Not exit, which would run the test runner's exit handlers and flush its buffered output from
  // this copy too.
  _exit(127);
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  // A kernel without the call gives -1 here, the same as the other branch.
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Exit code 3 gives code 3 and signal 0; death by SIGTERM leaves code at -1 and gives signal 15.
ExitStatus Decode(int raw) {
  ExitStatus status;
  status.raw = raw;
  status.exited = WIFEXITED(raw);
  if (status.exited) status.code = WEXITSTATUS(raw);
  status.signalled = WIFSIGNALED(raw);
  if (status.signalled) status.signal = WTERMSIG(raw);
  return status;
}

winsize Size(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  return size;
}

}  // namespace

PtyChild::PtyChild(const std::vector<std::string>& command, int rows, int cols,
                   const std::string& directory, const std::vector<std::string>& extraEnvironment) {
  if (command.empty()) throw std::runtime_error("PtyChild: empty command");
  std::vector<std::string> args = command;
  std::vector<std::string> env = ChildEnvironment(extraEnvironment);
  const std::vector<char*> argv = Pointers(args);
  const std::vector<char*> envp = Pointers(env);
  winsize size = Size(rows, cols);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw SystemError("forkpty");
  if (pid_ == 0) ExecChild(argv.data(), envp.data(), directory.c_str());
  // Lets Write see a full input buffer as EAGAIN instead of hanging in write(2).
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Keeps the master out of programs started later, where a copy would hold the terminal open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  pidFd_ = OpenPidFd(pid_);
}

PtyChild::~PtyChild() {
  KillAndReap();
  if (pidFd_ >= 0) close(pidFd_);
  if (master_ >= 0) close(master_);
}

void PtyChild::KillAndReap() {
  if (reaped_ || pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int raw = 0;
  // SIGKILL cannot be caught, so the wait comes to an end; a signal to the test runner only
  // restarts it.
  while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  status_ = Decode(raw);
}

bool PtyChild::TryReap() {
  if (reaped_) return true;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
  reaped_ = true;
  status_ = Decode(raw);
  return true;
}

void PtyChild::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) throw SystemError("write to pty");
    pollfd out{master_, POLLOUT, 0};
    if (poll(&out, 1, kWriteTimeoutMs) <= 0) throw std::runtime_error("pty input stays full");
  }
}

void PtyChild::SetSize(int rows, int cols) {
  const winsize size = Size(rows, cols);
  if (ioctl(master_, TIOCSWINSZ, &size) < 0) throw SystemError("TIOCSWINSZ");
}

void PtyChild::SetOutputFlowControl(bool on) {
  termios modes{};
  if (tcgetattr(master_, &modes) != 0) throw SystemError("tcgetattr");
  // tcsetattr sets all the modes at once, so the others go back as they were read.
  modes.c_iflag = on ? (modes.c_iflag | IXON) : (modes.c_iflag & ~tcflag_t{IXON});
  if (tcsetattr(master_, TCSANOW, &modes) != 0) throw SystemError("tcsetattr");
}

void PtyChild::Signal(int signalNumber) {
  if (!reaped_) kill(pid_, signalNumber);
}

}  // namespace horodial::e2e
