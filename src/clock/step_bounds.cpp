/*
 * Judges whether a clock step may be made; the tests run in a fixed order and the first that
 * applies gives the verdict.
 */
#include "clock/step_bounds.h"

namespace horodial {

bool StepTooLarge(const StepBounds& bounds, Delay offset) {
  return bounds.maxStep > Delay::zero() && std::chrono::abs(offset) > bounds.maxStep;
}

StepVerdict JudgeStep(const StepBounds& bounds, const StepCase& step) {
  if (step.announced < bounds.notBefore) return StepVerdict::kBeforeBuildDate;
  if (!StepTooLarge(bounds, step.offset)) return StepVerdict::kWithinLimit;
  if (!step.unattended) return StepVerdict::kAsk;
  if (step.clockNow < bounds.notBefore) return StepVerdict::kDeadClock;
  if (!step.earlier) return StepVerdict::kCallAgain;
  // Offsets are compared, not announced times, because the time between the two calls does not
  // enter into them.
  if (std::chrono::abs(step.offset - *step.earlier) <= kConfirmingAgreement) {
    return StepVerdict::kConfirmed;
  }
  return StepVerdict::kUnconfirmed;
}

}  // namespace horodial
