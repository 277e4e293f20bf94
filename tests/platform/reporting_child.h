#pragma once
// Runs a piece of test code in a child process whose standard input and
// output are a new pseudo-terminal, so the real terminal backend can be
// driven from the terminal's side: type bytes, read what it wrote, resize
// it, signal it, and hear from the child what it saw.

#include <termios.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "pty/pty_child.h"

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
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
};

class ReportingChild {
 public:
  // The body runs in the child; an EndRequested it throws is reported as
  // "end <signal>" and ends the child with 128 + signal, anything else as
  // "error <what>" with status 1. Returning ends it with status 0.
  ReportingChild(const ChildOptions& options, const std::function<void(const Reporter&)>& body);
  ~ReportingChild();
  ReportingChild(const ReportingChild&) = delete;
  ReportingChild& operator=(const ReportingChild&) = delete;

  void Type(std::string_view bytes) { child_->Write(bytes); }
  void Resize(int rows, int columns) { child_->SetSize(rows, columns); }
  void Signal(int signalNumber) { child_->Signal(signalNumber); }

  // The next line the child reported, or nothing within the time.
  std::optional<std::string> NextReport(Millis timeout = Millis(5000));
  // What the child wrote to the terminal since the last call, once it has
  // written nothing more for the quiet time.
  std::string TakeOutput(Millis quiet = Millis(150));
  // Waits until the child has written this, up to the time-out.
  bool WaitForOutput(std::string_view text, Millis timeout = Millis(3000));
  // The exit status, or 128 + signal if it was killed.
  int WaitForExit() { return pty::ShellStatus(child_->Wait()); }
  // The terminal's modes now, and as they were before the child started.
  termios Modes() const { return child_->Modes(); }
  const termios& InitialModes() const { return child_->InitialModes(); }

 private:
  void ReadTerminal();

  int reports_ = -1;
  int stopReader_[2] = {-1, -1};
  std::optional<pty::PtyChild> child_;
  std::string reportBuffer_;
  std::mutex mutex_;
  std::condition_variable written_;
  std::string output_;
  std::string seen_;  // everything, for WaitForOutput
  std::chrono::steady_clock::time_point lastWrite_;
  std::thread reader_;
};

}  // namespace horodial::posix::testing
