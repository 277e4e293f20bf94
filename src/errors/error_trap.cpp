#include "errors/error_trap.h"

#include <string>

#include "base/step_numbers.h"
#include "clock/timing.h"
#include "errors/error_trap.h"
#include "errors/fatal_report.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "settings/settings_file_format.h"
#include "settings/settings_place.h"

namespace horodial {

namespace {

constexpr std::int16_t kDeviceFailuresToGiveUp = 4;
// An unattended run must not wait for someone who is not there.
constexpr std::int16_t kUnattendedResumeSeconds = 60;

TrapAnswer GoOnAfter() { return TrapAnswer{TrapAction::GoOnAfter}; }
TrapAnswer Retry() { return TrapAnswer{TrapAction::Retry}; }
TrapAnswer ContinueAtPoint(EntryPoint point) { return TrapAnswer{TrapAction::ContinueAt, point}; }

bool IsDeviceFailure(FailureNumber number) {
  return number == failure::kDeviceUnavailable || number == failure::kDeviceTimeout ||
         number == failure::kDeviceFault;
}

[[noreturn]] void EndWithFatalReport(TrapContext& program, const Failure& failure) {
  program.trap.installed = false;
  FatalReport(program, failure, program.step);
}

// Any failure no rule claims: the generic line, then the fatal report.
[[noreturn]] void EndWithGenericMessage(TrapContext& program, const Failure& failure) {
  // At the cursor, on rows cleared of whatever the screen held there (the
  // title's art, say), so the report reads whole.
  program.screen.ClearFromCursorRow();
  program.screen.PrintLine("Error " + NumberText(failure.number) + " occured, line " +
                           NumberText(program.step));
  program.CloseAllFiles();
  EndWithFatalReport(program, failure);
}

// Device failures are retried until the fourth of the run.
TrapAnswer DeviceFailure(TrapContext& program, const Failure& failure) {
  program.CloseAllFiles();
  ++program.trap.deviceErrorCount;
  if (program.trap.deviceErrorCount < kDeviceFailuresToGiveUp) return Retry();
  TextScreen& screen = program.screen;
  screen.SetColour(7, 0);
  screen.Clear();
  screen.Beep();
  CentreText(screen, 12, "MODEM NOT RESPONDING");
  CentreText(screen, 14, "Check Modem, Then Re-start HORODIAL");
  program.CloseAllFiles();
  EndWithFatalReport(program, failure);
}

// The modem gave no answer to the dial command: say so, wait for a key.
TrapAnswer ModemSilentAtDial(TrapContext& program) {
  LogEvent(program, "Modem not Responding: no answer to the dial command");
  program.CloseAllFiles();
  TextScreen& screen = program.screen;
  screen.Clear();
  screen.Beep();
  CentreText(screen, 10, "Modem not Responding");
  CentreText(screen, 12, "Check Modem then Try Again");
  CentreText(screen, 14, "Press any key to Resume");
  program.lastKey = program.mode.autoMode != kFalse
                        ? WaitForKeyWithin(program, kUnattendedResumeSeconds)
                        : WaitForAnyKey(program);
  return ContinueAtPoint(EntryPoint::AfterCall);
}

// A receive error: reset the modem and carry on.
TrapAnswer ReceiveError(TrapContext& program) {
  SendLine(program, "ATZ");
  return GoOnAfter();
}

// The line was closed under the work: open it again as last built.
TrapAnswer LineClosed(TrapContext& program) {
  program.CloseAllFiles();
  OpenLine(program, program.serialLine.portSpec);
  return Retry();
}

TrapAnswer SettingsFileTooShort(TrapContext& program) {
  program.settingsFile.reset();
  program.platform.files.Rename(program.settingsPlace.file,
                                BesideSettings(program.settingsPlace, kSettingsBackupName));
  return ContinueAtPoint(EntryPoint::MissingSettingsScreen);
}

TrapAnswer Dispatch(TrapContext& program, const Failure& failure) {
  const FailureNumber number = failure.number;
  const StepNumber step = program.step;
  if (number == failure::kFileNotFound && step == kSettingsTestStep) {
    return ContinueAtPoint(EntryPoint::MissingSettingsScreen);
  }
  if (number == failure::kFileAlreadyExists && step == kSettingsTestStep) return GoOnAfter();
  if (number == failure::kFileNotFound && step == kProceduresStep) {
    return ContinueAtPoint(EntryPoint::SettingsEditorHeadings);
  }
  if (number == failure::kDeviceIoError) return ReceiveError(program);
  if (IsDeviceFailure(number)) return DeviceFailure(program, failure);
  if (number == failure::kFileAlreadyOpen && step == kLineOpenStep) return GoOnAfter();
  if (number == failure::kModemSilentAtDial) return ModemSilentAtDial(program);
  if (number == failure::kBadFileNumber) return LineClosed(program);
  if (number == failure::kInputPastEnd && step == kProceduresStep)
    return SettingsFileTooShort(program);
  EndWithGenericMessage(program, failure);
}

class HandlingMark {
 public:
  explicit HandlingMark(ErrorTrapState& trap) : trap_(trap) { trap_.handling = true; }
  ~HandlingMark() { trap_.handling = false; }
  HandlingMark(const HandlingMark&) = delete;
  HandlingMark& operator=(const HandlingMark&) = delete;

 private:
  ErrorTrapState& trap_;
};

}  // namespace

TrapAnswer HandleFailure(TrapContext& program, const Failure& failure) {
  if (!program.trap.installed || program.trap.handling) {
    FatalReport(program, failure, program.step);
  }
  HandlingMark mark(program.trap);
  try {
    return Dispatch(program, failure);
  } catch (const Failure& during) {
    // A failure of the handling itself is not dispatched again.
    FatalReport(program, during, program.step);
  }
}

}  // namespace horodial
