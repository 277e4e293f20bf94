#pragma once
// Real waiting: poll(2) on the terminal and the signal wake-up descriptor
// with the wait's time-out.

#include "platform/platform.h"
#include "platform/posix/curses_terminal.h"
#include "platform/posix/signal_guard.h"
#include "platform/serial_port.h"

namespace horodial::posix {

class PollWaiter final : public Waiter {
 public:
  PollWaiter(CursesTerminal& terminal, const SignalGuard& signals, SerialPort& line)
      : terminal_(terminal), signals_(signals), line_(line) {}
  // Throws EndRequested once an ending signal has arrived. Wakes, too,
  // when the repaint after a resize is due, and makes it.
  void Wait(Delay maxDelay, WakeOn wakeOn) override;
  // Sleeps the whole delay: keys typed meanwhile are read and kept for
  // later, but Ctrl-C and ending signals end it at once, and a resize is
  // repainted once it has settled.
  void Sleep(Delay delay) override;

 private:
  CursesTerminal& terminal_;
  const SignalGuard& signals_;
  SerialPort& line_;
};

}  // namespace horodial::posix
