#pragma once
// The one place where failures are handled.

#include <cstdint>

#include "base/failure_handler.h"
#include "modem/line_context.h"

namespace horodial {

struct ErrorTrapState {
  bool installed = false;
  bool handling = false;  // a failure is being handled now
  std::int16_t deviceErrorCount = 0;
};

struct TrapContext : LineContext {
  using LineContext::LineContext;
  ErrorTrapState trap;
};

// Decides how the program goes on after a failure at the step in force.
// Ends the program itself (through the fatal report) when the trap is not
// installed, when no rule applies, or when a failure arrives while another
// is being handled.
TrapAnswer HandleFailure(TrapContext& program, const Failure& failure);

// The trap as the run's handler of failures.
class ErrorTrap final : public FailureHandler {
 public:
  explicit ErrorTrap(TrapContext& run) : run_(run) {}
  TrapAnswer Handle(const Failure& failure) override { return HandleFailure(run_, failure); }

 private:
  TrapContext& run_;
};

}  // namespace horodial
