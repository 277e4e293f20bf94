#include "call/dialling.h"

#include <string>

#include "base/cp437_codes.h"
#include "base/redial_counter.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "call/call_context.h"
#include "call/call_still_up.h"
#include "call/carrier_wait.h"
#include "call/first_call_notes.h"
#include "call/info_call_dialogue.h"
#include "call/time_call_dialogue.h"
#include "call/time_line_list.h"
#include "clock/timing.h"
#include "modem/command_answer.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "settings/zone_table.h"

namespace horodial {

namespace {

constexpr std::int16_t kFailedCallPause = 5;

// The modem's escape went unanswered: a dial command now would go into the
// call still up.
constexpr std::string_view kLineMayBeUp = "The line may still be up";

void DrawDialScreen(CallContext& program) {
  DrawFrameBox(program.screen, 9);
  program.SetColour(program.colours.highlightColour);
  PrintAt(program.screen, 7, 5, "Dialing " + std::string(ServiceName(program)));
  if (RedialInProgress(program.mode)) {
    program.SetColour(program.colours.highlightColour);
    PrintAt(program.screen, 9, 5,
            "Redial Try # " + std::string(" ") + std::to_string(RedialTryNumber(program.mode)));
  }
}

// A Hayes modem abandons a dial at any character it receives, so the next
// command finds it in command mode.
void AbortDial(CallContext& program) { SendChars(program, "\r"); }

// why: what the log adds after "Unable to Complete Call: ".
EntryPoint UnableToComplete(CallContext& program, std::string_view why) {
  LogEvent(program, "Unable to Complete Call: " + std::string(why));
  program.screen.Beep();
  program.SetColour(program.colours.highlightColour);
  PrintAt(program.screen, 9, 5, "Unable to Complete Call");
  WaitSeconds(program, kFailedCallPause);
  program.screen.Clear();
  if (TakeNextTimeLine(program) || TakeRedial(program.mode)) {
    return EntryPoint::DialService;
  }
  return EntryPoint::AfterCall;
}

EntryPoint RefusedBy(CallContext& program, ModemResult result) {
  ShowModemResult(program, result);
  return UnableToComplete(program, ResultText(result));
}

EntryPoint AfterTheWait(CallContext& program, const CarrierWaitEnd& end) {
  switch (end.outcome) {
    case CarrierOutcome::kConnected:
      return ServiceConnected(program);
    case CarrierOutcome::kRefused:
      return RefusedBy(program, *end.result);
    case CarrierOutcome::kTimedOut:
      AbortDial(program);
      return UnableToComplete(program, "no carrier within 60 s");
    case CarrierOutcome::kStopped:
      AbortDial(program);
      break;
  }
  return StoppedByUser(program);
}

// An unattended run counts its calls; with a limit set, the one after the
// last allowed is not made.
bool CallsUsedUp(CallContext& program) {
  if (program.mode.autoMode == kFalse) return false;
  const int limit = program.options.maxCalls;
  if (limit > 0 && program.callsMade >= limit) return true;
  ++program.callsMade;
  return false;
}

EntryPoint GiveUp(CallContext& program) {
  program.CloseAllFiles();
  program.endMessage = "gave up after " + std::to_string(program.callsMade) +
                       " calls that did not set the clock (--max-calls)";
  LogEvent(program, program.endMessage);
  program.exitStatus = program.timeRefused ? kExitTimeRefused : 1;
  return EntryPoint::EndProgram;
}

}  // namespace

EntryPoint StoppedByUser(CallContext& program) {
  LogEvent(program, "Stopped by User");
  program.screen.Beep();
  program.CloseAllFiles();
  EndRedials(program.mode);
  program.mode.autoMode = kFalse;
  program.SetColour(program.colours.highlightColour);
  PrintAt(program.screen, 9, 5, "Stopped by User");
  WaitSeconds(program, kFailedCallPause);
  program.screen.Clear();
  return EntryPoint::AfterCall;
}

EntryPoint DialService(CallContext& program) {
  StepScope scope(program.step, kLineOpenStep);
  if (CallsUsedUp(program)) return GiveUp(program);
  DrawDialScreen(program);
  ShowFirstCallNotes(program);
  RunFailable(program,
              [&] { program.settings.zoneOffset = ZoneOffset(program.settings.timeStandard); });
  if (!EndCallStillUp(program)) {
    PrintAt(program.screen, 8, 5, kLineMayBeUp);
    return UnableToComplete(program,
                            "the line may still be up: the modem did not answer its escape");
  }
  const std::string dial = DialPrefix(program) + program.numberToDial;
  LogEvent(program, std::string(program.timeSetCall != kFalse ? "time" : "information") +
                        " call: dialling " + dial);
  SendLine(program, dial);
  // A modem without echo says nothing until the call is decided.
  const CommandAnswer answer = ReadFirstAnswerLine(program);
  RunFailable(program, [&] {
    if (!answer.answered && (program.serialLine.commandEcho || answer.stopped))
      RaiseFailure(failure::kModemSilentAtDial);
  });
  if (answer.result && EndsTheDial(*answer.result)) return RefusedBy(program, *answer.result);
  return AfterTheWait(program, CarrierWait(program));
}

// With a list of numbers the log names the one that answered.
EntryPoint ServiceConnected(CallContext& program) {
  const bool fromList = program.timeSetCall != kFalse && program.options.timeLines.size() > 1;
  LogEvent(program, fromList ? "connected to " + program.numberToDial : "connected");
  TextScreen& screen = program.screen;
  screen.Clear();
  const std::string name =
      program.options.service == ServiceChoice::kNist && program.timeSetCall != kFalse
          ? "NIST Automated Computer Time Service"
          : "US Naval Observatory";
  const std::size_t stars = 71 - 16 - name.size();
  PrintAt(screen, 1, 1,
          std::string(stars - stars / 2, '*') + "  Connected to " + name + " " +
              std::string(stars / 2, '*'));
  screen.SetWindow(2, 24);
  program.SetColour(program.colours.normalColour);
  if (program.timeSetCall != kFalse) return TimeCallDialogue(program);
  return InfoCallDialogue(program);
}

}  // namespace horodial
