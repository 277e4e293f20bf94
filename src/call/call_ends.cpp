#include "call/call_ends.h"

#include <string>
#include <utility>

#include "base/redial_counter.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "call/call_context.h"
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

std::string AwaitKey(CallContext& program) {
  program.lastKey.clear();
  program.lastKey = WaitForAnyKey(program);
  return program.lastKey;
}

}  // namespace

EntryPoint FinishTimeCall(CallContext& program) {
  StepScope scope(program.step, kReportStep);
  CloseLine(program);
  RunMode& mode = program.mode;
  if (mode.autoMode != kFalse) {
    program.screen.SetWindowWhole();
    if (!std::exchange(program.callAgain, false) && !TakeRedial(mode)) {
      program.CloseAllFiles();
      program.exitStatus = program.callSucceeded ? 0 : program.timeRefused ? kExitTimeRefused : 1;
      return EntryPoint::EndProgram;
    }
    WaitSeconds(program, kRepeatPause);
    program.screen.Clear();
    return EntryPoint::ReopenLink;
  }
  program.screen.PrintLine("");
  if (TakeRedial(mode)) {
    program.screen.Clear();
    return EntryPoint::ReopenLink;
  }
  InverseBar(program.screen, program.colours, "       Disconnected        ");
  InverseBar(program.screen, program.colours, "Press any key to continue..");
  AwaitKey(program);
  program.screen.SetWindowWhole();
  program.screen.Clear();
  CentreText(program.screen, 12, "Housecleaning - Hang in There!!");
  return EntryPoint::RestartFromSettings;
}

EntryPoint FinishFailedCall(CallContext& program, std::string_view message, std::string_view why) {
  StepScope scope(program.step, kReportStep);
  LogEvent(program,
           why.empty() ? std::string(message) : std::string(message) + ": " + std::string(why));
  program.SetColour(program.colours.highlightColour);
  program.screen.PrintLine(message);
  program.SetColour(program.colours.normalColour);
  if (CharsWaiting(program) >= 1) AwaitModemData(program);
  SendLine(program, std::string(1, kEndOfTransmission));
  program.screen.PrintLine("");
  RunMode& mode = program.mode;
  if (TakeNextTimeLine(program) || TakeRedial(mode)) {
    program.screen.Clear();
    return EntryPoint::DialService;
  }
  program.screen.PrintLine("Disconnected - Press any key to Continue");
  AwaitKey(program);
  program.screen.SetWindowWhole();
  return EntryPoint::AfterCall;
}

}  // namespace horodial
