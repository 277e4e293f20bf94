/*
 * Forks a child onto the slave side of a new pseudo-terminal and runs a callback there, while the
 * test keeps the master side. Two channels lead back: terminal output, which a reader thread
 * collects into buffers guarded by mutex_, and report lines on a separate pipe, which NextReport
 * reads on the caller's thread. The constructor opens every descriptor before the fork and starts
 * the thread after it; the destructor stops that thread before closing what it polls.
 */
#include "pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "platform/platform.h"

namespace horodial::posix::testing {

namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + " failed");
}

void SetSize(int fd, int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(fd, TIOCSWINSZ, &size);
}

[[noreturn]] void RunChild(const std::string& slaveName, const ChildOptions& options, int reportFd,
                           const std::function<void(const Reporter&)>& body) {
  // A new session has no controlling terminal, so the open below, made without O_NOCTTY, can give
  // it this one.
  setsid();
  const int slave = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
  if (slave < 0) _exit(90);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  if (slave > STDOUT_FILENO) close(slave);
  setenv("TERM", options.term.c_str(), 1);
  const Reporter reporter(reportFd);
  try {
    body(reporter);
  } catch (const EndRequested& end) {
    reporter.Line("end " + std::to_string(end.signalNumber));
    // _exit skips the exit handlers and static destructors that the fork copied from the test
    // process. Signal 15 reports "end 15" and gives status 143.
    _exit(128 + end.signalNumber);
  } catch (const std::exception& error) {
    reporter.Line(std::string("error ") + error.what());
    _exit(1);
  }
  _exit(0);
}

}  // namespace

void Reporter::Line(const std::string& text) const {
  const std::string line = text + "\n";
  (void)!write(fd_, line.data(), line.size());
}

PtyChild::PtyChild(ChildOptions options, std::function<void(const Reporter&)> body) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  Check(master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0, "posix_openpt");
  const std::string slaveName = ptsname(master_);
  SetSize(master_, options.columns, options.rows);
  // O_NOCTTY keeps this terminal from becoming the test process's own controlling terminal.
  slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  int reportPipe[2];
  Check(slave_ >= 0 && pipe2(reportPipe, O_CLOEXEC) == 0 && pipe2(stopReader_, O_CLOEXEC) == 0,
        "pipe");
  tcgetattr(slave_, &initialModes_);
  pid_ = fork();
  Check(pid_ >= 0, "fork");
  if (pid_ == 0) {
    for (int fd : {reportPipe[0], master_, slave_, stopReader_[0], stopReader_[1]}) close(fd);
    RunChild(slaveName, options, reportPipe[1], body);
  }
  // With the parent's copy of the write end closed, the pipe reaches end of file once the child is
  // gone, and NextReport returns nothing instead of waiting out its time.
  close(reportPipe[1]);
  reports_ = reportPipe[0];
  lastWrite_ = std::chrono::steady_clock::now();
  reader_ = std::thread([this] { ReadTerminal(); });
}

PtyChild::~PtyChild() {
  // WaitForExit sets pid_ to -1, so a child already reaped is not killed or waited for again.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  (void)!write(stopReader_[1], "x", 1);
  reader_.join();
  for (int fd : {master_, slave_, reports_, stopReader_[0], stopReader_[1]}) close(fd);
}

void PtyChild::ReadTerminal() {
  pollfd fds[2] = {{master_, POLLIN, 0}, {stopReader_[0], POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) continue;
    // The lock is taken after the blocking read, so a silent child never keeps the test's calls
    // from the buffers.
    std::lock_guard lock(mutex_);
    output_.append(buffer, static_cast<std::size_t>(got));
    seen_.append(buffer, static_cast<std::size_t>(got));
    lastWrite_ = std::chrono::steady_clock::now();
    written_.notify_all();
  }
}

void PtyChild::Type(std::string_view bytes) const {
  (void)!write(master_, bytes.data(), bytes.size());
}

void PtyChild::Resize(int columns, int rows) const {
  SetSize(master_, columns, rows);
  kill(pid_, SIGWINCH);
}

void PtyChild::Signal(int signalNumber) const { kill(pid_, signalNumber); }

std::optional<std::string> PtyChild::NextReport(Millis timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const std::size_t end = reportBuffer_.find('\n'); end != std::string::npos) {
      std::string line = reportBuffer_.substr(0, end);
      reportBuffer_.erase(0, end + 1);
      return line;
    }
    // The deadline is fixed at the call, so a report arriving in pieces does not extend the time.
    // An unfinished line stays in reportBuffer_ for the next call.
    const auto left =
        std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
    pollfd fd{reports_, POLLIN, 0};
    if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char buffer[256];
    const ssize_t got = read(reports_, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    reportBuffer_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string PtyChild::TakeOutput(Millis quiet) {
  // Bytes the child wrote just now may not have reached the reader yet, so
  // the quiet time counts from the call too.
  const auto called = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  const auto quietFrom = [&] { return std::max(lastWrite_, called) + quiet; };
  // Each wait uses the end time known when it starts, and the loop takes a new one if output came
  // meanwhile. With 150 ms of quiet, output 100 ms after the call moves the end from 150 to 250
  // ms.
  while (!written_.wait_until(lock, quietFrom(),
                              [&] { return std::chrono::steady_clock::now() >= quietFrom(); })) {
  }
  std::string taken = std::move(output_);
  output_.clear();
  return taken;
}

bool PtyChild::WaitForOutput(std::string_view text, Millis timeout) {
  std::unique_lock lock(mutex_);
  // TakeOutput does not empty seen_, so text already taken still matches, and text written before
  // the call succeeds at once.
  return written_.wait_for(lock, timeout, [&] { return seen_.find(text) != std::string::npos; });
}

int PtyChild::WaitForExit() {
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

termios PtyChild::Modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

}  // namespace horodial::posix::testing
