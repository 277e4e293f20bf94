#pragma once
// Waiting in a world that runs faster than real time: each delay of the
// world is cut by its speed for the real waiter, and the world's time is
// moved on by the wait, to its deadline when it lasted that long. Keys and
// signals still wake the wait at once.

#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/sim/fast_time.h"

namespace horodial::sim {

class FastWaiter final : public Waiter {
 public:
  // `line` is the simulated line, whose arrivals are the world's; the real
  // time waited is read off `realTime`.
  FastWaiter(Waiter& real, const TimeSource& realTime, SerialPort& line, FastTime& world)
      : real_(real), realTime_(realTime), line_(line), world_(world) {}
  void Wait(Delay maxDelay, WakeOn wakeOn) override;
  void Sleep(Delay delay) override;

  // The real time a delay of the world takes at the speed, rounded up.
  static Delay RealDelay(Delay worldDelay, int speed);

 private:
  // Runs the real wait for the world's delay, then moves the world on.
  template <typename RealWait>
  void Paced(Delay worldDelay, RealWait wait);

  Waiter& real_;
  const TimeSource& realTime_;
  SerialPort& line_;
  FastTime& world_;
};

}  // namespace horodial::sim
