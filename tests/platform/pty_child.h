#pragma once
// Runs a piece of test code in a child process whose standard input and
// output are a new pseudo-terminal, so the real terminal backend can be
// driven from the terminal's side: type bytes, read what it wrote, resize
// it, signal it.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace horodial::posix::testing {

using Millis = std::chrono::milliseconds;

// How the child tells the test what happened, one line at a time.
class Reporter {
 public:
  explicit Reporter(int fd) : fd_(fd) {}
  void Line(const std::string& text) const;

 private:
  int fd_;
};

struct ChildOptions {
  int columns = 80;
  int rows = 25;
  std::string term = "xterm-256color";
};

class PtyChild {
 public:
  // The body runs in the child; an EndRequested it throws is reported as
  // "end <signal>" and ends the child with 128 + signal, anything else as
  // "error <what>" with status 1. Returning ends it with status 0.
  PtyChild(ChildOptions options, std::function<void(const Reporter&)> body);
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  void Type(std::string_view bytes) const;
  void Resize(int columns, int rows) const;
  void Signal(int signalNumber) const;

  // The next line the child reported, or nothing within the time.
  std::optional<std::string> NextReport(Millis timeout = Millis(5000));
  // What the child wrote to the terminal since the last call, once it has
  // written nothing more for the quiet time.
  std::string TakeOutput(Millis quiet = Millis(150));
  // Waits until the child has written this, up to the time-out.
  bool WaitForOutput(std::string_view text, Millis timeout = Millis(3000));
  // The exit status, or 128 + signal if it was killed.
  int WaitForExit();
  // The terminal's modes now, and as they were before the child started.
  termios Modes() const;
  const termios& InitialModes() const { return initialModes_; }

 private:
  void ReadTerminal();

  int master_ = -1;
  int slave_ = -1;  // kept open so the modes outlive the child
  int reports_ = -1;
  int stopReader_[2] = {-1, -1};
  pid_t pid_ = -1;
  termios initialModes_{};
  std::string reportBuffer_;
  std::mutex mutex_;
  std::condition_variable written_;
  std::string output_;
  std::string seen_;  // everything, for WaitForOutput
  std::chrono::steady_clock::time_point lastWrite_;
  std::thread reader_;
};

}  // namespace horodial::posix::testing
