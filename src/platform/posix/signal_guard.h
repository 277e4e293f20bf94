#pragma once
// Signals that end the program. Those whose default is to end the process
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, the
// real-time ones...) are noted and wake the waiter, which ends the run
// through the normal unwind (terminal restored, line hung up). A second
// such signal, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGSYS, SIGTRAP) or std::terminate restores the terminal, hangs up the
// serial line and removes the port's lock file at once, from
// async-signal-safe state, and ends the process.

#include <string>

#include "platform/platform.h"

namespace horodial::posix {

// For the terminal backend: curses may put handlers of its own on the
// ending signals a terminal restore is for (SIGHUP, SIGINT, SIGQUIT,
// SIGTERM) when it starts; this puts the live SignalGuard's back there.
// Does nothing when no SignalGuard is alive.
void KeepEndingHandlers();

// For the program's last steps once the guard is gone (the hang-up): every
// ending signal waits, blocked, until the process has ended, when a
// pending one is dropped. A second Ctrl-C cannot cut the hang-up short.
void HoldEndingSignals();

// Whether a write to a reader that has gone away ends the run, or only
// fails with EPIPE (a log reader going away must not end a call).
enum class BrokenPipe { kEnds, kIgnored };

class SignalGuard {
 public:
  explicit SignalGuard(BrokenPipe pipe = BrokenPipe::kEnds);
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
  // New bytes for the terminal set last, its saved termios kept.
  static void SetEmergencyRestoreBytes(const std::string& restoreBytes);
  static void ClearEmergencyRestore();
  // The lock file to remove in the same case (one at a time); cleared only
  // by the path that was set.
  static void SetEmergencyUnlink(const std::string& path);
  static void ClearEmergencyUnlink(const std::string& path);
  // The serial line to hang up in the same case (one at a time): DTR
  // dropped, or, on a line without DTR while a call is up, the escape
  // "+++" with a guard time of silence each side and then "ATH". Cleared
  // only by the descriptor that was set.
  static void SetEmergencyHangUp(int lineFd, bool hasDtr, Delay escapeGuard);
  static void SetEmergencyCallUp(bool up);
  static void ClearEmergencyHangUp(int lineFd);
};

}  // namespace horodial::posix
