#pragma once
// The one place where failures are handled.

#include <cstdint>

#include "base/failure_handler.h"
#include "modem/line_state.h"

namespace horodial {

struct TrapState {
  bool installed = false;
  bool handling = false;  // a failure is being handled now
  std::int16_t deviceErrorCount = 0;
};

// What the trap works with: the line and everything below it, and its own
// state.
struct TrapRun {
  Console& console;
  SettingsState& settings;
  LineState& line;
  TrapState& trap;

  operator Console&() const { return console; }
  operator SettingsRun() const { return {console, settings}; }
  operator LineRun() const { return {console, settings, line}; }
};

// Decides how the program goes on after a failure at the step in force.
// Ends the program itself (through the fatal report) when the trap is not
// installed, when no rule applies, or when a failure arrives while another
// is being handled.
TrapAnswer HandleFailure(TrapRun run, const Failure& failure);

// The trap as the run's handler of failures.
class ErrorTrap final : public FailureHandler {
 public:
  explicit ErrorTrap(TrapRun run) : run_(run) {}
  TrapAnswer Handle(const Failure& failure) override { return HandleFailure(run_, failure); }

 private:
  TrapRun run_;
};

}  // namespace horodial
