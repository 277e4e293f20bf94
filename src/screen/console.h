#pragma once
// What every part of a run works with: the machine, whether it runs
// unattended and its redials, the last key, the step in force, the handler
// of failures, and the text screen with its colour scheme.

#include <string>

#include "base/failure_handler.h"
#include "base/run_mode.h"
#include "base/step_numbers.h"
#include "platform/platform.h"
#include "screen/colour_scheme.h"
#include "screen/text_screen.h"

namespace horodial {

struct Console {
  explicit Console(Platform& machine) : platform(machine) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Platform& platform;
  RunMode mode;
  // The key last read, which the menus and dialogues go on from.
  std::string lastKey;
  StepNumber step = kStartUpStep;
  FailureHandler* failures = nullptr;  // the error trap, once there is one
  TextScreen screen;
  ColourScheme colours;
  // Said on standard error once the terminal is restored ("" for nothing).
  std::string endMessage;

  void SetColour(ColourPair pair) { screen.SetColour(pair.fg, pair.bg); }
};

template <typename Unit>
void RunFailable(Console& console, Unit&& unit) {
  RunFailable(console.failures, std::forward<Unit>(unit));
}

}  // namespace horodial
