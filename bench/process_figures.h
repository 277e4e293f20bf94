#pragma once
// What a running process has cost so far, read from /proc and, for its
// system calls, from perf: CPU time of all its threads, the times its
// threads went to sleep (each sleep ends in a wakeup) or were put off the
// CPU, and the system calls made
// while a counting window was open.

#include <sys/types.h>

#include <optional>
#include <string>

namespace horodial::bench {

struct ProcessFigures {
  double cpuMillis = 0;     // all threads, from the scheduler's nanoseconds
  long long wakeups = 0;    // voluntary switches: a thread slept and was woken
  long long preempted = 0;  // involuntary switches
};

// Nullopt once the process has gone.
std::optional<ProcessFigures> ReadProcessFigures(pid_t pid);

// Counts the system calls of every thread of the process for as long as
// it is open (perf, tracepoint raw_syscalls:sys_enter).
class SyscallCount {
 public:
  explicit SyscallCount(pid_t pid);
  ~SyscallCount();
  SyscallCount(const SyscallCount&) = delete;
  SyscallCount& operator=(const SyscallCount&) = delete;
  // The count; nullopt where perf could not count.
  std::optional<long long> Stop();

 private:
  pid_t perf_ = -1;
  std::string output_;
};

}  // namespace horodial::bench
