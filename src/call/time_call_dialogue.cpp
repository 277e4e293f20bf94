#include "call/time_call_dialogue.h"

#include "base/step_numbers.h"
#include "call/call_context.h"
#include "call/call_ends.h"
#include "call/clock_setting.h"
#include "call/on_time_mark.h"
#include "clock/dos_clock_services.h"
#include "clock/timing.h"
#include "modem/reply_reader.h"

namespace horodial {

namespace {

constexpr std::int16_t kDialogueSeconds = 20;
constexpr std::int16_t kLineSilence = 30;
constexpr std::size_t kShortestLine = 20;

}  // namespace

// Twenty characters before the closing return: a line cut short by one
// digit (19 and its return) is not taken, a whole one that lost its return
// to the silence limit is.
bool LongEnoughWithUtc(std::string_view reply) {
  const std::size_t length = reply.ends_with('\r') ? reply.size() - 1 : reply.size();
  return length >= kShortestLine && reply.find("UTC") != std::string_view::npos;
}

bool OnlyTimeSignalChars(std::string_view line) {
  return line.find_first_not_of(kTimeSignalChars) == std::string_view::npos;
}

EntryPoint TimeCallDialogue(CallContext& program) {
  program.step = kLineOpenStep;
  const std::int32_t start = TimeoutStart(program, kDialogueSeconds);
  for (;;) {
    if (!TimeoutRunning(start, kDialogueSeconds, SecondsNow(program))) {
      return FinishFailedCall(program, kNoTimeSignal);
    }
    const ReplyEnd end = ReadModemReply(program, program.replyText, kLineSilence);
    program.screen.Print(program.replyText);
    if (!LongEnoughWithUtc(program.replyText)) continue;
    // A line that waited in the receive buffer while the program was held
    // up announces a second long gone; a later one will do.
    if (end == ReplyEnd::kLine && !LastLineFresh(program)) continue;
    program.signal.computerTimeBefore = TimeOfDayText(program);
    program.signal.timeSignalLine = program.replyText;
    if (!OnlyTimeSignalChars(program.signal.timeSignalLine)) {
      program.signal.timeSignalLine.clear();
      continue;
    }
    LogEvent(program,
             "time-signal line: " + program.replyText.substr(0, program.replyText.find('\r')));
    return SetClockFromSignal(program);
  }
}

}  // namespace horodial
