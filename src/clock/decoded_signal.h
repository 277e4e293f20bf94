#pragma once
// The values read from one time-signal line and the local date found from
// them. One record lives for the whole run and every call overwrites only
// what it reaches, so after a failed call the rest still shows what an
// earlier call left (or 0), as the formulation-failure dump expects.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/run_mode.h"

namespace horodial {

// Month lengths by month number 1-12; entry 0 is not used.
using MonthLengthTable = std::array<std::int16_t, 13>;

struct DecodedSignal {
  // Handed over by the time-call dialogue: the accepted line as the reply
  // reader returned it, and the computer's "HH:MM:SS" when it was accepted.
  std::string timeSignalLine;
  std::string computerTimeBefore;

  float mjd = 0.0f;  // Modified Julian Date; lowered by 1 with dayOfYear on a roll-back
  std::int16_t dayOfYear = 0;
  std::int16_t utcHour = 0;
  std::string minuteText;  // normally two characters
  std::string secondText;  // normally two characters
  std::int16_t localHour = 0;
  std::string hourText;  // localHour as two digits

  std::int16_t localYear = 0;
  Flag leapYear = kFalse;  // of localYear as found, before any roll-back
  MonthLengthTable monthLength{};
  std::int16_t localMonth = 0;
  std::int16_t localDay = 0;
};

// The number a field or a two-digit text holds: blanks are passed over, the
// digits are read in order, and the first other character ends the reading.
// A text without digits reads as 0.
inline std::int32_t FieldNumber(std::string_view text) {
  constexpr std::int32_t kEnough = 100000000;  // no field comes near; keeps the sum in range
  std::int32_t value = 0;
  for (const char c : text) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    if (value < kEnough) value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace horodial
