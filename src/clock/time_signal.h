#pragma once
// Cutting a time-signal line such as "47711 185 023045 UTC" into its fields,
// converting the hour to the chosen time standard, and checking the time.

#include <cstdint>
#include <string_view>

#include "clock/decoded_signal.h"
#include "platform/platform.h"

namespace horodial {

enum class SignalCheck {
  kAccepted,
  kHourOutOfRange,    // the hour from hourText below 0 or above 24
  kMinuteOutOfRange,  // the minute from minuteText below 0 or above 59
  kSecondOutOfRange,  // the second from secondText below 0 or above 59
};

// The zero-seconds mode is on for any countdownDelay other than 0: the minute
// advance, the countdown and the skipped wait for the on-time mark all use
// this one test, so a hand-edited value cannot switch on only some of them.
bool ZeroSecondsMode(std::int16_t countdownDelay);

// Fills mjd, dayOfYear, utcHour, minuteText, secondText, localHour and
// hourText, in zero-seconds mode already advanced by one minute, and checks
// the time fields. The fields are written even when a check fails.
SignalCheck DecodeTimeSignal(std::string_view timeSignalLine, std::int16_t zoneOffset,
                             std::int16_t countdownDelay, DecodedSignal& signal);

// The UTC instant the decoded fields name: the Modified Julian Date's day
// and the UTC hour, minute and second, whatever the time standard.
UtcInstant AnnouncedUtc(const DecodedSignal& signal);

// Whole seconds from the on-time mark to the whole minute that minuteText
// names after the advance: 60 minus the received second, so second 00 waits
// a full minute.
std::int16_t CountdownLength(const DecodedSignal& signal);

}  // namespace horodial
