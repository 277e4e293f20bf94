#pragma once
// How the run goes on by itself: unattended or not, and the redials it may
// still make. The reply reader and the error trap read it as well as the
// calls and the menu.

#include <cstdint>

namespace horodial {

// Flags are 16-bit integers holding -1 for true and 0 for false.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

struct RunMode {
  Flag autoMode = kFalse;
  std::int16_t redialsLeft = 0;
};

}  // namespace horodial
