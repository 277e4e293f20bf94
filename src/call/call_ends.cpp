/*
 * Winds up a call and picks the entry point where the main sequence continues. FinishTimeCall
 * closes the line, then repeats the call, ends an unattended run with an exit status, or waits for
 * a key and restarts from the settings. FinishFailedCall reports the reason and sends an
 * end-of-transmission character before it dials again or waits for a key. Both draw on the same
 * redial counter.
 */
#include "call/call_ends.h"

#include <string>
#include <utility>

#include "base/redial_counter.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "call/call_state.h"
#include "call/time_line_list.h"
#include "clock/timing.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

constexpr char kEndOfTransmission = '\x04';
constexpr std::int16_t kRepeatPause = 2;

// Text in inverse on the row, the rest of the row ended in normal colours.
void InverseBar(TextScreen& screen, const ColourScheme& colours, std::string_view text) {
  UseColour(screen, colours.inverseColour);
  screen.Print(text);
  UseColour(screen, colours.normalColour);
  screen.PrintLine("");
}

std::string AwaitKey(CallRun run) {
  // Emptied first so that no earlier key stays in lastKey during the wait.
  run.console.lastKey.clear();
  run.console.lastKey = WaitForAnyKey(run);
  return run.console.lastKey;
}

}  // namespace

EntryPoint FinishTimeCall(CallRun run) {
  StepScope scope(run.console.step, kReportStep);
  CloseLine(run);
  RunMode& mode = run.console.mode;
  if (mode.autoMode != kFalse) {
    run.console.screen.SetWindowWhole();
    // The exchange clears callAgain, so one request gives one repeat, and the short circuit means
    // that repeat costs no redial.
    if (!std::exchange(run.call.callAgain, false) && !TakeRedial(mode)) {
      CloseAllFiles(run);
      // Success wins over a refused time; any other outcome ends the run with 1.
      run.call.exitStatus = run.call.callSucceeded ? 0
                            : run.call.timeRefused ? kExitTimeRefused
                                                   : 1;
      return EntryPoint::EndProgram;
    }
    WaitSeconds(run, kRepeatPause);
    run.console.screen.Clear();
    return EntryPoint::ReopenLink;
  }
  run.console.screen.PrintLine("");
  if (TakeRedial(mode)) {
    run.console.screen.Clear();
    return EntryPoint::ReopenLink;
  }
  InverseBar(run.console.screen, run.console.colours, "       Disconnected        ");
  InverseBar(run.console.screen, run.console.colours, "Press any key to continue..");
  AwaitKey(run);
  run.console.screen.SetWindowWhole();
  run.console.screen.Clear();
  CentreText(run.console.screen, 12, "Housecleaning - Hang in There!!");
  return EntryPoint::RestartFromSettings;
}

EntryPoint FinishFailedCall(CallRun run, std::string_view message, std::string_view why) {
  StepScope scope(run.console.step, kReportStep);
  LogEvent(run,
           why.empty() ? std::string(message) : std::string(message) + ": " + std::string(why));
  run.console.SetColour(run.console.colours.highlightColour);
  run.console.screen.PrintLine(message);
  run.console.SetColour(run.console.colours.normalColour);
  if (CharsWaiting(run) >= 1) AwaitModemData(run);
  SendLine(run, std::string(1, kEndOfTransmission));
  run.console.screen.PrintLine("");
  RunMode& mode = run.console.mode;
  // TakeNextTimeLine is asked first, so a redial is spent only when it returns false.
  if (TakeNextTimeLine(run.call) || TakeRedial(mode)) {
    run.console.screen.Clear();
    // This path has not called CloseLine, so it continues at dialling, where FinishTimeCall has to
    // reopen the link.
    return EntryPoint::DialService;
  }
  run.console.screen.PrintLine("Disconnected - Press any key to Continue");
  AwaitKey(run);
  run.console.screen.SetWindowWhole();
  return EntryPoint::AfterCall;
}

}  // namespace horodial
