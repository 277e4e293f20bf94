#pragma once
// The run-wide flags and counters of the main sequence.

#include <cstdint>
#include <string>

namespace horodial {

// Flags are 16-bit integers holding -1 for true and 0 for false.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

struct ProgramState {
  Flag autoMode = kFalse;
  std::int16_t redialsLeft = 0;
  Flag timeSetCall = kFalse;
  Flag captureOn = kFalse;
  std::int16_t captureLines = 0;
  std::string numberToDial;
  std::string lastKey;
  std::string menuKey;
  Flag firstPass = kFalse;
};

}  // namespace horodial
