#pragma once
// Everything one run of the program owns: the state of each layer side by
// side. An operation below the app takes the part of it that it works with
// (a view of references, such as a CallRun); a test of a lower layer builds
// only those pieces, one of the app a fresh program on a simulated platform.

#include <string>

#include "call/call_state.h"
#include "errors/error_trap.h"
#include "settings/settings_record.h"
#include "terminal/terminal_state.h"

namespace horodial {

// Exit status of an unattended run that could not set the clock for want
// of privilege (1: ran, clock not set; 2: usage).
inline constexpr int kExitNoPrivilege = 4;
// Exit status of a run that ended with the modem's call perhaps still up:
// it answered neither the escape nor ATH of the hang-up.
inline constexpr int kExitLineMayBeUp = 5;
// Exit status of a run without a terminal that found no settings file.
inline constexpr int kExitNoSettings = 6;

// The menu's and the start-up's own state.
struct AppState {
  std::string menuKey;      // the main menu's key being acted on
  std::string commandTail;  // as given; start-up reads its letters
  ServiceNumbers serviceNumbers;
  // The modems and the service are the simulated world's (the credits say so).
  bool simulated = false;
};

struct Program {
  explicit Program(Platform& machine) : console(machine), trapHandler_(*this) {
    console.failures = &trapHandler_;
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Console console;
  SettingsState settings;
  LineState line;
  TrapState trap;
  CallState call;
  TerminalState terminal;
  AppState app;

  // The parts of the run that the layers below work with.
  operator Console&() { return console; }
  operator SettingsRun() { return {console, settings}; }
  operator LineRun() { return {console, settings, line}; }
  operator TrapRun() { return {console, settings, line, trap}; }
  operator CallRun() { return {console, settings, line, call}; }
  operator TerminalRun() { return {console, settings, line, terminal}; }

 private:
  ErrorTrap trapHandler_;
};

// The run's flags and counters as start-up and Esc leave them: attended,
// no redials, no call, no capture, no key.
inline void ClearRunFlags(Program& program) {
  program.console.mode = RunMode{};
  program.console.lastKey.clear();
  program.line.firstPass = kFalse;
  program.call.timeSetCall = kFalse;
  program.call.numberToDial.clear();
  program.terminal.captureOn = kFalse;
  program.terminal.captureLines = 0;
  program.app.menuKey.clear();
}

}  // namespace horodial
