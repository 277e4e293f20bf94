#pragma once
// Signals that end the program. SIGTERM, SIGHUP, SIGINT and SIGQUIT are
// noted and wake the waiter, which ends the run through the normal unwind
// (terminal restored, line hung up). A second such signal, a fatal signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or std::terminate restores
// the terminal at once from async-signal-safe state and ends the process.

#include <string>

#include "platform/platform.h"

namespace horodial::posix {

// For the terminal backend: curses may put handlers of its own on the
// ending signals when it starts; this puts the live SignalGuard's back.
// Does nothing when no SignalGuard is alive.
void KeepEndingHandlers();

class SignalGuard {
 public:
  SignalGuard();
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // The first ending signal received, or 0.
  int PendingSignal() const;
  // Throws EndRequested once an ending signal has arrived.
  void EndIfSignalled() const {
    if (const int signalNumber = PendingSignal(); signalNumber != 0)
      throw EndRequested{signalNumber};
  }
  // Readable when a signal has arrived; for poll(2).
  int WakeFd() const;

  // What to write to the terminal, and which termios to restore, if the
  // process must end from inside a signal handler. Copied into storage the
  // handler may read.
  static void SetEmergencyRestore(int terminalFd, const std::string& restoreBytes);
  static void ClearEmergencyRestore();
};

}  // namespace horodial::posix
