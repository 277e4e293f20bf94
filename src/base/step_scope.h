#pragma once
// Puts a step number in force for an operation and gives the caller's back
// when it returns, so a failure after it is reported with the caller's step.

#include "base/failure.h"

namespace horodial {

class StepScope {
 public:
  StepScope(StepNumber& inForce, StepNumber step) : inForce_(inForce), saved_(inForce) {
    inForce_ = step;
  }
  ~StepScope() { inForce_ = saved_; }
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;

 private:
  StepNumber& inForce_;
  StepNumber saved_;
};

}  // namespace horodial
