#pragma once
// Waiting in virtual time: a wait jumps straight to the next thing that can
// happen (a scheduled key or the wait's own deadline).

#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/sim/scripted_keyboard.h"
#include "platform/sim/virtual_time.h"

namespace horodial::sim {

// Told of every wait before time moves; may pause the program (a test
// looking at the screen) or stop it by throwing.
class WaitObserver {
 public:
  virtual ~WaitObserver() = default;
  // idle: nothing can ever happen without outside help (no deadline, no key).
  virtual void OnWait(bool idle) = 0;
};

// Thrown when a simulated run is stopped from outside.
struct SimulationStopped {};

class VirtualWaiter final : public Waiter {
 public:
  // The serial line is the one the program holds (a test may swap what is
  // behind it).
  VirtualWaiter(VirtualTime& time, const ScriptedKeyboard& keyboard, SerialPort& serial)
      : time_(time), keyboard_(keyboard), serial_(serial) {}
  void SetObserver(WaitObserver* observer) { observer_ = observer; }
  void Wait(Delay maxDelay, WakeOn wakeOn) override;
  void Sleep(Delay delay) override;

 private:
  Delay NextEvent(Delay maxDelay, WakeOn wakeOn);

  VirtualTime& time_;
  const ScriptedKeyboard& keyboard_;
  SerialPort& serial_;
  WaitObserver* observer_ = nullptr;
};

}  // namespace horodial::sim
