#pragma once
// What the information line of the time service says. Every line ends in
// CR LF.

#include <string_view>

namespace horodial::sim {

inline constexpr std::string_view kInfoLineSignOn =
    "\r\nSIMULATED WORLD TIME SERVICE - INFORMATION LINE\r\n";
inline constexpr std::string_view kIdentifyRequest = "PLS IDENTIFY\r\n";
// After "HELLO" and the caller's identification, if any.
inline constexpr std::string_view kIdentAcknowledged = "IDENTIFICATION ACKNOWLEDGED *\r\n";
inline constexpr std::string_view kInfoText =
    "\r\nNOTICES\r\n"
    "THE TIME LINE SENDS ONE LINE A SECOND, OF THE FORM\r\n"
    "    MMMMM DDD HHMMSS UTC\r\n"
    "THE MODIFIED JULIAN DATE, THE DAY OF THE YEAR AND THE TIME OF DAY,\r\n"
    "FOLLOWED BY A LINE HOLDING AN ASTERISK. THE SECOND ANNOUNCED BEGINS\r\n"
    "WHEN THE CARRIAGE RETURN OF THE ASTERISK LINE ARRIVES.\r\n"
    "BOTH LINES RUN AT 1200 BIT/S, 7 DATA BITS, EVEN PARITY.\r\n"
    "SEND CONTROL-D TO HANG UP.\r\n";
inline constexpr std::string_view kInfoGoodbye = "GOODBYE FROM THE INFORMATION LINE\r\n";
inline constexpr std::string_view kInfoTimeUp = "CALL TIME IS UP - GOODBYE\r\n";

}  // namespace horodial::sim
