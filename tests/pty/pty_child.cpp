/*
 * Starts a child on the slave side of a new pseudo-terminal and drives it from the master side.
 * Both constructors go through Fork, which returns in two processes: the command constructor then
 * calls execve in the child, while the body constructor runs the callable there and exits with its
 * result. In the parent, reaped_ is the shared state: TryReap and Wait set it when they store the
 * status, and Signal and the destructor check it before they use the pid.
 */
#include "pty/pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace horodial::pty {

namespace {

constexpr int kWriteTimeoutMs = 2000;

std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// An entry without '=' is its own name, because find then gives npos and substr keeps the whole
// string.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Adds the entries to the environment, each in place of one of its name.
void Merge(std::vector<std::string>& env, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    bool replaced = false;
    for (std::string& present : env) {
      // An entry with the same name is overwritten where it stands: "TERM=dumb" takes the place of
      // "TERM=xterm-256color", while a new name is appended.
      if (NameOf(present) == NameOf(entry)) {
        present = entry;
        replaced = true;
      }
    }
    if (!replaced) env.push_back(entry);
  }
}

// A command sees only what a plain UTF-8 terminal session needs; LINES and
// COLUMNS in particular must not override the terminal's own size. The
// sanitizers' settings pass through so the instrumented build behaves alike.
std::vector<std::string> CommandEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env{"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                               "PATH=/usr/bin:/bin"};
  // Only variables that are set in the test's environment pass through; an unset one is left out,
  // not passed as empty.
  for (const char* name : {"HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  Merge(env, extra);
  return env;
}

// The pointers borrow the strings' buffers, so the vector must stay alive and unchanged until
// execve; the closing null is how execve finds the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Signal dispositions and the mask are inherited through fork and exec, so
// the child starts from the defaults whatever the test runner set.
void DefaultSignals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Exec resets caught signals but keeps ignored ones ignored, and a body child never calls exec
  // at all.
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGWINCH, SIGCHLD}) {
    signal(sig, SIG_DFL);
  }
}

[[noreturn]] void Fail(const char* message) {
  // Plain write and _exit are async-signal-safe; exit would also run the handlers and flush the
  // stdio buffers copied from the test.
  [[maybe_unused]] auto ignored = write(STDERR_FILENO, message, std::strlen(message));
  _exit(127);
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// code stays -1 unless the child exited and signal stays 0 unless a signal ended it, so a caller
// can tell the two ends apart.
ExitStatus Decode(int raw) {
  ExitStatus status;
  status.raw = raw;
  status.exited = WIFEXITED(raw);
  if (status.exited) status.code = WEXITSTATUS(raw);
  status.signalled = WIFSIGNALED(raw);
  if (status.signalled) status.signal = WTERMSIG(raw);
  return status;
}

winsize Size(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  return size;
}

}  // namespace

// A child ended by SIGKILL (9) gives 137; one that called exit(3) gives 3.
int ShellStatus(const ExitStatus& status) {
  return status.signalled ? 128 + status.signal : status.code;
}

bool PtyChild::Fork(const PtyOptions& options, bool errorToTerminal) {
  winsize size = Size(options.rows, options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw SystemError("openpty");
  // Close-on-exec keeps the pair's own descriptors out of an executed command, which holds the
  // terminal through the dup2 copies.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Read before the fork, so nothing the child does to the terminal can show in the initial modes.
  tcgetattr(slave_, &initialModes_);
  pid_ = fork();
  if (pid_ < 0) throw SystemError("fork");
  if (pid_ == 0) {
    // The new session's controlling terminal is the slave.
    close(master_);
    // TIOCSCTTY works only for a session leader without a controlling terminal, so setsid has to
    // come first.
    setsid();
    if (ioctl(slave_, TIOCSCTTY, 0) != 0) Fail("pty_child: no controlling terminal\n");
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    if (errorToTerminal) dup2(slave_, STDERR_FILENO);
    // A slave numbered 0 to 2 is itself a standard stream and must stay open.
    if (slave_ > STDERR_FILENO) close(slave_);
    DefaultSignals();
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
      Fail("pty_child: chdir failed\n");
    }
    return true;
  }
  // Non-blocking mode lets Write see EAGAIN on a full buffer and wait with a time limit instead of
  // hanging.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  pidFd_ = OpenPidFd(pid_);
  return false;
}

PtyChild::PtyChild(const std::vector<std::string>& command, const PtyOptions& options) {
  if (command.empty()) throw std::runtime_error("PtyChild: empty command");
  // Arguments, environment and pointer arrays are all built before the fork, since allocating
  // memory in the child is not async-signal-safe.
  std::vector<std::string> args = command;
  std::vector<std::string> env = CommandEnvironment(options.environment);
  const std::vector<char*> argv = Pointers(args);
  const std::vector<char*> envp = Pointers(env);
  if (Fork(options, true)) {
    // Between fork and exec: async-signal-safe calls only.
    execve(argv[0], argv.data(), envp.data());
    Fail("pty_child: exec failed\n");
  }
  // Without the test's copy the master reads end-of-file once the child
  // and what it started have closed the terminal.
  close(slave_);
  // The destructor skips negative descriptors, so this prevents a second close of a number that
  // may by then belong to another file.
  slave_ = -1;
}

PtyChild::PtyChild(const Body& body, const PtyOptions& options) {
  if (Fork(options, false)) {
    for (const std::string& entry : options.environment) {
      // Runs after the fork, so the test's own environment is untouched. The split is at the first
      // '=': "A=b=c" sets A to "b=c".
      setenv(NameOf(entry).c_str(), entry.substr(entry.find('=') + 1).c_str(), 1);
    }
    // _exit flushes no stdio buffers, so a body that uses stdio has to flush its own output.
    _exit(body());
  }
}

PtyChild::~PtyChild() {
  KillAndReap();
  for (int fd : {pidFd_, master_, slave_}) {
    if (fd >= 0) close(fd);
  }
}

void PtyChild::KillAndReap() {
  // The pid check matters because kill with -1 would signal every process the test may signal.
  if (reaped_ || pid_ <= 0) return;
  kill(pid_, SIGKILL);
  Wait();
}

bool PtyChild::TryReap() {
  if (reaped_) return true;
  int raw = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs; only its own pid means that a
  // status was collected.
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
  reaped_ = true;
  status_ = Decode(raw);
  return true;
}

const ExitStatus& PtyChild::Wait() {
  if (reaped_) return status_;
  int raw = 0;
  // A signal handled by the test can interrupt the wait, which is then simply resumed.
  while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  status_ = Decode(raw);
  return status_;
}

void PtyChild::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      // The terminal may take only part of the bytes; the rest stays in the view for the next
      // round.
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) throw SystemError("write to pty");
    pollfd out{master_, POLLOUT, 0};
    // The limit applies to each wait, not to the whole call, so a long write may take longer as
    // long as the child keeps reading.
    if (poll(&out, 1, kWriteTimeoutMs) <= 0) throw std::runtime_error("pty input stays full");
  }
}

void PtyChild::SetSize(int rows, int columns) {
  const winsize size = Size(rows, columns);
  if (ioctl(master_, TIOCSWINSZ, &size) < 0) throw SystemError("TIOCSWINSZ");
}

void PtyChild::SetOutputFlowControl(bool on) {
  termios modes{};
  if (tcgetattr(master_, &modes) != 0) throw SystemError("tcgetattr");
  // Only IXON changes; the other flags are written back as they were just read.
  modes.c_iflag = on ? (modes.c_iflag | IXON) : (modes.c_iflag & ~tcflag_t{IXON});
  if (tcsetattr(master_, TCSANOW, &modes) != 0) throw SystemError("tcsetattr");
}

void PtyChild::Signal(int signalNumber) {
  // Once the child is reaped the kernel may give its pid to another process.
  if (!reaped_) kill(pid_, signalNumber);
}

termios PtyChild::Modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

}  // namespace horodial::pty
