// Fuzz target: any bytes as a line of NIST's time code. A line accepted
// names a real date, the Modified Julian Date's own and the one its date
// field spells, and the time of day its time field spells, 23:59:60 at
// most; its other values are in their ranges. Blanks around a line change
// nothing, and every decoded code has its notice.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "clock/acts_time_code.h"

namespace {

using namespace horodial;
namespace chr = std::chrono;

constexpr chr::sys_days kMjdEpoch{chr::year{1858} / chr::November / 17};

// "YY-MM-DD" and "HH:MM:SS" as the line must hold them.
std::string DateText(const ActsTimeCode& code) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02u-%02u", static_cast<int>(code.date.year()) % 100,
                static_cast<unsigned>(code.date.month()), static_cast<unsigned>(code.date.day()));
  return text;
}

std::string TimeText(const ActsTimeCode& code) {
  const auto seconds = static_cast<int>(code.timeOfDay.count());
  if (seconds == 86400) return "23:59:60";  // a leap second
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

void CheckAccepted(std::string_view line, const ActsTimeCode& code) {
  if (!code.date.ok()) __builtin_trap();
  if (chr::sys_days{code.date} != kMjdEpoch + chr::days{code.mjd}) __builtin_trap();
  if (code.timeOfDay < chr::seconds{0} || code.timeOfDay > chr::days{1}) __builtin_trap();
  const std::string date = DateText(code);
  const std::string time = TimeText(code);
  if (line.find(date) == std::string_view::npos || line.find(time) == std::string_view::npos) {
    __builtin_trap();
  }
  if (code.daylightCode < 0 || code.daylightCode > 99) __builtin_trap();
  if (code.dut1Tenths && (*code.dut1Tenths < -8 || *code.dut1Tenths > 8)) __builtin_trap();
  if (code.advanceTenthsMs < 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const ActsDecoding decoding = DecodeActsTimeCode(line);
  if (decoding.check == ActsCheck::kAccepted) CheckAccepted(line, decoding.code);
  const ActsDecoding padded = DecodeActsTimeCode(" " + std::string(line) + "  ");
  if (padded.check != decoding.check) __builtin_trap();
  if (decoding.check == ActsCheck::kAccepted && padded.code.Utc() != decoding.code.Utc()) {
    __builtin_trap();
  }
  ActsNotice(decoding.code);
  return 0;
}
