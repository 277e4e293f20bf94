#include "call/time_call_dialogue.h"

#include <optional>
#include <string>
#include <utility>

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "call/acts_marks.h"
#include "call/call_context.h"
#include "call/call_ends.h"
#include "call/clock_setting.h"
#include "call/dialling.h"
#include "call/on_time_mark.h"
#include "clock/dos_clock_services.h"
#include "clock/time_sample.h"
#include "clock/time_signal.h"
#include "clock/timing.h"
#include "modem/reply_reader.h"
#include "modem/result_codes.h"
#include "modem/serial_line.h"

namespace horodial {

namespace {

constexpr std::int16_t kDialogueSeconds = 20;
constexpr std::int16_t kLineSilence = 30;
constexpr std::size_t kShortestLine = 20;

// A clean time-signal line waiting for its mark.
struct PendingLine {
  std::string line;
  std::string computerTimeBefore;
  UtcInstant announced;
  UtcInstant start;  // arrival of its first character
  int chars = 0;     // taken from its first character on
};

// What one line read brought.
struct LineRead {
  ReplyEnd end;
  ReplyStamps stamps;
};

// Why no sample came, for the screen and the log; empty when no mark came
// at all and the failure message says enough.
std::string NoSampleReason(const MarkSampler& sampler) {
  if (sampler.MostAgreeing() > 0 && sampler.Needed() > 1) {
    return "Only " + std::to_string(sampler.MostAgreeing()) + " of " +
           std::to_string(sampler.Needed()) + " on-time marks agreed within " +
           std::to_string(kMarkAgreement / std::chrono::milliseconds(1)) + " ms";
  }
  if (sampler.Refused() > 0) {
    return "No usable on-time mark: " + std::to_string(sampler.Refused()) +
           " came faster than the line runs or too late";
  }
  return "";
}

// The failed call's end with the reason on a line of its own above the
// failure message.
EntryPoint FailBecause(CallContext& program, const std::string& reason) {
  if (reason.empty()) return FinishFailedCall(program, kNoTimeSignal);
  program.SetColour(program.colours.highlightColour);
  program.screen.PrintLine(reason);
  return FinishFailedCall(program, kNoTimeSignal, reason);
}

// At the limit a sample from ACTS's '*' marks stands in for the '#' ones
// that did not come.
EntryPoint AtTheLimit(CallContext& program, const MarkSampler& sampler, const ActsMarks& acts) {
  if (acts.Assumed()) return SetClockFromActs(program, *acts.Assumed());
  if (acts.OnlyUnhealthy()) return FailBecause(program, "the service reports itself unhealthy");
  return FailBecause(program, NoSampleReason(acts.Heard() ? acts.Explaining() : sampler));
}

// The modem said the call is over, or the carrier it had is gone: no
// line can come any more.
bool CarrierLost(CallContext& program, ReplyEnd end, bool carrierAtStart) {
  if (end == ReplyEnd::kLine && ResultCodeOf(program.replyText) == ModemResult::kNoCarrier) {
    return true;
  }
  return carrierAtStart && !CarrierDetected(program);
}

// A clean line decoded as it stands (no minute advance): the second it
// announces. A line whose time fields fail ends the call in the dump.
std::optional<PendingLine> TakeTimeSignal(CallContext& program, const LineRead& read) {
  PendingLine pending{program.replyText, TimeOfDayText(program), {}, {}, read.stamps.charsTaken};
  DecodedSignal decoded = program.signal;
  if (DecodeTimeSignal(pending.line, program.settings.zoneOffset, 0, decoded) !=
      SignalCheck::kAccepted) {
    return std::nullopt;
  }
  pending.announced = AnnouncedUtc(decoded);
  pending.start = read.stamps.first.value_or(LastCharArrival(program));
  return pending;
}

// The dump shows the working values as the clock setting would have them.
EntryPoint WrongFields(CallContext& program) {
  DecodedSignal& s = program.signal;
  s.computerTimeBefore = TimeOfDayText(program);
  s.timeSignalLine = program.replyText;
  LogTimeSignalLine(program);
  DecodeTimeSignal(s.timeSignalLine, program.settings.zoneOffset, program.settings.countdownDelay,
                   s);
  return FormulationFailure(program);
}

MarkReading ReadingOf(const PendingLine& line, const ReplyStamps& mark) {
  return MarkReading{line.announced, line.start, *mark.asterisk,
                     line.chars + mark.charsBeforeAsterisk};
}

// A mark after the line it belongs to: refused, taken, or the one that
// completes the sample.
std::optional<EntryPoint> TakeMark(CallContext& program, MarkSampler& sampler,
                                   const PendingLine& line, const ReplyStamps& stamps) {
  const MarkReading mark = ReadingOf(line, stamps);
  if (CheckMark(mark) != MarkCheck::kPlausible) {
    sampler.Refuse();
    return std::nullopt;
  }
  program.sample = sampler.Add(mark);
  if (!program.sample) return std::nullopt;
  program.lineDelayUse = LineDelayUse{program.options.lineDelay};
  program.screen.PrintLine("");
  program.signal.computerTimeBefore = line.computerTimeBefore;
  program.signal.timeSignalLine = line.line;
  return SetClockFromSignal(program);
}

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

// Each line is a time-signal line, the mark of the line before, an ACTS
// time code (its own mark; with NIST's service its mark is echoed), or
// neither; a damaged or missing mark is passed over like a damaged line,
// and the next second is awaited within the same limit. The limit is
// tested before each read; past it, only the mark a line awaits is read.
// No read goes on past the limit and one silence after it, whatever comes.
EntryPoint TimeCallDialogue(CallContext& program) {
  StepScope scope(program.step, kLineOpenStep);
  program.sample.reset();
  program.timeRefused = false;
  const std::int32_t start = TimeoutStart(program, kDialogueSeconds);
  const ReadLimit limit = ReadLimitFromNow(program, kDialogueSeconds + kLineSilence);
  MarkSampler sampler(program.options.marksNeeded);
  ActsMarks acts(program.options.marksNeeded);
  bool usnoHeard = false;
  std::optional<PendingLine> pending;
  const bool carrierAtStart = CarrierDetected(program);
  for (;;) {
    const bool pastLimit = !TimeoutRunning(start, kDialogueSeconds, SecondsNow(program));
    if (pastLimit && !pending) return AtTheLimit(program, sampler, acts);
    LineRead read{};
    read.stamps.echoMarks = program.options.service == ServiceChoice::kNist;
    read.end = ReadModemReply(program, program.replyText, kLineSilence, &read.stamps, limit);
    program.screen.Print(program.replyText);
    // Esc while the mark is awaited stops the call: the clock is never set
    // from a mark that was not seen.
    if (read.end == ReplyEnd::kEsc && pending) return StoppedByUser(program);
    if (CarrierLost(program, read.end, carrierAtStart)) return FailBecause(program, "carrier lost");
    const std::optional<PendingLine> line = std::exchange(pending, std::nullopt);
    if (line && read.end == ReplyEnd::kLine && IsOnTimeMark(program.replyText)) {
      if (auto next = TakeMark(program, sampler, *line, read.stamps)) return *next;
      continue;
    }
    if (pastLimit) return AtTheLimit(program, sampler, acts);
    if (read.end == ReplyEnd::kLine && acts.Take(program, program.replyText, read.stamps)) {
      if (acts.Measured()) return SetClockFromActs(program, *acts.Measured());
      continue;
    }
    if (!LongEnoughWithUtc(program.replyText)) continue;
    if (!OnlyTimeSignalChars(program.replyText)) continue;
    pending = TakeTimeSignal(program, read);
    if (!pending) return WrongFields(program);
    if (!std::exchange(usnoHeard, true)) LogEvent(program, "service: USNO (its time-signal line)");
  }
}

}  // namespace horodial
