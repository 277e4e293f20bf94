#pragma once
// A scripted Hayes modem with the time line behind it, on the master side of
// a pseudo-terminal pair whose slave the program opens as its serial port.
// A thread of its own runs it on the host's real time, at the pace of a
// 1200 bit/s line in both directions: it takes one character from the
// computer every kCharTime at the most and sends one every kCharTime.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hayes_script.h"
#include "paced_output.h"
#include "pty_pair.h"

namespace horodial::pty_peer {

// What the modem has seen and done so far.
struct ModemLog {
  ModemMode mode = ModemMode::kCommand;
  int connections = 0;
  std::string received;  // from the computer, 7-bit
  std::vector<MarkRecord> marks;
};

class ScriptedModem {
 public:
  explicit ScriptedModem(ScriptOptions options = {});
  ~ScriptedModem();
  ScriptedModem(const ScriptedModem&) = delete;
  ScriptedModem& operator=(const ScriptedModem&) = delete;

  const std::string& SlavePath() const { return pair_.SlavePath(); }
  ModemLog Log() const;
  // Sleeps until the log satisfies the condition or the time is up.
  bool WaitFor(const std::function<bool(const ModemLog&)>& condition, Nanos timeout) const;

 private:
  void Run();
  std::optional<WallTime> NextWakeAt() const;
  void WriteDue(WallTime now);
  void ReadOne();
  ModemLog LogLocked() const;

  PtyPair pair_;
  int stopFd_ = -1;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  PacedOutput output_;
  HayesScript script_;
  std::string received_;
  WallTime receiveFrom_{};      // the earliest time the next character may be taken
  bool outputBlocked_ = false;  // the slave's input is full
  std::thread thread_;
};

}  // namespace horodial::pty_peer
