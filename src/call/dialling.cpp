#include "call/dialling.h"

#include <string>

#include "base/cp437_codes.h"
#include "base/redial_counter.h"
#include "base/step_numbers.h"
#include "call/call_context.h"
#include "call/call_still_up.h"
#include "call/first_call_notes.h"
#include "call/info_call_dialogue.h"
#include "call/time_call_dialogue.h"
#include "clock/timing.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "settings/zone_table.h"

namespace horodial {

namespace {

constexpr std::int16_t kCarrierWaitSeconds = 60;
constexpr std::int16_t kFailedCallPause = 5;

enum class CarrierOutcome { Connected, TimedOut, Stopped };

void DrawDialScreen(CallContext& program) {
  DrawFrameBox(program.screen, 9);
  program.SetColour(program.colours.highlightColour);
  PrintAt(program.screen, 7, 5, "Dialing U.S. Naval Observatory");
  if (RedialInProgress(program.state)) {
    program.SetColour(program.colours.highlightColour);
    PrintAt(program.screen, 9, 5,
            "Redial Try # " + std::string(" ") + std::to_string(RedialTryNumber(program.state)));
  }
}

// The tests of each pass in their order; the Esc test looks at the key
// read in the pass before.
CarrierOutcome CarrierWait(CallContext& program) {
  const std::int32_t start = TimeoutStart(program, kCarrierWaitSeconds);
  for (;;) {
    if (!TimeoutRunning(start, kCarrierWaitSeconds, SecondsNow(program)))
      return CarrierOutcome::TimedOut;
    if (CharsWaiting(program) >= 1) AwaitModemData(program);
    if (CarrierDetected(program)) return CarrierOutcome::Connected;
    if (program.state.lastKey == kEscKey) return CarrierOutcome::Stopped;
    program.state.lastKey = program.platform.keyboard.PollKey();
    if (program.state.lastKey.empty()) {
      Idle(program,
           std::min<Delay>(std::chrono::milliseconds(100),
                           UntilPastDeadline(program, start, kCarrierWaitSeconds)),
           WakeOn::KeysAndLine);
    }
  }
}

EntryPoint UnableToComplete(CallContext& program) {
  LogEvent(program, "Unable to Complete Call: no carrier within 60 s");
  program.screen.Beep();
  program.SetColour(program.colours.highlightColour);
  PrintAt(program.screen, 9, 5, "Unable to Complete Call");
  WaitSeconds(program, kFailedCallPause);
  program.screen.Clear();
  if (TakeRedial(program.state)) {
    return EntryPoint::DialService;
  }
  return EntryPoint::AfterCall;
}

// An unattended run counts its calls; with a limit set, the one after the
// last allowed is not made.
bool CallsUsedUp(CallContext& program) {
  if (program.state.autoMode == kFalse) return false;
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
  program.exitStatus = 1;
  return EntryPoint::EndProgram;
}

}  // namespace

EntryPoint StoppedByUser(CallContext& program) {
  LogEvent(program, "Stopped by User");
  program.screen.Beep();
  program.CloseAllFiles();
  EndRedials(program.state);
  program.state.autoMode = kFalse;
  program.SetColour(program.colours.highlightColour);
  PrintAt(program.screen, 9, 5, "Stopped by User");
  WaitSeconds(program, kFailedCallPause);
  program.screen.Clear();
  return EntryPoint::AfterCall;
}

EntryPoint DialService(CallContext& program) {
  program.step = kLineOpenStep;
  if (CallsUsedUp(program)) return GiveUp(program);
  DrawDialScreen(program);
  ShowFirstCallNotes(program);
  RunFailable(program,
              [&] { program.settings.zoneOffset = ZoneOffset(program.settings.timeStandard); });
  EndCallStillUp(program);
  const std::string dial = program.settings.dialString + program.state.numberToDial;
  LogEvent(program, std::string(program.state.timeSetCall != kFalse ? "time" : "information") +
                        " call: dialling " + dial);
  SendLine(program, dial);
  ReadModemReply(program, program.replyText, 3);
  RunFailable(program, [&] {
    if (program.replyText.empty()) RaiseFailure(failure::kModemSilentAtDial);
  });
  switch (CarrierWait(program)) {
    case CarrierOutcome::Connected:
      return ServiceConnected(program);
    case CarrierOutcome::TimedOut:
      return UnableToComplete(program);
    case CarrierOutcome::Stopped:
      break;
  }
  return StoppedByUser(program);
}

EntryPoint ServiceConnected(CallContext& program) {
  LogEvent(program, "connected");
  TextScreen& screen = program.screen;
  screen.Clear();
  PrintAt(screen, 1, 1,
          std::string(18, '*') + "  Connected to US Naval Observatory " + std::string(17, '*'));
  screen.SetWindow(2, 24);
  program.SetColour(program.colours.normalColour);
  if (program.state.timeSetCall != kFalse) return TimeCallDialogue(program);
  return InfoCallDialogue(program);
}

}  // namespace horodial
