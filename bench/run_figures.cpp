/*
 * Reads a process's counters at the two ends of a window and prints the differences. The
 * constructor keeps the starting values, Close subtracts them from fresh ones, and Report turns
 * the totals into rates. Close also stops the system call count, so a window covers one stretch.
 */
#include "run_figures.h"

#include <cstdio>

namespace horodial::bench {

Window::Window(e2e::PtyScreen& pty)
    : pty_(pty), syscalls_(pty.Pid()), start_(Clock::now()), bytes_(pty.BytesRead()) {
  before_ = ReadProcessFigures(pty.Pid()).value_or(ProcessFigures{});
}

Figures Window::Close(std::size_t chars) {
  // If the process has gone and cannot be read, the starting figures stand in, so CPU time,
  // wakeups and preemptions come out as 0, not negative.
  const ProcessFigures after = ReadProcessFigures(pty_.Pid()).value_or(before_);
  Figures figures;
  figures.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  figures.cpuMillis = after.cpuMillis - before_.cpuMillis;
  figures.wakeups = after.wakeups - before_.wakeups;
  figures.preempted = after.preempted - before_.preempted;
  figures.bytes = pty_.BytesRead() - bytes_;
  figures.syscalls = syscalls_.Stop();
  figures.chars = chars;
  return figures;
}

void Report(const char* what, const Figures& f) {
  const bool perChar = f.chars > 0;
  std::printf("%s: %.1f s\n", what, f.seconds);
  // 500 ms of CPU over 20 s is 500 / 20 / 10 = 2.5% of a core.
  std::printf("  CPU: %.1f ms, %.2f%% of one core\n", f.cpuMillis, f.CpuPercent());
  std::printf("  wakeups: %lld, %.1f a second", f.wakeups, f.WakeupsPerSecond());
  if (perChar) std::printf(", %.2f per received character", f.PerChar(f.wakeups));
  std::printf(" (and %lld times put off the CPU)", f.preempted);
  std::printf("\n  bytes to the terminal: %zu", f.bytes);
  if (perChar) {
    std::printf(", %.2f per received character (%zu received)", f.PerChar(f.bytes), f.chars);
  }
  std::printf("\n  system calls: ");
  if (!f.syscalls) {
    std::printf("not counted (perf unavailable)\n");
  } else if (perChar) {
    std::printf("%lld, %.2f per received character\n", *f.syscalls, f.PerChar(*f.syscalls));
  } else {
    std::printf("%lld, %.1f a second\n", *f.syscalls, *f.syscalls / f.seconds);
  }
}

}  // namespace horodial::bench
