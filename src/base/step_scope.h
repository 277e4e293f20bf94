#pragma once
// Puts a step number in force for an operation and gives the caller's back
// when it returns, so a failure after it is reported with the caller's step.
// A failure or a jump that leaves the operation keeps the step it was raised
// in: the trap (in a caller's failable unit, or at the main sequence) and
// the fatal report see where the failure happened.

#include <exception>

#include "base/failure.h"

namespace horodial {

class StepScope {
 public:
  StepScope(StepNumber& inForce, StepNumber step)
      : inForce_(inForce), saved_(inForce), unwinding_(std::uncaught_exceptions()) {
    inForce_ = step;
  }
  ~StepScope() {
    if (std::uncaught_exceptions() == unwinding_) inForce_ = saved_;
  }
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;

 private:
  StepNumber& inForce_;
  StepNumber saved_;
  int unwinding_;  // exceptions already in flight when the scope began
};

}  // namespace horodial
