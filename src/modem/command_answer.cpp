#include "modem/command_answer.h"

#include <algorithm>
#include <string>

#include "base/ascii_text.h"
#include "clock/timing.h"
#include "modem/line_state.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"

namespace horodial {

namespace {

constexpr std::int16_t kEchoSeconds = 3;
// Empty lines passed over before an answer counts as missing, so a line
// that only ever ends lines cannot hold a read for ever.
constexpr int kEmptyLinesPassed = 4;
// Lines that may come between the echo and the result (a modem's
// information text), the same bound for the same reason.
constexpr int kLinesBeforeResult = 16;

// A command read also ends at twice its silence, whatever arrives: a modem
// that streams characters without a line end cannot hold it for ever.
ReadLimit CommandReadLimit(LineRun run, std::int16_t silenceSeconds) {
  return ReadLimitFromNow(run, static_cast<std::int16_t>(2 * silenceSeconds));
}

}  // namespace

CommandAnswer ReadFirstAnswerLine(LineRun run) {
  CommandAnswer answer;
  for (int empty = 0; empty < kEmptyLinesPassed; ++empty) {
    const ReplyEnd end = ReadModemReply(run, run.line.replyText, kEchoSeconds, nullptr,
                                        CommandReadLimit(run, kEchoSeconds));
    if (end == ReplyEnd::kEsc) {
      answer.stopped = true;
      return answer;
    }
    if (!run.line.replyText.empty()) {
      LogReply(run, run.line.replyText);
      answer.answered = true;
      answer.result = ResultCodeOf(run.line.replyText);
      answer.echoed = !answer.result;
      return answer;
    }
    if (end == ReplyEnd::kTimeOut) break;
  }
  return answer;
}

std::optional<ModemResult> ReadResultCode(LineRun run, std::int16_t silenceSeconds) {
  for (int line = 0; line < kLinesBeforeResult; ++line) {
    const ReplyEnd end = ReadModemReply(run, run.line.replyText, silenceSeconds, nullptr,
                                        CommandReadLimit(run, silenceSeconds));
    if (end == ReplyEnd::kEsc) break;
    if (!run.line.replyText.empty()) {
      LogReply(run, run.line.replyText);
      if (const auto result = ResultCodeOf(run.line.replyText)) return result;
    }
    if (end == ReplyEnd::kTimeOut) break;
  }
  return std::nullopt;
}

bool AwaitResultCode(LineRun run, std::initializer_list<ModemResult> wanted, std::int16_t seconds) {
  const std::int32_t start = TimeoutStart(run, seconds);
  while (!PastDeadline(start, seconds, SecondsNow(run))) {
    const ReplyEnd end =
        ReadModemReply(run, run.line.replyText, seconds, nullptr, ReadLimit{start, seconds});
    if (end == ReplyEnd::kEsc) return false;
    if (!run.line.replyText.empty()) LogReply(run, run.line.replyText);
    const auto result = ResultCodeOf(run.line.replyText);
    if (result && std::find(wanted.begin(), wanted.end(), *result) != wanted.end()) return true;
    if (end == ReplyEnd::kTimeOut) return false;
  }
  return false;
}

std::optional<bool> EchoSetBy(std::string_view command) {
  const std::string letters = CommandLetters(command);
  if (!letters.starts_with("AT")) return std::nullopt;
  std::optional<bool> echo;
  std::size_t i = 2;
  const auto skipDigits = [&] {
    while (i < letters.size() && AsciiDigit(letters[i])) ++i;
  };
  while (i < letters.size()) {
    const char c = letters[i++];
    if (c == 'D' || c == '+') break;  // a dial string, or extended syntax
    if (c == '&' || c == '%' || c == '\\') {
      if (i < letters.size()) ++i;  // the option's letter
    } else if (c == 'S') {
      skipDigits();
      if (i < letters.size() && (letters[i] == '=' || letters[i] == '?')) ++i;
    } else if (c == 'E') {
      echo = i < letters.size() && letters[i] == '1';  // E alone is E0
    } else if (c == 'Z') {
      echo.reset();  // the stored profile's, whatever it is
    }
    skipDigits();
  }
  return echo;
}

void LogReply(LineRun run, std::string_view reply) {
  if (!run.line.logReplies) return;
  std::string_view line = reply;
  if (line.ends_with('\r')) line.remove_suffix(1);
  LogEvent(run, "modem: " + QuotedText(line));
}

}  // namespace horodial
