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

TrapAnswer AnswerGoOnAfter() { return TrapAnswer{TrapAction::GoOnAfter}; }
TrapAnswer AnswerRetry() { return TrapAnswer{TrapAction::Retry}; }
TrapAnswer ContinueAtPoint(EntryPoint point) { return TrapAnswer{TrapAction::ContinueAt, point}; }

bool IsDeviceFailure(FailureNumber number) {
  return number == failure::kDeviceUnavailable || number == failure::kDeviceTimeout ||
         number == failure::kDeviceFault;
}

[[noreturn]] void EndWithFatalReport(TrapRun run, const Failure& failure) {
  run.trap.installed = false;
  FatalReport(run, failure, run.console.step);
}

// Any failure no rule claims: the generic line, then the fatal report.
[[noreturn]] void EndWithGenericMessage(TrapRun run, const Failure& failure) {
  // At the cursor, on rows cleared of whatever the screen held there (the
  // title's art, say), so the report reads whole.
  run.console.screen.ClearFromCursorRow();
  run.console.screen.PrintLine("Error " + NumberText(failure.number) + " occured, line " +
                               NumberText(run.console.step));
  CloseAllFiles(run);
  EndWithFatalReport(run, failure);
}

// Device failures are retried until the fourth of the run.
TrapAnswer DeviceFailure(TrapRun run, const Failure& failure) {
  CloseAllFiles(run);
  ++run.trap.deviceErrorCount;
  if (run.trap.deviceErrorCount < kDeviceFailuresToGiveUp) return AnswerRetry();
  TextScreen& screen = run.console.screen;
  screen.SetColour(7, 0);
  screen.Clear();
  screen.Beep();
  CentreText(screen, 12, "MODEM NOT RESPONDING");
  CentreText(screen, 14, "Check Modem, Then Re-start HORODIAL");
  CloseAllFiles(run);
  EndWithFatalReport(run, failure);
}

// The modem gave no answer to the dial command: say so, wait for a key.
TrapAnswer ModemSilentAtDial(TrapRun run) {
  LogEvent(run, "Modem not Responding: no answer to the dial command");
  CloseAllFiles(run);
  TextScreen& screen = run.console.screen;
  screen.Clear();
  screen.Beep();
  CentreText(screen, 10, "Modem not Responding");
  CentreText(screen, 12, "Check Modem then Try Again");
  CentreText(screen, 14, "Press any key to Resume");
  run.console.lastKey = run.console.mode.autoMode != kFalse
                            ? WaitForKeyWithin(run, kUnattendedResumeSeconds)
                            : WaitForAnyKey(run);
  return ContinueAtPoint(EntryPoint::AfterCall);
}

// A receive error: reset the modem and carry on.
TrapAnswer ReceiveError(TrapRun run) {
  SendLine(run, "ATZ");
  return AnswerGoOnAfter();
}

// The line was closed under the work: open it again as last built.
TrapAnswer LineClosed(TrapRun run) {
  CloseAllFiles(run);
  OpenLine(run, run.line.serialLine.portSpec);
  return AnswerRetry();
}

TrapAnswer SettingsFileTooShort(SettingsRun run) {
  run.settings.file.reset();
  run.console.platform.files.Rename(run.settings.place.file,
                                    BesideSettings(run.settings.place, kSettingsBackupName));
  return ContinueAtPoint(EntryPoint::MissingSettingsScreen);
}

TrapAnswer Dispatch(TrapRun run, const Failure& failure) {
  const FailureNumber number = failure.number;
  const StepNumber step = run.console.step;
  if (number == failure::kFileNotFound && step == kSettingsTestStep) {
    return ContinueAtPoint(EntryPoint::MissingSettingsScreen);
  }
  if (number == failure::kFileAlreadyExists && step == kSettingsTestStep) return AnswerGoOnAfter();
  if (number == failure::kFileNotFound && step == kProceduresStep) {
    return ContinueAtPoint(EntryPoint::SettingsEditorHeadings);
  }
  if (number == failure::kDeviceIoError) return ReceiveError(run);
  if (IsDeviceFailure(number)) return DeviceFailure(run, failure);
  if (number == failure::kFileAlreadyOpen && step == kLineOpenStep) return AnswerGoOnAfter();
  if (number == failure::kModemSilentAtDial) return ModemSilentAtDial(run);
  if (number == failure::kBadFileNumber) return LineClosed(run);
  if (number == failure::kInputPastEnd && step == kProceduresStep) return SettingsFileTooShort(run);
  EndWithGenericMessage(run, failure);
}

class HandlingMark {
 public:
  explicit HandlingMark(TrapState& trap) : trap_(trap) { trap_.handling = true; }
  ~HandlingMark() { trap_.handling = false; }
  HandlingMark(const HandlingMark&) = delete;
  HandlingMark& operator=(const HandlingMark&) = delete;

 private:
  TrapState& trap_;
};

}  // namespace

TrapAnswer HandleFailure(TrapRun run, const Failure& failure) {
  if (!run.trap.installed || run.trap.handling) {
    FatalReport(run, failure, run.console.step);
  }
  HandlingMark mark(run.trap);
  try {
    return Dispatch(run, failure);
  } catch (const Failure& during) {
    // A failure of the handling itself is not dispatched again.
    FatalReport(run, during, run.console.step);
  }
}

}  // namespace horodial
