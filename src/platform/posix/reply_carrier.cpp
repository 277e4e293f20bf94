#include "platform/posix/reply_carrier.h"

#include "base/ascii_text.h"

namespace horodial::posix {

namespace {

// What returns a modem in a call to command mode, after a guard time.
constexpr std::string_view kEscape = "+++";

// Command lines are short; a runaway line is kept only this far.
constexpr std::size_t kLongestCommandLine = 256;

bool EndsLine(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool IsDialCommand(std::string_view line) {
  const std::string letters = CommandLetters(line);
  if (!letters.starts_with("AT")) return false;
  // D dials unless it is the &D option (what DTR does).
  for (std::size_t i = 2; i < letters.size(); ++i) {
    if (letters[i] == 'D' && letters[i - 1] != '&') return true;
  }
  return false;
}

bool IsHangUpCommand(std::string_view line) {
  const std::string letters = CommandLetters(line);
  return letters == "ATH" || letters == "ATH0";
}

void ReplyCarrier::Received(std::string_view bytes) {
  for (const char c : bytes) {
    if (const std::optional<ModemResult> result = received_.Take(c)) ReceivedResult(*result);
  }
}

void ReplyCarrier::ReceivedResult(ModemResult result) {
  switch (result) {
    case ModemResult::kConnect:
      carrier_ = true;
      break;
    case ModemResult::kNoCarrier:
    case ModemResult::kBusy:
    case ModemResult::kNoDialtone:
    case ModemResult::kNoAnswer:
      carrier_ = false;
      break;
    case ModemResult::kOk:
      if (hangUpSent_) carrier_ = false;
      break;
    case ModemResult::kRing:
    case ModemResult::kError:
      break;
  }
  hangUpSent_ = false;  // whatever the code, it was the answer
}

bool ReplyCarrier::Written(std::string_view bytes) {
  bool dialled = false;
  for (const char c : bytes) dialled = WrittenChar(c) || dialled;
  return dialled;
}

bool ReplyCarrier::WrittenChar(char c) {
  if (!EndsLine(c)) {
    if (writtenLine_.size() < kLongestCommandLine) writtenLine_ += c;
    if (writtenLine_.ends_with(kEscape)) writtenLine_.clear();
    return false;
  }
  const std::string line = std::move(writtenLine_);
  writtenLine_.clear();
  if (IsHangUpCommand(line)) hangUpSent_ = true;
  return IsDialCommand(line);
}

// A line cut short by the hang-up is no answer to anything after it: a
// half-received CONNECT must not raise the carrier when the next reply's
// line end completes it.
void ReplyCarrier::HangUp() {
  carrier_ = false;
  hangUpSent_ = false;
  received_ = ResultLines{};
  writtenLine_.clear();
}

}  // namespace horodial::posix
