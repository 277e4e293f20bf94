#include "clock/time_signal.h"

#include <string>

#include "base/ascii_text.h"
#include "clock/calendar.h"

namespace horodial {

namespace {

// The characters at positions position to position + length - 1, counted
// from 1; whatever of them the line holds.
std::string_view Field(std::string_view line, std::size_t position, std::size_t length) {
  if (position > line.size()) return {};
  return line.substr(position - 1, length);
}

// The hour offset is added and 24 taken off once, so only a sum of 48 or
// more leaves an hour above 23.
std::int16_t LocalHour(std::int16_t utcHour, std::int16_t zoneOffset) {
  int hour = zoneOffset + utcHour;
  if (hour >= 24) hour -= 24;
  return static_cast<std::int16_t>(hour);
}

void ZeroForLeadingBlank(std::string& text) {
  if (!text.empty() && text[0] == ' ') text[0] = '0';
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value >= low && value <= high;
}

// An hour of 24 passes here; the clock refuses it when it is set.
SignalCheck CheckTimeFields(const DecodedSignal& signal) {
  if (!InRange(FieldNumber(signal.hourText), 0, 24)) return SignalCheck::kHourOutOfRange;
  if (!InRange(FieldNumber(signal.minuteText), 0, 59)) return SignalCheck::kMinuteOutOfRange;
  if (!InRange(FieldNumber(signal.secondText), 0, 59)) return SignalCheck::kSecondOutOfRange;
  return SignalCheck::kAccepted;
}

}  // namespace

bool ZeroSecondsMode(std::int16_t countdownDelay) { return countdownDelay != 0; }

SignalCheck DecodeTimeSignal(std::string_view timeSignalLine, std::int16_t zoneOffset,
                             std::int16_t countdownDelay, DecodedSignal& signal) {
  signal.mjd = static_cast<float>(FieldNumber(Field(timeSignalLine, 1, 5)));
  signal.dayOfYear = static_cast<std::int16_t>(FieldNumber(Field(timeSignalLine, 7, 3)));
  signal.utcHour = static_cast<std::int16_t>(FieldNumber(Field(timeSignalLine, 11, 2)));
  signal.minuteText = std::string(Field(timeSignalLine, 13, 2));
  signal.secondText = std::string(Field(timeSignalLine, 15, 2));
  if (ZeroSecondsMode(countdownDelay)) AdvanceOneMinute(signal);
  signal.localHour = LocalHour(signal.utcHour, zoneOffset);
  signal.hourText = ZeroPadded(signal.localHour, 2);
  ZeroForLeadingBlank(signal.minuteText);
  ZeroForLeadingBlank(signal.secondText);
  return CheckTimeFields(signal);
}

UtcInstant AnnouncedUtc(const DecodedSignal& signal) {
  namespace chr = std::chrono;
  constexpr chr::sys_days kMjdEpoch{chr::year{1858} / chr::November / 17};
  return kMjdEpoch + chr::days{static_cast<int>(signal.mjd)} + chr::hours{signal.utcHour} +
         chr::minutes{FieldNumber(signal.minuteText)} +
         chr::seconds{FieldNumber(signal.secondText)};
}

std::int16_t CountdownLength(const DecodedSignal& signal) {
  return static_cast<std::int16_t>(60 - FieldNumber(signal.secondText));
}

}  // namespace horodial
