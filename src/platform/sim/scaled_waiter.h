#pragma once
// Waiting for a world that runs faster than real time: the program's
// delays are the world's, so each is cut by the world's speed before the
// real waiter sleeps. Keys and signals still wake it at once.

#include "platform/platform.h"
#include "platform/serial_port.h"

namespace horodial::sim {

class ScaledWaiter final : public Waiter {
 public:
  // `line` is the simulated line, whose arrivals are in the world's time.
  ScaledWaiter(Waiter& real, SerialPort& line, int speed)
      : real_(real), line_(line), speed_(speed) {}
  void Wait(Delay maxDelay, WakeOn wakeOn) override;
  void Sleep(Delay delay) override;

  // The real time a delay of the world takes, rounded up so that a wait
  // never ends before the world has reached its deadline.
  static Delay RealDelay(Delay worldDelay, int speed);

 private:
  Waiter& real_;
  SerialPort& line_;
  int speed_;
};

}  // namespace horodial::sim
