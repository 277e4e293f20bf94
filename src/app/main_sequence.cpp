/*
 * Runs the program as a chain of entry points: each one does its part and returns the next, and
 * RunProgram loops until EndProgram comes up. Exceptions can change the path: ContinueAt names the
 * next entry point, a Failure goes through the error trap, and ProgramEnd leaves the loop with its
 * own exit status.
 */
#include "app/main_sequence.h"

#include "app/missing_settings_screen.h"
#include "app/program.h"
#include "app/time_standard_screen.h"
#include "call/dialling.h"
#include "call/time_call_dialogue.h"
#include "editor/settings_editor.h"
#include "errors/error_trap.h"
#include "errors/fatal_report.h"
#include "settings/settings_file.h"
#include "terminal/manual_terminal.h"

namespace horodial {

namespace {

EntryPoint RunEntry(Program& program, EntryPoint point) {
  switch (point) {
    case EntryPoint::StartUp:
      return StartUp(program);
    case EntryPoint::RestartFromSettings:
      return RestartFromSettings(program);
    case EntryPoint::ReopenLink:
      return ReopenLink(program);
    case EntryPoint::AfterCall:
      return AfterCall(program);
    case EntryPoint::MenuEntry:
      return MenuEntry(program);
    case EntryPoint::MissingSettingsScreen:
      return MissingSettingsScreen(program);
    case EntryPoint::SelectTimeStandard:
      return SelectTimeStandard(program);
    case EntryPoint::DialService:
      return DialService(program);
    case EntryPoint::TimeCallDialogue:
      return TimeCallDialogue(program);
    case EntryPoint::ManualTerminal:
      return ManualTerminal(program);
    case EntryPoint::ReviseSettings:
      return ReviseSettings(program);
    case EntryPoint::SettingsEditorHeadings:
      return SettingsEditorHeadings(program);
    case EntryPoint::EndProgram:
      break;
  }
  return EntryPoint::EndProgram;
}

// A failure outside any failable unit can only continue at a named point;
// a retry or a go-on has nothing to act on, so it ends the run.
EntryPoint AfterStrayFailure(Program& program, const Failure& failure) {
  // The answer's point has a meaning only with ContinueAt, so the other actions must not reach the
  // return.
  const TrapAnswer answer = HandleFailure(program, failure);
  if (answer.action != TrapAction::ContinueAt) FatalReport(program, failure, program.console.step);
  return answer.point;
}

}  // namespace

int RunProgram(Program& program) {
  EntryPoint point = EntryPoint::StartUp;
  // The outer try also covers the handlers inside the loop and the closing EndProgram call, so a
  // ProgramEnd thrown from there still becomes an exit status.
  try {
    while (point != EntryPoint::EndProgram) {
      try {
        point = RunEntry(program, point);
      } catch (const ContinueAt& jump) {
        point = jump.point;
      } catch (const Failure& failure) {
        point = AfterStrayFailure(program, failure);
      }
    }
    // EndProgram as an entry point only stops the loop; the closing work is done here. The status
    // is read afterwards, so a value set during that work counts.
    EndProgram(program);
    return program.call.exitStatus;
  } catch (const ProgramEnd& end) {
    return end.exitStatus;
  }
}

}  // namespace horodial
