// The re-entry points of the main sequence and the menu dispatch.

#include "app/clock_need.h"
#include "app/main_menu.h"
#include "app/main_sequence.h"
#include "app/program.h"
#include "base/cp437_codes.h"
#include "base/redial_counter.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/timing.h"
#include "modem/link_opening.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "settings/settings_file.h"

namespace horodial {

namespace {

// Sets together what distinguishes one call from another; callers do this just before they return
// DialService. The unattended call and the menu's A both set the clock, but only the menu's calls
// turn capture on.
void StartCall(Program& program, Flag timeSetCall, Flag captureOn, const std::string& number) {
  program.call.timeSetCall = timeSetCall;
  program.terminal.captureOn = captureOn;
  program.call.numberToDial = number;
}

// An unattended run that could not set the clock must not make the call.
EntryPoint EndWithoutPrivilege(Program& program) {
  // Files are closed first, then the reason is left in endMessage, with the exit status beside it,
  // and the same words go to the log.
  CloseAllFiles(program);
  program.console.endMessage =
      "cannot set the clock: that needs the CAP_SYS_TIME privilege (run as root, or "
      "setcap cap_sys_time+ep on the program, or use --clock=virtual); nothing was dialled";
  program.call.exitStatus = kExitNoPrivilege;
  LogEvent(program, program.console.endMessage);
  return EntryPoint::EndProgram;
}

}  // namespace

EntryPoint RestartFromSettings(Program& program) {
  StepScope scope(program.console.step, kSettingsTestStep);
  RunFailable(program, [&] { TestSettingsFile(program); });
  LoadSettings(program);
  WaitSeconds(program, 3);
  return EntryPoint::ReopenLink;
}

// Each opening of the link starts with capture off and its line count at zero, whatever the
// previous call left.
EntryPoint ReopenLink(Program& program) {
  StepScope scope(program.console.step, kLinkOpeningStep);
  program.terminal.captureOn = kFalse;
  program.terminal.captureLines = 0;
  return OpenLink(program);
}

EntryPoint AfterCall(Program& program) {
  StepScope scope(program.console.step, kLineOpenStep);
  program.console.screen.Clear();
  program.console.screen.SetWindowWhole();
  if (program.console.mode.autoMode != kFalse) {
    // A query sets nothing, so it may go on without the privilege. The privilege test comes before
    // EndInsteadOfCalling, so a run that lacks it ends with status 4 without asking whether the
    // call is needed.
    const bool setsTheClock = !program.call.options.query;
    if (setsTheClock && !program.console.platform.clock.MaySet())
      return EndWithoutPrivilege(program);
    if (const std::optional<EntryPoint> end = EndInsteadOfCalling(program)) return *end;
    StartCall(program, kTrue, kFalse, program.settings.record.timeLineNumber);
    return EntryPoint::DialService;
  }
  return EntryPoint::MenuEntry;
}

EntryPoint MenuEntry(Program& program) {
  StepScope scope(program.console.step, kLineOpenStep);
  // A redial skips the menu and StartCall, so it relies on the number and flags already stored in
  // the program.
  if (RedialInProgress(program.console.mode)) return EntryPoint::DialService;
  MainMenu(program);
  return DispatchMenuKey(program);
}

EntryPoint DispatchMenuKey(Program& program) {
  // Cleared before the key is looked at, so G, R and M go on with it off; A turns it on again
  // through StartCall.
  program.call.timeSetCall = kFalse;
  program.app.menuKey = program.console.lastKey;
  // This refers to menuKey itself, which EndLikeEsc empties by way of ClearRunFlags, so key must
  // not be read after that call.
  const std::string& key = program.app.menuKey;
  if (key == kEscKey) return EndLikeEsc(program);
  if (key == "A") {
    StartCall(program, kTrue, kTrue, program.settings.record.timeLineNumber);
    return EntryPoint::DialService;
  }
  if (key == "G") {
    StartCall(program, kFalse, kTrue, program.settings.record.infoLineNumber);
    return EntryPoint::DialService;
  }
  if (key == "R") return EntryPoint::ReviseSettings;
  program.console.screen.Clear();  // "M", the last key the menu returns
  return EntryPoint::ManualTerminal;
}

EntryPoint EndLikeEsc(Program& program) {
  CloseAllFiles(program);
  ClearRunFlags(program);
  program.console.screen.SetColour(7, 0);
  program.console.screen.Clear();
  return EntryPoint::EndProgram;
}

void EndProgram(Program& program) {
  StepScope scope(program.console.step, kHousekeepingStep);
  // ClearRunFlags does not touch lineMayBeUp, so the warning also appears after Esc. Its status 5
  // replaces any status set earlier, such as the 4 of a run without privilege.
  if (program.line.serialLine.lineMayBeUp) {
    PrintAt(program.console.screen, 25, 1, "The line may still be up: the modem did not hang up");
    program.call.exitStatus = kExitLineMayBeUp;
  }
  program.console.screen.MoveTo(1, 1);
  program.console.screen.SetCursorVisible(true);
  // Comes last so that the warning and the cursor changes above are part of what is shown.
  ShowScreen(program);
}

}  // namespace horodial
