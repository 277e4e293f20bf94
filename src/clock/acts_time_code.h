#pragma once
// The time code of NIST's Automated Computer Time Service, one line a
// second:
//   JJJJJ YR-MO-DA HH:MM:SS TT L DUT1 msADV UTC(NIST) OTM
// the Modified Julian Date and the UTC date and time at the arrival of the
// on-time mark; TT the U.S. daylight-saving code (00 standard time, 50
// daylight time; in the month of a change it counts down each day to 1 at
// the end of daylight time, or to 51 at its start); L the leap-second warning (0
// none, 1 a second added, 2 one taken away, at the end of the month); DUT1
// (UT1 - UTC) in tenths of a second; msADV the milliseconds by which the
// mark was sent early; OTM "*", or "#" once the service has measured the
// line. NIST's other services send a health digit H in place of DUT1, or
// after it.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace horodial {

enum class ActsLeapWarning { kNone, kSecondAdded, kSecondRemoved };

struct ActsTimeCode {
  int mjd = 0;
  std::chrono::year_month_day date{};
  std::chrono::seconds timeOfDay{0};  // since midnight UTC
  int daylightCode = 0;               // TT, 0 to 99
  ActsLeapWarning leap = ActsLeapWarning::kNone;
  std::optional<int> dut1Tenths;  // -8 to +8
  std::optional<int> health;      // 0 healthy; anything else: do not use
  int advanceTenthsMs = 0;        // msADV in tenths of a millisecond
  bool measured = false;          // "#": the advance is the measured delay

  // The UTC instant the line names, at the arrival of its mark.
  std::chrono::sys_seconds Utc() const { return std::chrono::sys_days{date} + timeOfDay; }
};

enum class ActsCheck {
  kAccepted,
  kMalformed,        // not the fields of the time code
  kDateDisagrees,    // the date is not the Modified Julian Date's
  kFieldOutOfRange,  // a time, code, DUT1 or advance beyond its range
};

struct ActsDecoding {
  ActsCheck check = ActsCheck::kMalformed;
  ActsTimeCode code;
};

// Decodes one received line (its line end already gone; blanks around it
// are passed over).
ActsDecoding DecodeActsTimeCode(std::string_view line);

// What the time code says for the log and the report: the daylight-saving
// state, a leap second ahead, the health; "" when there is nothing to say.
std::string ActsNotice(const ActsTimeCode& code);

}  // namespace horodial
