// Fuzz target: any bytes as a time-signal line, decoded for any time
// standard, with and without zero-seconds mode. The first byte chooses the
// standard and the mode; the rest is the line.
//
// Whatever the line, the decoding overwrites every field it fills, so a
// record that held another line's values ends as a fresh one does. An
// accepted line announces a second from 0 to 59, which its UTC instant
// keeps and from which the countdown lasts 1 to 60 seconds; advanced by a
// minute inside the hour and the year, it names the instant 60 seconds on.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "clock/time_signal.h"
#include "settings/zone_table.h"

namespace {

using namespace horodial;

bool SameFields(const DecodedSignal& a, const DecodedSignal& b) {
  return a.mjd == b.mjd && a.dayOfYear == b.dayOfYear && a.utcHour == b.utcHour &&
         a.minuteText == b.minuteText && a.secondText == b.secondText &&
         a.localHour == b.localHour && a.hourText == b.hourText;
}

// Another line's values, for the decoding to overwrite.
DecodedSignal Used() {
  DecodedSignal signal;
  signal.mjd = 12345.0f;
  signal.dayOfYear = 300;
  signal.utcHour = 17;
  signal.minuteText = "41";
  signal.secondText = "09";
  signal.localHour = 3;
  signal.hourText = "03";
  return signal;
}

void CheckAccepted(const DecodedSignal& signal) {
  const std::int32_t second = FieldNumber(signal.secondText);
  if (second < 0 || second > 59) __builtin_trap();
  const UtcInstant announced = AnnouncedUtc(signal);
  const auto sinceMinute = announced - std::chrono::floor<std::chrono::minutes>(announced);
  if (sinceMinute != std::chrono::seconds{second}) __builtin_trap();
  const std::int16_t countdown = CountdownLength(signal);
  if (countdown < 1 || countdown > 60) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto standard = static_cast<std::int16_t>(data[0] % 9);
  const std::int16_t zoneOffset = ZoneOffset(standard);
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

  DecodedSignal plain;
  const SignalCheck plainCheck = DecodeTimeSignal(line, zoneOffset, 0, plain);
  DecodedSignal reused = Used();
  if (DecodeTimeSignal(line, zoneOffset, 0, reused) != plainCheck) __builtin_trap();
  if (!SameFields(plain, reused)) __builtin_trap();
  if (plainCheck == SignalCheck::kAccepted) CheckAccepted(plain);

  DecodedSignal advanced;
  const SignalCheck advancedCheck = DecodeTimeSignal(line, zoneOffset, 1, advanced);
  if (advancedCheck == SignalCheck::kAccepted) CheckAccepted(advanced);
  const bool insideTheHourAndYear = FieldNumber(plain.minuteText) < 59 && plain.dayOfYear < 365;
  if (plainCheck == SignalCheck::kAccepted && advancedCheck == SignalCheck::kAccepted &&
      insideTheHourAndYear &&
      AnnouncedUtc(advanced) - AnnouncedUtc(plain) != std::chrono::minutes{1}) {
    __builtin_trap();
  }
  return 0;
}
