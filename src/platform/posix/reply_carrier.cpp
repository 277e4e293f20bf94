#include "platform/posix/reply_carrier.h"

#include <array>

#include "base/ascii_text.h"

namespace horodial::posix {

namespace {

struct ResultCode {
  std::string_view text;
  bool carrier;
};

constexpr std::array<ResultCode, 5> kResultCodes{{
    {"CONNECT", true},
    {"NO CARRIER", false},
    {"BUSY", false},
    {"NO DIALTONE", false},
    {"NO ANSWER", false},
}};

// Command lines are short; a runaway line is kept only this far.
constexpr std::size_t kLongestCommandLine = 256;

bool EndsLine(char c) { return c == '\r' || c == '\n'; }

// Upper case without spaces, as the modem reads a command line.
std::string CommandLetters(std::string_view line) {
  std::string letters;
  for (const char c : line) {
    if (c != ' ') letters += AsciiUpper(c);
  }
  return letters;
}

bool IsPrefixOfAResultCode(std::string_view start) {
  for (const ResultCode& code : kResultCodes) {
    if (code.text.starts_with(start)) return true;
  }
  return false;
}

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
  for (const char c : bytes) ReceivedChar(c);
}

void ReplyCarrier::ReceivedChar(char c) {
  if (EndsLine(c)) {
    receivedLine_.clear();
    receivedDecided_ = false;
    return;
  }
  if (receivedDecided_) return;
  receivedLine_ += AsciiUpper(c);
  for (const ResultCode& code : kResultCodes) {
    if (receivedLine_ == code.text) {
      carrier_ = code.carrier;
      receivedDecided_ = true;
      return;
    }
  }
  // Text that can no longer become a result code is passed over to the end
  // of its line.
  receivedDecided_ = !IsPrefixOfAResultCode(receivedLine_);
}

bool ReplyCarrier::Written(std::string_view bytes) {
  bool dialled = false;
  for (const char c : bytes) dialled = WrittenChar(c) || dialled;
  return dialled;
}

bool ReplyCarrier::WrittenChar(char c) {
  if (!EndsLine(c)) {
    if (writtenLine_.size() < kLongestCommandLine) writtenLine_ += c;
    return false;
  }
  const std::string line = std::move(writtenLine_);
  writtenLine_.clear();
  if (IsHangUpCommand(line)) carrier_ = false;
  return IsDialCommand(line);
}

void ReplyCarrier::HangUp() { carrier_ = false; }

}  // namespace horodial::posix
