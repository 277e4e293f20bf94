#include "call/info_call_dialogue.h"

#include <optional>

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "call/call_context.h"
#include "call/call_ends.h"
#include "call/dialling.h"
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

bool PhaseOver(CallContext& program, std::int32_t start) {
  return !TimeoutRunning(start, kPhaseSeconds, SecondsNow(program));
}

// Phase 1: until a reply holds identPrompt (nothing then), or the end of
// the call. A service that stays silent through a whole read ends the call
// as a missing sign-on; only Esc stops it.
std::optional<EntryPoint> AwaitSignOn(CallContext& program) {
  const std::int32_t start = TimeoutStart(program, kPhaseSeconds);
  const ReadLimit limit = ReadLimitFromNow(program, kPhaseSeconds + kLineSilence);
  program.lineReceived = kFalse;
  for (;;) {
    if (PhaseOver(program, start)) return FinishFailedCall(program, kNoSignOn);
    const ReplyEnd end = ReadModemReply(program, program.replyText, kLineSilence, nullptr, limit);
    program.screen.PrintLine(program.replyText);
    if (end == ReplyEnd::kEsc) return StoppedByUser(program);
    if (program.lineReceived == kFalse) return FinishFailedCall(program, kNoSignOn);
    if (Contains(program.replyText, program.settings.identPrompt)) {
      program.lineReceived = kTrue;
      return std::nullopt;
    }
  }
}

// Phase 2: the identification, its echo read (one silence at most), then
// lines until one with an asterisk or the end of the phase. Any whole line, or "HELLO", is the
// acknowledgement.
EntryPoint AwaitAcknowledgement(CallContext& program) {
  SendLine(program, program.settings.identString);
  ReadModemReply(program, program.replyText, kLineSilence, nullptr,
                 ReadLimitFromNow(program, kLineSilence));
  program.screen.Print(program.replyText);
  const std::int32_t start = TimeoutStart(program, kAcknowledgementMarkSeconds);
  const ReadLimit limit = ReadLimitFromNow(program, kPhaseSeconds + kLineSilence);
  program.lineReceived = kFalse;
  while (!PhaseOver(program, start)) {
    ReadModemReply(program, program.replyText, kLineSilence, nullptr, limit);
    program.screen.PrintLine(program.replyText);
    if (Contains(program.replyText, "HELLO")) program.lineReceived = kTrue;
    if (Contains(program.replyText, "*")) break;
  }
  if (program.lineReceived != kFalse) return EntryPoint::ManualTerminal;
  return FinishFailedCall(program, kNoAcknowledgement);
}

}  // namespace

EntryPoint InfoCallDialogue(CallContext& program) {
  StepScope scope(program.step, kLineOpenStep);
  if (const std::optional<EntryPoint> callEnd = AwaitSignOn(program)) return *callEnd;
  return AwaitAcknowledgement(program);
}

}  // namespace horodial
