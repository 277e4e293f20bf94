#pragma once
// What the simulated ACTS line says: its sign-on, the time code of a
// second, and its goodbyes.

#include <chrono>
#include <string>
#include <string_view>

namespace horodial::sim {

struct ActsLineState {
  int advanceTenthsMs = 450;  // msADV
  bool measured = false;      // "#" in place of "*"
  int leapWarning = 0;        // L
  int health = -1;            // H after DUT1; -1: not sent
};

// U.S. daylight-saving code TT of a UTC day: 00 standard time, 50 daylight
// time, and in the month of a change the days to it (down to 1 for its
// end, to 51 for its start).
int DaylightCode(std::chrono::sys_days day);

// "JJJJJ YR-MO-DA HH:MM:SS TT L DUT1 [H] msADV UTC(NIST) *" for a whole
// second, without a line end.
std::string ActsTimeCodeText(std::chrono::sys_seconds second, const ActsLineState& state);

// Every line ends in CR LF; none of them is a time code.
inline constexpr std::string_view kActsSignOn =
    "\r\nSIMULATED WORLD TIME SERVICE - COMPUTER TIME SERVICE, ACTS FORMAT\r\n"
    "MJD  YR MO DA H  M  S  ST S UT1 msADV        <OTM>\r\n"
    "ECHO THE MARK TO HAVE THE LINE MEASURED\r\n";
inline constexpr std::string_view kActsGoodbye = "GOODBYE\r\n";

}  // namespace horodial::sim
