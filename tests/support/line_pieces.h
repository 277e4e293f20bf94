#pragma once
// The pieces of a run up to the serial line, with the error trap handling
// their failures: what a test of the line, the trap, a call or the
// terminal builds instead of a whole program. A call's or the terminal's
// test keeps that layer's state beside it and joins them with With().

#include "call/call_state.h"
#include "errors/error_trap.h"
#include "terminal/terminal_state.h"

namespace horodial::testing {

class LinePieces {
 public:
  explicit LinePieces(Platform& platform)
      : console(platform), handler_(TrapRun{console, settings, line, trap}) {
    console.failures = &handler_;
  }
  LinePieces(const LinePieces&) = delete;
  LinePieces& operator=(const LinePieces&) = delete;

  Console console;
  SettingsState settings;
  LineState line;
  TrapState trap;

  operator Console&() { return console; }
  operator SettingsRun() { return {console, settings}; }
  operator LineRun() { return {console, settings, line}; }
  operator TrapRun() { return {console, settings, line, trap}; }
  CallRun With(CallState& call) { return {console, settings, line, call}; }
  TerminalRun With(TerminalState& terminal) { return {console, settings, line, terminal}; }

 private:
  ErrorTrap handler_;
};

}  // namespace horodial::testing
