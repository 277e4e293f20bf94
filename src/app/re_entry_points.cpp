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
#include "screen/drawing.h"
#include "settings/settings_file.h"

namespace horodial {

namespace {

void StartCall(Program& program, Flag timeSetCall, Flag captureOn, const std::string& number) {
  program.timeSetCall = timeSetCall;
  program.captureOn = captureOn;
  program.numberToDial = number;
}

// An unattended run that could not set the clock must not make the call.
EntryPoint EndWithoutPrivilege(Program& program) {
  program.CloseAllFiles();
  program.endMessage =
      "cannot set the clock: that needs the CAP_SYS_TIME privilege (run as root, or "
      "setcap cap_sys_time+ep on the program, or use --clock=virtual); nothing was dialled";
  program.exitStatus = kExitNoPrivilege;
  LogEvent(program, program.endMessage);
  return EntryPoint::EndProgram;
}

}  // namespace

EntryPoint RestartFromSettings(Program& program) {
  StepScope scope(program.step, kSettingsTestStep);
  RunFailable(program, [&] { TestSettingsFile(program); });
  LoadSettings(program);
  WaitSeconds(program, 3);
  return EntryPoint::ReopenLink;
}

EntryPoint ReopenLink(Program& program) {
  StepScope scope(program.step, kLinkOpeningStep);
  program.captureOn = kFalse;
  program.captureLines = 0;
  return OpenLink(program);
}

EntryPoint AfterCall(Program& program) {
  StepScope scope(program.step, kLineOpenStep);
  program.screen.Clear();
  program.screen.SetWindowWhole();
  if (program.mode.autoMode != kFalse) {
    const bool setsTheClock = !program.options.query;
    if (setsTheClock && !program.platform.clock.MaySet()) return EndWithoutPrivilege(program);
    if (const std::optional<EntryPoint> end = EndInsteadOfCalling(program)) return *end;
    StartCall(program, kTrue, kFalse, program.settings.timeLineNumber);
    return EntryPoint::DialService;
  }
  return EntryPoint::MenuEntry;
}

EntryPoint MenuEntry(Program& program) {
  StepScope scope(program.step, kLineOpenStep);
  if (RedialInProgress(program.mode)) return EntryPoint::DialService;
  MainMenu(program);
  return DispatchMenuKey(program);
}

EntryPoint DispatchMenuKey(Program& program) {
  program.timeSetCall = kFalse;
  program.menuKey = program.lastKey;
  const std::string& key = program.menuKey;
  if (key == kEscKey) return EndLikeEsc(program);
  if (key == "A") {
    StartCall(program, kTrue, kTrue, program.settings.timeLineNumber);
    return EntryPoint::DialService;
  }
  if (key == "G") {
    StartCall(program, kFalse, kTrue, program.settings.infoLineNumber);
    return EntryPoint::DialService;
  }
  if (key == "R") return EntryPoint::ReviseSettings;
  program.screen.Clear();  // "M", the last key the menu returns
  return EntryPoint::ManualTerminal;
}

EntryPoint EndLikeEsc(Program& program) {
  program.CloseAllFiles();
  ClearRunFlags(program);
  program.screen.SetColour(7, 0);
  program.screen.Clear();
  return EntryPoint::EndProgram;
}

void EndProgram(Program& program) {
  StepScope scope(program.step, kHousekeepingStep);
  if (program.serialLine.lineMayBeUp) {
    PrintAt(program.screen, 25, 1, "The line may still be up: the modem did not hang up");
    program.exitStatus = kExitLineMayBeUp;
  }
  program.screen.MoveTo(1, 1);
  program.screen.SetCursorVisible(true);
  ShowScreen(program);
}

}  // namespace horodial
