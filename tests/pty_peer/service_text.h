#pragma once
// What the scripted time line sends: the same lines as the emulated time
// service, written out again here so that the tests hold the program to the
// format rather than to the emulator's code.

#include <chrono>
#include <string>
#include <string_view>

namespace horodial::pty_peer {

// "MMMMM DDD HHMMSS UTC": the Modified Julian Date, the day of the year and
// the time of a whole second of UTC, without a line end.
std::string TimeSignalText(std::chrono::sys_seconds second);

// The line ends are part of the texts. Only the time-signal line holds "UTC".
inline constexpr std::string_view kSignOn =
    "\r\nSCRIPTED TIME LINE FOR END-TO-END TESTS\r\n"
    "THE SECOND BEGINS AT THE END OF THE * LINE\r\n";
inline constexpr std::string_view kLineEnd = "\r\n";
// Its carriage return is written at the second the line before announced.
inline constexpr std::string_view kOnTimeMark = "*\r\n";
inline constexpr std::string_view kGoodbye = "GOODBYE FROM THE SCRIPTED TIME LINE\r\n";

// The modem's verbose result codes.
inline constexpr std::string_view kOk = "\r\nOK\r\n";
inline constexpr std::string_view kConnect = "\r\nCONNECT 1200\r\n";
inline constexpr std::string_view kNoCarrier = "\r\nNO CARRIER\r\n";

}  // namespace horodial::pty_peer
