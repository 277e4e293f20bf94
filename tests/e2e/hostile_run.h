#pragma once
// The program started without a terminal the way careless parents start
// children: standard input and output closed, on /dev/full, or on a pipe
// whose reader has gone. Standard error is read back.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "pty_screen.h"

namespace horodial::e2e {

enum class Stream { kClosed, kDevNull, kDevFull, kReaderGone };

class HostileRun {
 public:
  HostileRun(const std::vector<std::string>& command, const std::string& directory, Stream in,
             Stream out);
  ~HostileRun();
  HostileRun(const HostileRun&) = delete;
  HostileRun& operator=(const HostileRun&) = delete;

  pid_t Pid() const { return pid_; }
  // User and system CPU time the child has used so far, from /proc.
  Millis CpuTime() const;
  // Reads standard error until the child ends; its status as a shell gives
  // it (128 + N for signal N), or nothing at the deadline.
  std::optional<int> Wait(Millis deadline);
  const std::string& Err() const { return err_; }

 private:
  pid_t pid_ = -1;
  int errFd_ = -1;
  bool reaped_ = false;
  std::string err_;
};

}  // namespace horodial::e2e
