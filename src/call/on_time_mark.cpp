#include "call/on_time_mark.h"

#include "call/call_context.h"
#include "modem/reply_reader.h"

namespace horodial {

namespace {

constexpr std::int16_t kMarkSilence = 30;

}  // namespace

bool IsOnTimeMark(std::string_view reply) {
  if (!reply.ends_with('\r')) return false;
  reply.remove_suffix(1);
  const auto first = reply.find_first_not_of(' ');
  return first != std::string_view::npos && reply[first] == '*' &&
         reply.find_first_not_of(' ', first + 1) == std::string_view::npos;
}

bool LastLineFresh(CallContext& program) {
  return program.platform.serial.LastReadAge() <= kFreshLine;
}

MarkOutcome ReadOnTimeMark(CallContext& program, std::string& mark) {
  const ReplyEnd end = ReadModemReply(program, mark, kMarkSilence);
  program.screen.PrintLine(mark);
  if (end == ReplyEnd::kEsc) return MarkOutcome::kStopped;
  // The reader drops a lone carriage return, so a mark keeps its own.
  if (end != ReplyEnd::kLine || !IsOnTimeMark(mark)) return MarkOutcome::kMissing;
  return LastLineFresh(program) ? MarkOutcome::kMark : MarkOutcome::kStale;
}

}  // namespace horodial
