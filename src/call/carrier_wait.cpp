#include "call/carrier_wait.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/cp437_codes.h"
#include "call/call_state.h"
#include "clock/timing.h"
#include "modem/command_answer.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "screen/ordered_wait.h"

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

void ShowWaited(CallRun run, std::int32_t start, int& shown) {
  const double left = SecondsLeft(run, start, kCarrierWaitSeconds);
  const int waited = std::clamp(kCarrierWaitSeconds - static_cast<int>(std::ceil(left)), 0, 60);
  if (waited == shown) return;
  shown = waited;
  const std::string seconds = std::to_string(waited);
  run.console.SetColour(run.console.colours.highlightColour);
  PrintAt(run.console.screen, kWaitedRow, kTextColumn,
          "Waiting for carrier: " + std::string(seconds.size() < 2 ? " " : "") + seconds +
              " s   Esc stops the call");
}

// A reply line during the wait: a result code is shown, and one that
// refuses the call ends the wait.
std::optional<CarrierWaitEnd> TakeReply(CallRun run, const ReadLimit& limit) {
  const ReplyEnd end = ReadModemReply(run, run.line.replyText, kReplySeconds, nullptr, limit);
  if (end == ReplyEnd::kEsc) return CarrierWaitEnd{CarrierOutcome::kStopped, std::nullopt};
  if (run.line.replyText.empty()) return std::nullopt;
  LogReply(run, run.line.replyText);
  const std::optional<ModemResult> result = ResultCodeOf(run.line.replyText);
  if (!result) return std::nullopt;
  ShowModemResult(run.console, *result);
  if (EndsTheDial(*result)) return CarrierWaitEnd{CarrierOutcome::kRefused, result};
  return std::nullopt;
}

}  // namespace

void ShowModemResult(Console& console, ModemResult result) {
  std::string text(ResultText(result));
  text.resize(kResultWidth, ' ');
  console.SetColour(console.colours.highlightColour);
  PrintAt(console.screen, kResultRow, kTextColumn, text);
}

// The tests of each pass in their order; the Esc test looks at the key
// read in the pass before.
CarrierWaitEnd CarrierWait(CallRun run) {
  const std::int32_t start = TimeoutStart(run, kCarrierWaitSeconds);
  // A reply that never ends its line is cut one silence after the wait.
  const ReadLimit limit = ReadLimitFromNow(run, kCarrierWaitSeconds + kReplySeconds);
  int shown = -1;
  using End = std::optional<CarrierWaitEnd>;
  std::string& key = run.console.lastKey;
  return AwaitFirst<CarrierWaitEnd>(
      run.console,
      {[&]() -> End {
         ShowWaited(run, start, shown);
         if (!TimeoutRunning(start, kCarrierWaitSeconds, SecondsNow(run)))
           return CarrierWaitEnd{CarrierOutcome::kTimedOut, std::nullopt};
         return std::nullopt;
       },
       [&]() -> End {
         if (CharsWaiting(run) >= 1) return TakeReply(run, limit);
         return std::nullopt;
       },
       [&]() -> End {
         if (CarrierDetected(run)) return CarrierWaitEnd{CarrierOutcome::kConnected, std::nullopt};
         return std::nullopt;
       },
       [&]() -> End {
         if (key == kEscKey) return CarrierWaitEnd{CarrierOutcome::kStopped, std::nullopt};
         key = run.console.platform.keyboard.PollKey();
         return std::nullopt;
       }},
      // A key other than Esc: the next pass at once, which tests it.
      {[&] {
         if (!key.empty()) return Delay::zero();
         return std::min<Delay>(kCarrierLook, UntilPastDeadline(run, start, kCarrierWaitSeconds));
       },
       WakeOn::KeysAndLine});
}

}  // namespace horodial
