#pragma once
// The steps of the program, each the number a failure in it is reported
// with. The error trap's rules test 100, 150 and 4000; the generic message
// and the fatal report show them all.

#include "base/failure.h"

namespace horodial {

// Start-up before the settings test: title, colours, command tail, defaults.
inline constexpr StepNumber kStartUpStep = 0;
// The settings test, the call of the loading and the pause after it.
inline constexpr StepNumber kSettingsTestStep = 100;
// The link opening up to the opening of the serial line.
inline constexpr StepNumber kLinkOpeningStep = 101;
// The decoding from the month-length table on, setting the clock, the
// report, the ends of a call, the missing-settings screen.
inline constexpr StepNumber kReportStep = 110;
// From the opening of the serial line on: the modem set-up, the re-entry
// points, dialling, the service dialogues, the first half of the decoding,
// the manual terminal and its receive handler.
inline constexpr StepNumber kLineOpenStep = 150;
// The time-standard screen, saving the settings, dropping modem data, the
// end of the program.
inline constexpr StepNumber kHousekeepingStep = 700;
// Loading the settings and the procedures: the menu, the timing, the reply
// reader, the countdown, reading the date, saving the capture buffer.
inline constexpr StepNumber kProceduresStep = 4000;

}  // namespace horodial
