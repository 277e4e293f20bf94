#pragma once
// Everything one run of the program owns. Operations take the part of it
// they need by reference; a test builds a fresh one on a simulated platform.

#include <string>

#include "terminal/terminal_context.h"

namespace horodial {

// Exit status of an unattended run that could not set the clock for want
// of privilege (1: ran, clock not set; 2: usage).
inline constexpr int kExitNoPrivilege = 4;
// Exit status of a run that ended with the modem's call perhaps still up:
// it answered neither the escape nor ATH of the hang-up.
inline constexpr int kExitLineMayBeUp = 5;
// Exit status of a run without a terminal that found no settings file.
inline constexpr int kExitNoSettings = 6;

struct Program : TerminalContext {
  explicit Program(Platform& machine) : TerminalContext(machine), trapHandler_(*this) {
    failures = &trapHandler_;
  }

  std::string menuKey;      // the main menu's key being acted on
  std::string commandTail;  // as given; start-up reads its letters
  ServiceNumbers serviceNumbers;
  // The modems and the service are the simulated world's (the credits say so).
  bool simulated = false;

 private:
  ErrorTrap trapHandler_;
};

// The run's flags and counters as start-up and Esc leave them: attended,
// no redials, no call, no capture, no key.
inline void ClearRunFlags(Program& program) {
  program.mode = RunMode{};
  program.lastKey.clear();
  program.firstPass = kFalse;
  program.timeSetCall = kFalse;
  program.numberToDial.clear();
  program.captureOn = kFalse;
  program.captureLines = 0;
  program.menuKey.clear();
}

}  // namespace horodial
