/*
 * Runs a test callback in a child started through pty::PtyChild, which supplies the terminal and
 * the process, and adds a report pipe and a recording of the terminal output. The callback's
 * outcome travels twice, as a report line and as an exit status. A reader thread fills the output
 * buffers under mutex_ and wakes the waiting calls, while reports are read directly by the caller.
 * The thread polls the child's master descriptor, so it starts after child_ exists and is joined
 * before child_ is destroyed.
 */
#include "reporting_child.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <stdexcept>

#include "platform/platform.h"

namespace horodial::posix::testing {

namespace {

// The body's outcome as the child's exit status, reported first.
int RunBody(const ChildOptions& options, int reportFd,
            const std::function<void(const Reporter&)>& body) {
  setenv("TERM", options.term.c_str(), 1);
  const Reporter reporter(reportFd);
  try {
    body(reporter);
  } catch (const EndRequested& end) {
    reporter.Line("end " + std::to_string(end.signalNumber));
    // Returned instead of exiting here, so the status passes through the callback given to child_.
    // Signal 2 gives 130.
    return 128 + end.signalNumber;
  } catch (const std::exception& error) {
    reporter.Line(std::string("error ") + error.what());
    return 1;
  }
  return 0;
}

}  // namespace

void Reporter::Line(const std::string& text) const {
  const std::string line = text + "\n";
  (void)!write(fd_, line.data(), line.size());
}

ReportingChild::ReportingChild(const ChildOptions& options,
                               const std::function<void(const Reporter&)>& body) {
  int reportPipe[2];
  // Both pipes must exist before the child starts, since it inherits the report pipe's write end.
  if (pipe2(reportPipe, O_CLOEXEC) != 0 || pipe2(stopReader_, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pty::PtyOptions ptyOptions;
  ptyOptions.rows = options.rows;
  ptyOptions.columns = options.columns;
  child_.emplace(
      [&] {
        // These are the child's inherited copies; the parent goes on using its own.
        for (int fd : {reportPipe[0], stopReader_[0], stopReader_[1]}) close(fd);
        return RunBody(options, reportPipe[1], body);
      },
      ptyOptions);
  close(reportPipe[1]);
  reports_ = reportPipe[0];
  lastWrite_ = std::chrono::steady_clock::now();
  reader_ = std::thread([this] { ReadTerminal(); });
}

ReportingChild::~ReportingChild() {
  (void)!write(stopReader_[1], "x", 1);
  reader_.join();
  child_.reset();  // kills and reaps the child
  for (int fd : {reports_, stopReader_[0], stopReader_[1]}) close(fd);
}

void ReportingChild::ReadTerminal() {
  pollfd fds[2] = {{child_->MasterFd(), POLLIN, 0}, {stopReader_[0], POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    // Checked before the terminal, so a stop request wins even when output is still waiting to be
    // read.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    char buffer[4096];
    const ssize_t got = read(fds[0].fd, buffer, sizeof buffer);
    if (got <= 0) continue;
    std::lock_guard lock(mutex_);
    output_.append(buffer, static_cast<std::size_t>(got));
    seen_.append(buffer, static_cast<std::size_t>(got));
    lastWrite_ = std::chrono::steady_clock::now();
    written_.notify_all();
  }
}

std::optional<std::string> ReportingChild::NextReport(Millis timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // One read can bring several lines, so a buffered line is handed out before the pipe is polled
    // again.
    if (const std::size_t end = reportBuffer_.find('\n'); end != std::string::npos) {
      std::string line = reportBuffer_.substr(0, end);
      reportBuffer_.erase(0, end + 1);
      return line;
    }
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

std::string ReportingChild::TakeOutput(Millis quiet) {
  // Bytes the child wrote just now may not have reached the reader yet, so
  // the quiet time counts from the call too.
  const auto called = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  const auto quietFrom = [&] { return std::max(lastWrite_, called) + quiet; };
  // Output during the wait moves lastWrite_, and the next pass waits for the later time. A child
  // that never pauses for the quiet time keeps this call waiting.
  while (!written_.wait_until(lock, quietFrom(),
                              [&] { return std::chrono::steady_clock::now() >= quietFrom(); })) {
  }
  std::string taken = std::move(output_);
  // A moved-from string has unspecified contents, so it is emptied explicitly before the reader
  // appends again.
  output_.clear();
  return taken;
}

bool ReportingChild::WaitForOutput(std::string_view text, Millis timeout) {
  // The wait releases the lock while it sleeps, which lets the reader add the text being waited
  // for.
  std::unique_lock lock(mutex_);
  return written_.wait_for(lock, timeout, [&] { return seen_.find(text) != std::string::npos; });
}

}  // namespace horodial::posix::testing
