// Which step a failure is handled with when it leaves a step's scope, and
// which step the caller has again after a normal return.

#include "base/step_scope.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/failure_handler.h"

namespace horodial {
namespace {

constexpr StepNumber kCallerStep = 150;
constexpr StepNumber kInnerStep = 4000;

// Notes the step in force at each failure and answers as told.
class StepRecorder final : public FailureHandler {
 public:
  StepRecorder(const StepNumber& inForce, TrapAction answer) : inForce_(inForce), answer_(answer) {}
  TrapAnswer Handle(const Failure&) override {
    seen.push_back(inForce_);
    return TrapAnswer{answer_, EntryPoint::AfterCall};
  }
  std::vector<StepNumber> seen;

 private:
  const StepNumber& inForce_;
  TrapAction answer_;
};

void InnerOperation(StepNumber& inForce, bool fails) {
  StepScope scope(inForce, kInnerStep);
  if (fails) RaiseFailure(failure::kDeviceIoError);
}

TEST(StepScope, NormalReturnGivesTheCallersStepBack) {
  StepNumber inForce = kCallerStep;
  InnerOperation(inForce, false);
  EXPECT_EQ(inForce, kCallerStep);
}

TEST(StepScope, AFailureLeavingTheScopeIsHandledWithTheStepItWasRaisedIn) {
  for (const TrapAction answer : {TrapAction::GoOnAfter, TrapAction::ContinueAt}) {
    StepNumber inForce = kCallerStep;
    StepRecorder trap(inForce, answer);
    try {
      RunFailable(&trap, [&] { InnerOperation(inForce, true); });
    } catch (const ContinueAt& jump) {
      EXPECT_EQ(jump.point, EntryPoint::AfterCall);
    }
    EXPECT_EQ(trap.seen, std::vector<StepNumber>{kInnerStep});
  }
}

TEST(StepScope, AFailureInsideTheScopeAndHandledThereLeavesTheCallersStepAfter) {
  StepNumber inForce = kCallerStep;
  StepRecorder trap(inForce, TrapAction::GoOnAfter);
  {
    StepScope scope(inForce, kInnerStep);
    RunFailable(&trap, [] { RaiseFailure(failure::kDeviceIoError); });
  }
  EXPECT_EQ(trap.seen, std::vector<StepNumber>{kInnerStep});
  EXPECT_EQ(inForce, kCallerStep);
}

}  // namespace
}  // namespace horodial
