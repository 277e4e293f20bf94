#pragma once
// The one counter behind every automatic repetition of a call, and all its
// rules: "R" on the command line allows ten redials; a counter between 1
// and 9 is a redial in progress; each repetition takes one; Esc, a call
// stopped by the user and a clock that was set end them.

#include <cstdint>

#include "base/run_mode.h"

namespace horodial {

inline constexpr std::int16_t kRedialsAllowed = 10;

inline void AllowRedials(RunMode& mode) { mode.redialsLeft = kRedialsAllowed; }

// A redial under way: MenuEntry dials again, the dial screen numbers it.
inline bool RedialInProgress(const RunMode& mode) {
  return mode.redialsLeft > 0 && mode.redialsLeft < kRedialsAllowed;
}
// 1 for the first redial, 9 for the ninth.
inline int RedialTryNumber(const RunMode& mode) { return kRedialsAllowed - mode.redialsLeft; }

// Takes one repetition if any is left.
inline bool TakeRedial(RunMode& mode) {
  if (mode.redialsLeft <= 0) return false;
  --mode.redialsLeft;
  return true;
}

inline void EndRedials(RunMode& mode) { mode.redialsLeft = 0; }

}  // namespace horodial
