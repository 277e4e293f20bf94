#include "call/info_call_dialogue.h"

#include <optional>

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "call/call_ends.h"
#include "call/call_state.h"
#include "call/stopped_by_user.h"
#include "clock/timing.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"

namespace horodial {

namespace {

constexpr std::int16_t kPhaseSeconds = 20;
// The acknowledgement's start mark is taken as for a minute; its phase
// still ends after kPhaseSeconds.
constexpr std::int16_t kAcknowledgementMarkSeconds = 60;
constexpr std::int16_t kLineSilence = 30;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool PhaseOver(CallRun run, std::int32_t start) {
  return !TimeoutRunning(start, kPhaseSeconds, SecondsNow(run));
}

// Phase 1: until a reply holds identPrompt (nothing then), or the end of
// the call. A service that stays silent through a whole read ends the call
// as a missing sign-on; only Esc stops it.
std::optional<EntryPoint> AwaitSignOn(CallRun run) {
  const std::int32_t start = TimeoutStart(run, kPhaseSeconds);
  const ReadLimit limit = ReadLimitFromNow(run, kPhaseSeconds + kLineSilence);
  run.line.lineReceived = kFalse;
  for (;;) {
    if (PhaseOver(run, start)) return FinishFailedCall(run, kNoSignOn);
    const ReplyEnd end = ReadModemReply(run, run.line.replyText, kLineSilence, nullptr, limit);
    run.console.screen.PrintLine(run.line.replyText);
    if (end == ReplyEnd::kEsc) return StoppedByUser(run);
    if (run.line.lineReceived == kFalse) return FinishFailedCall(run, kNoSignOn);
    if (Contains(run.line.replyText, run.settings.record.identPrompt)) {
      run.line.lineReceived = kTrue;
      return std::nullopt;
    }
  }
}

// Phase 2: the identification, its echo read (one silence at most), then
// lines until one with an asterisk or the end of the phase. Any whole line, or "HELLO", is the
// acknowledgement.
EntryPoint AwaitAcknowledgement(CallRun run) {
  SendLine(run, run.settings.record.identString);
  ReadModemReply(run, run.line.replyText, kLineSilence, nullptr,
                 ReadLimitFromNow(run, kLineSilence));
  run.console.screen.Print(run.line.replyText);
  const std::int32_t start = TimeoutStart(run, kAcknowledgementMarkSeconds);
  const ReadLimit limit = ReadLimitFromNow(run, kPhaseSeconds + kLineSilence);
  run.line.lineReceived = kFalse;
  while (!PhaseOver(run, start)) {
    ReadModemReply(run, run.line.replyText, kLineSilence, nullptr, limit);
    run.console.screen.PrintLine(run.line.replyText);
    if (Contains(run.line.replyText, "HELLO")) run.line.lineReceived = kTrue;
    if (Contains(run.line.replyText, "*")) break;
  }
  if (run.line.lineReceived != kFalse) return EntryPoint::ManualTerminal;
  return FinishFailedCall(run, kNoAcknowledgement);
}

}  // namespace

EntryPoint InfoCallDialogue(CallRun run) {
  StepScope scope(run.console.step, kLineOpenStep);
  if (const std::optional<EntryPoint> callEnd = AwaitSignOn(run)) return *callEnd;
  return AwaitAcknowledgement(run);
}

}  // namespace horodial
