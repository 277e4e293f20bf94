#pragma once
// What the tests of the emulated modem and the time service expect on the
// line: result texts in their verbose form, the character time at
// 1200 bit/s (7E1 with a start bit: ten bits a character), and the numbers
// of the service's time and information lines.

#include <chrono>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace horodial::sim::hayes_test {

inline constexpr int kCharactersPerSecond = 120;
inline constexpr Delay kCharacter = std::chrono::nanoseconds(1'000'000'000 / kCharactersPerSecond);

// The smallest step of virtual time.
inline constexpr Delay kTick = std::chrono::nanoseconds(1);

inline const std::string kOk = "\r\nOK\r\n";
inline const std::string kError = "\r\nERROR\r\n";
inline const std::string kConnect = "\r\nCONNECT 1200\r\n";
inline const std::string kNoCarrier = "\r\nNO CARRIER\r\n";
inline const std::string kBusy = "\r\nBUSY\r\n";
inline const std::string kNoAnswer = "\r\nNO ANSWER\r\n";
inline const std::string kNoDialtone = "\r\nNO DIALTONE\r\n";

// The service's lines, dialled after the area code 1555 (or without it).
inline constexpr std::string_view kTimeNumber = "5550140";
inline constexpr std::string_view kInfoNumber = "5550159";
inline constexpr std::string_view kActsNumber = "4944774";
// A tone dial of the time line's local number.
inline const std::string kDialTimeLine = "ATDT" + std::string(kTimeNumber) + "\r";

}  // namespace horodial::sim::hayes_test
