#pragma once
// A pseudo-terminal pair for the serial port's tests: the slave is the
// device, the master plays the modem. With helpers to drive the port.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "platform/posix/termios_serial_port.h"

namespace horodial::posix::serial_test {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

inline constexpr SerialTimings kQuickTimings{200ms, 200ms, 50ms, 300ms, 300ms};
// A sysfs root with nothing in it: the tests never touch the real one.
inline constexpr const char* kNoSysfs = "/nonexistent/sys";

// A lock directory of this test process's own, removed when it ends: the
// tests never touch the real /run/lock.
const std::string& TestLockDir();

// The failure number a call raised, or 0 when it raised none.
FailureNumber FailureOf(const std::function<void()>& call);

Delay Since(SteadyClock::time_point start);

// True when the descriptor turns readable within the time.
bool Readable(int fd, Delay within);

// The master does not block. The slave starts with the modes another
// program might have left on a serial port.
class PtyPair {
 public:
  PtyPair();
  ~PtyPair() { CloseMaster(); }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool Ready() const { return master_ >= 0 && !device_.empty(); }
  const std::string& Device() const { return device_; }
  int Master() const { return master_; }
  void CloseMaster();

  // Writes what the master takes now; the number of bytes taken.
  std::size_t Offer(std::string_view bytes) const;
  // What the device wrote, up to count bytes, read until the time is up.
  std::string Take(std::size_t count, Delay within) const;
  // True when the master sees the device closed, within the time.
  bool DeviceClosed(Delay within) const;

 private:
  int master_ = -1;
  std::string device_;
};

// Sends the bytes from the modem's side in pieces the pseudo-terminal can
// hold, without reading any from the port; the number of characters
// waiting in the end.
std::size_t SendWhileUnread(const PtyPair& pty, TermiosSerialPort& port, std::string_view bytes,
                            Delay within = 2s);

// Waits, without reading, until count characters wait; the number waiting.
std::size_t WaitForChars(TermiosSerialPort& port, std::size_t count, Delay within = 2s);

std::string ReadAllWaiting(TermiosSerialPort& port);

}  // namespace horodial::posix::serial_test
