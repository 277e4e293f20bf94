#include "call/carrier_wait.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/cp437_codes.h"
#include "call/call_context.h"
#include "clock/timing.h"
#include "modem/command_answer.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

constexpr std::int16_t kCarrierWaitSeconds = 60;
constexpr std::int16_t kReplySeconds = 3;
// DCD can change without a character or a key to wake the wait.
constexpr Delay kCarrierLook = std::chrono::milliseconds(100);

// Rows of the dial screen that nothing else uses, inside its frame.
constexpr int kResultRow = 8;
constexpr int kWaitedRow = 14;
constexpr int kTextColumn = 5;
constexpr std::size_t kResultWidth = 24;

void ShowWaited(CallContext& program, std::int32_t start, int& shown) {
  const double left = SecondsLeft(program, start, kCarrierWaitSeconds);
  const int waited = std::clamp(kCarrierWaitSeconds - static_cast<int>(std::ceil(left)), 0, 60);
  if (waited == shown) return;
  shown = waited;
  const std::string seconds = std::to_string(waited);
  program.SetColour(program.colours.highlightColour);
  PrintAt(program.screen, kWaitedRow, kTextColumn,
          "Waiting for carrier: " + std::string(seconds.size() < 2 ? " " : "") + seconds +
              " s   Esc stops the call");
}

// A reply line during the wait: a result code is shown, and one that
// refuses the call ends the wait.
std::optional<CarrierWaitEnd> TakeReply(CallContext& program, const ReadLimit& limit) {
  const ReplyEnd end = ReadModemReply(program, program.replyText, kReplySeconds, nullptr, limit);
  if (end == ReplyEnd::kEsc) return CarrierWaitEnd{CarrierOutcome::kStopped, std::nullopt};
  if (program.replyText.empty()) return std::nullopt;
  LogReply(program, program.replyText);
  const std::optional<ModemResult> result = ResultCodeOf(program.replyText);
  if (!result) return std::nullopt;
  ShowModemResult(program, *result);
  if (EndsTheDial(*result)) return CarrierWaitEnd{CarrierOutcome::kRefused, result};
  return std::nullopt;
}

}  // namespace

void ShowModemResult(CallContext& program, ModemResult result) {
  std::string text(ResultText(result));
  text.resize(kResultWidth, ' ');
  program.SetColour(program.colours.highlightColour);
  PrintAt(program.screen, kResultRow, kTextColumn, text);
}

// The tests of each pass in their order; the Esc test looks at the key
// read in the pass before.
CarrierWaitEnd CarrierWait(CallContext& program) {
  const std::int32_t start = TimeoutStart(program, kCarrierWaitSeconds);
  // A reply that never ends its line is cut one silence after the wait.
  const ReadLimit limit = ReadLimitFromNow(program, kCarrierWaitSeconds + kReplySeconds);
  int shown = -1;
  for (;;) {
    ShowWaited(program, start, shown);
    if (!TimeoutRunning(start, kCarrierWaitSeconds, SecondsNow(program)))
      return {CarrierOutcome::kTimedOut, std::nullopt};
    if (CharsWaiting(program) >= 1) {
      if (const std::optional<CarrierWaitEnd> end = TakeReply(program, limit)) return *end;
    }
    if (CarrierDetected(program)) return {CarrierOutcome::kConnected, std::nullopt};
    if (program.lastKey == kEscKey) return {CarrierOutcome::kStopped, std::nullopt};
    program.lastKey = program.platform.keyboard.PollKey();
    if (program.lastKey.empty()) {
      Idle(program,
           std::min<Delay>(kCarrierLook, UntilPastDeadline(program, start, kCarrierWaitSeconds)),
           WakeOn::KeysAndLine);
    }
  }
}

}  // namespace horodial
