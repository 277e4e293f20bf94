/*
 * Places a call and decides what follows it. DialService counts the call, clears an old one off
 * the line, dials and reads the modem's first answer before CarrierWait takes over. A connection
 * leads straight into the service's dialogue; a failure passes through UnableToComplete, which
 * asks for another dial or ends the attempts. The call count and the number to dial live in
 * run.call, so they carry over from one attempt to the next.
 */
#include "call/dialling.h"

#include <string>

#include "base/cp437_codes.h"
#include "base/redial_counter.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "call/call_state.h"
#include "call/call_still_up.h"
#include "call/carrier_wait.h"
#include "call/first_call_notes.h"
#include "call/info_call_dialogue.h"
#include "call/stopped_by_user.h"
#include "call/time_call_dialogue.h"
#include "call/time_line_list.h"
#include "clock/timing.h"
#include "modem/command_answer.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "settings/zone_table.h"

namespace horodial {

namespace {

// The modem's escape went unanswered: a dial command now would go into the
// call still up.
constexpr std::string_view kLineMayBeUp = "The line may still be up";

void DrawDialScreen(CallRun run) {
  DrawFrameBox(run.console.screen, 9);
  run.console.SetColour(run.console.colours.highlightColour);
  PrintAt(run.console.screen, 7, 5, "Dialing " + std::string(ServiceName(run)));
  if (RedialInProgress(run.console.mode)) {
    run.console.SetColour(run.console.colours.highlightColour);
    PrintAt(run.console.screen, 9, 5,
            "Redial Try # " + std::string(" ") + std::to_string(RedialTryNumber(run.console.mode)));
  }
}

// A Hayes modem abandons a dial at any character it receives, so the next
// command finds it in command mode.
void AbortDial(CallRun run) { SendChars(run, "\r"); }

// why: what the log adds after "Unable to Complete Call: ".
EntryPoint UnableToComplete(CallRun run, std::string_view why) {
  LogEvent(run, "Unable to Complete Call: " + std::string(why));
  run.console.screen.Beep();
  run.console.SetColour(run.console.colours.highlightColour);
  PrintAt(run.console.screen, 9, 5, "Unable to Complete Call");
  WaitSeconds(run, kFailedCallPause);
  run.console.screen.Clear();
  // The order matters: while the list yields another number, the test stops there and no redial is
  // used up.
  if (TakeNextTimeLine(run.call) || TakeRedial(run.console.mode)) {
    return EntryPoint::DialService;
  }
  return EntryPoint::AfterCall;
}

// A refusal in the first answer line has not been shown yet; one met during the carrier wait is
// simply drawn again on the same row.
EntryPoint RefusedBy(CallRun run, ModemResult result) {
  ShowModemResult(run.console, result);
  return UnableToComplete(run, ResultText(result));
}

// Only a timeout or Esc leaves the modem still dialling, so only those two abort the dial. The
// result may be read for kRefused alone, as the other outcomes leave it empty.
EntryPoint AfterTheWait(CallRun run, const CarrierWaitEnd& end) {
  switch (end.outcome) {
    case CarrierOutcome::kConnected:
      return ServiceConnected(run);
    case CarrierOutcome::kRefused:
      return RefusedBy(run, *end.result);
    case CarrierOutcome::kTimedOut:
      AbortDial(run);
      return UnableToComplete(run, "no carrier within 60 s");
    case CarrierOutcome::kStopped:
      AbortDial(run);
      break;
  }
  return StoppedByUser(run);
}

// An unattended run counts its calls; with a limit set, the one after the
// last allowed is not made.
bool CallsUsedUp(CallRun run) {
  if (run.console.mode.autoMode == kFalse) return false;
  const int limit = run.call.options.maxCalls;
  // With a limit of 3 the calls raise the count to 1, 2 and 3, and the fourth attempt finds 3 >= 3
  // and is not made. A limit of 0 still counts but never stops.
  if (limit > 0 && run.call.callsMade >= limit) return true;
  ++run.call.callsMade;
  return false;
}

EntryPoint GiveUp(CallRun run) {
  CloseAllFiles(run);
  run.console.endMessage = "gave up after " + std::to_string(run.call.callsMade) +
                           " calls that did not set the clock (--max-calls)";
  LogEvent(run, run.console.endMessage);
  // timeRefused describes the last call made, so a refusal in an earlier call does not by itself
  // give status 8.
  run.call.exitStatus = run.call.timeRefused ? kExitTimeRefused : 1;
  return EntryPoint::EndProgram;
}

}  // namespace

EntryPoint DialService(CallRun run) {
  StepScope scope(run.console.step, kLineOpenStep);
  // This test also counts the call, so it must run just once per attempt. An attempt that fails
  // before dialling has been counted too.
  if (CallsUsedUp(run)) return GiveUp(run);
  DrawDialScreen(run);
  ShowFirstCallNotes(run);
  // Worked out afresh for each dial, since the decoding of the time signal later reads zoneOffset
  // from the record.
  RunFailable(
      run, [&] { run.settings.record.zoneOffset = ZoneOffset(run.settings.record.timeStandard); });
  if (!EndCallStillUp(run)) {
    PrintAt(run.console.screen, 8, 5, kLineMayBeUp);
    return UnableToComplete(run, "the line may still be up: the modem did not answer its escape");
  }
  const std::string dial = DialPrefix(run) + run.call.numberToDial;
  LogEvent(run, std::string(run.call.timeSetCall != kFalse ? "time" : "information") +
                    " call: dialling " + dial);
  SendLine(run, dial);
  // A modem without echo says nothing until the call is decided.
  const CommandAnswer answer = ReadFirstAnswerLine(run);
  // With echo on, the command itself should come back, so silence is a failure. Without echo it is
  // one only if the wait was stopped.
  RunFailable(run, [&] {
    if (!answer.answered && (run.line.serialLine.commandEcho || answer.stopped))
      RaiseFailure(failure::kModemSilentAtDial);
  });
  // Any other result, or none, leaves the call undecided and goes on to the carrier wait.
  if (answer.result && EndsTheDial(*answer.result)) return RefusedBy(run, *answer.result);
  return AfterTheWait(run, CarrierWait(run));
}

// With a list of numbers the log names the one that answered.
EntryPoint ServiceConnected(CallRun run) {
  const bool fromList = run.call.timeSetCall != kFalse && run.call.options.timeLines.size() > 1;
  LogEvent(run, fromList ? "connected to " + run.call.numberToDial : "connected");
  TextScreen& screen = run.console.screen;
  screen.Clear();
  const std::string name =
      run.call.options.service == ServiceChoice::kNist && run.call.timeSetCall != kFalse
          ? "NIST Automated Computer Time Service"
          : "US Naval Observatory";
  // The fixed text around the name takes 16 characters, so the banner is 71 wide. "US Naval
  // Observatory" has 20, which leaves 35 stars: 18 on the left and 17 on the right.
  const std::size_t stars = 71 - 16 - name.size();
  PrintAt(screen, 1, 1,
          std::string(stars - stars / 2, '*') + "  Connected to " + name + " " +
              std::string(stars / 2, '*'));
  // The window starts below row 1 so that the dialogue's text leaves the banner standing.
  screen.SetWindow(2, 24);
  run.console.SetColour(run.console.colours.normalColour);
  if (run.call.timeSetCall != kFalse) return TimeCallDialogue(run);
  return InfoCallDialogue(run);
}

}  // namespace horodial
