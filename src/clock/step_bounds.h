#pragma once
// What a time from the line may do to the computer's clock. A time before
// the program's build date is never used. A step larger than the limit
// (the panic threshold time daemons keep) is made in an unattended run
// only when the computer's clock reads before the build date, or when a
// second call agrees with the first; in a call made from the menu the
// user is asked.

#include <chrono>
#include <optional>

#include "platform/platform.h"

namespace horodial {

// How close the offsets of two calls must lie for the second to confirm
// the first.
inline constexpr std::chrono::seconds kConfirmingAgreement{1};

// None by default; the command line sets the program's.
struct StepBounds {
  UtcInstant notBefore{};         // the build date
  Delay maxStep = Delay::zero();  // zero: no limit
};

enum class StepVerdict {
  kWithinLimit,
  kBeforeBuildDate,  // never used
  kDeadClock,        // large, taken: the computer's clock is before the build date
  kConfirmed,        // large, taken: an earlier call of the run agreed
  kAsk,              // large, a call from the menu: the user decides
  kCallAgain,        // large, unattended, nothing to compare: one more call
  kUnconfirmed,      // large, unattended, the earlier call disagreed
};

struct StepCase {
  UtcInstant announced;  // the second the service announced
  UtcInstant clockNow;   // what the computer's clock reads
  Delay offset;          // the step the sample asks for
  // The step an earlier call of this run asked for and did not make.
  std::optional<Delay> earlier;
  bool unattended = true;
};

bool StepTooLarge(const StepBounds& bounds, Delay offset);
StepVerdict JudgeStep(const StepBounds& bounds, const StepCase& step);

}  // namespace horodial
