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
// The settings editor: clearing the screen and reloading the settings,
// then each field's heading and its entry ("Current:" row and line editor).
// The zero-seconds screen runs in the port field's step.
inline constexpr StepNumber kEditorStartStep = 200;
inline constexpr StepNumber kIdentHeadingStep = 300;
inline constexpr StepNumber kIdentFieldStep = 350;
inline constexpr StepNumber kWakeUpHeadingStep = 400;
inline constexpr StepNumber kWakeUpFieldStep = 450;
inline constexpr StepNumber kSetUpHeadingStep = 500;
inline constexpr StepNumber kSetUpFieldStep = 550;
inline constexpr StepNumber kDialHeadingStep = 600;
inline constexpr StepNumber kDialFieldStep = 610;
inline constexpr StepNumber kPortHeadingStep = 650;
inline constexpr StepNumber kPortFieldStep = 660;
// The line editor: the entry rows, the start of an entry, waiting for a
// key, examining it, taking a typed key, Backspace, the end of an entry
// (and blanking a field's row).
inline constexpr StepNumber kPrepareFieldStep = 1200;
inline constexpr StepNumber kFieldStartStep = 2000;
inline constexpr StepNumber kFieldKeyWaitStep = 2100;
inline constexpr StepNumber kFieldKeyExamineStep = 2500;
inline constexpr StepNumber kFieldTypedKeyStep = 3000;
inline constexpr StepNumber kFieldBackspaceStep = 3200;
inline constexpr StepNumber kFieldEndStep = 3500;
// The time-standard screen, saving the settings, dropping modem data, the
// end of the program.
inline constexpr StepNumber kHousekeepingStep = 700;
// Loading the settings and the procedures: the menu, the timing, the reply
// reader, the countdown, reading the date, saving the capture buffer.
inline constexpr StepNumber kProceduresStep = 4000;

}  // namespace horodial
