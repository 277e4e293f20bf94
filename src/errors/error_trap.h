#pragma once
// The one place where failures are handled.

#include <cstdint>

#include "base/entry_point.h"
#include "base/failure.h"

namespace horodial {

struct Program;

struct ErrorTrapState {
  bool installed = false;
  bool handling = false;  // a failure is being handled now
  std::int16_t deviceErrorCount = 0;
};

enum class TrapAction { Retry, GoOnAfter, ContinueAt };

struct TrapAnswer {
  TrapAction action;
  EntryPoint point = EntryPoint::EndProgram;  // for ContinueAt
};

// Decides how the program goes on after a failure at the step in force.
// Ends the program itself (through the fatal report) when the trap is not
// installed, when no rule applies, or when a failure arrives while another
// is being handled.
TrapAnswer HandleFailure(Program& program, const Failure& failure);

}  // namespace horodial
