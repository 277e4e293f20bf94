#pragma once
// What a process in a pseudo-terminal costs over a window of time: CPU,
// wakeups, the bytes it wrote to its terminal and its system calls.

#include <chrono>
#include <cstddef>
#include <optional>

#include "process_figures.h"
#include "pty_screen.h"

namespace horodial::bench {

struct Figures {
  double seconds = 0;
  double cpuMillis = 0;
  long long wakeups = 0;
  long long preempted = 0;
  std::size_t bytes = 0;
  std::optional<long long> syscalls;
  std::size_t chars = 0;  // received over the line meanwhile; 0 where none

  double CpuPercent() const { return cpuMillis / seconds / 10.0; }
  double WakeupsPerSecond() const { return static_cast<double>(wakeups) / seconds; }
  double PerChar(double count) const { return count / static_cast<double>(chars); }
};

// Opened on a running process; Close gives the figures since.
class Window {
 public:
  explicit Window(e2e::PtyScreen& pty);
  Figures Close(std::size_t chars = 0);

 private:
  using Clock = std::chrono::steady_clock;
  e2e::PtyScreen& pty_;
  SyscallCount syscalls_;
  Clock::time_point start_;
  std::size_t bytes_;
  ProcessFigures before_;
};

// The figures under a heading, per received character where there were
// some.
void Report(const char* what, const Figures& figures);

}  // namespace horodial::bench
