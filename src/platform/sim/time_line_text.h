#pragma once
// What the time line of the time service says: its sign-on, the
// time-signal line for a second of UTC, the on-time mark and its goodbyes.

#include <chrono>
#include <string>
#include <string_view>

namespace horodial::sim {

// Modified Julian Date: days since 17 November 1858.
int ModifiedJulianDate(std::chrono::sys_days day);
// 1 for 1 January, up to 366 for 31 December of a leap year.
int DayOfYear(std::chrono::sys_days day);

// "MMMMM DDD HHMMSS UTC" for a whole second (no line end), for example
// "47711 185 023045 UTC" for 02:30:45 UTC on 4 July 1989.
std::string TimeSignalText(std::chrono::sys_seconds second);

// Every line below ends in CR LF. None of them holds "UTC".
inline constexpr std::string_view kTimeLineSignOn =
    "\r\nSIMULATED WORLD TIME SERVICE - TIME LINE\r\n"
    "ONE LINE A SECOND: MJD, DAY OF YEAR, HHMMSS\r\n"
    "THE SECOND BEGINS AT THE END OF THE * LINE\r\n"
    "SEND CONTROL-D TO HANG UP\r\n";
// Its carriage return arrives at the second the line before announced.
inline constexpr std::string_view kOnTimeMark = "*\r\n";
// After the caller's control-D, and when the call has gone on too long.
inline constexpr std::string_view kGoodbye = "GOODBYE FROM THE TIME LINE\r\n";
inline constexpr std::string_view kTimeUp = "CALL TIME IS UP - GOODBYE\r\n";

}  // namespace horodial::sim
