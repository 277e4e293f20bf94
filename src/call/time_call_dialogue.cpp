#include "call/time_call_dialogue.h"

#include <optional>
#include <string>
#include <utility>

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "call/acts_marks.h"
#include "call/call_ends.h"
#include "call/call_state.h"
#include "call/clock_setting.h"
#include "call/on_time_mark.h"
#include "call/stopped_by_user.h"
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
EntryPoint FailBecause(CallRun run, const std::string& reason) {
  if (reason.empty()) return FinishFailedCall(run, kNoTimeSignal);
  run.console.SetColour(run.console.colours.highlightColour);
  run.console.screen.PrintLine(reason);
  return FinishFailedCall(run, kNoTimeSignal, reason);
}

// At the limit a sample from ACTS's '*' marks stands in for the '#' ones
// that did not come.
EntryPoint AtTheLimit(CallRun run, const MarkSampler& sampler, const ActsMarks& acts) {
  if (acts.Assumed()) return SetClockFromActs(run, *acts.Assumed());
  if (acts.OnlyUnhealthy()) return FailBecause(run, "the service reports itself unhealthy");
  return FailBecause(run, NoSampleReason(acts.Heard() ? acts.Explaining() : sampler));
}

// The modem said the call is over, or the carrier it had is gone: no
// line can come any more.
bool CarrierLost(CallRun run, ReplyEnd end, bool carrierAtStart) {
  if (end == ReplyEnd::kLine && ResultCodeOf(run.line.replyText) == ModemResult::kNoCarrier) {
    return true;
  }
  return carrierAtStart && !CarrierDetected(run);
}

// A clean line decoded as it stands (no minute advance): the second it
// announces. A line whose time fields fail ends the call in the dump.
std::optional<PendingLine> TakeTimeSignal(CallRun run, const LineRead& read) {
  PendingLine pending{run.line.replyText, TimeOfDayText(run), {}, {}, read.stamps.charsTaken};
  DecodedSignal decoded = run.call.signal;
  if (DecodeTimeSignal(pending.line, run.settings.record.zoneOffset, 0, decoded) !=
      SignalCheck::kAccepted) {
    return std::nullopt;
  }
  pending.announced = AnnouncedUtc(decoded);
  pending.start = read.stamps.first.value_or(LastCharArrival(run));
  return pending;
}

// The dump shows the working values as the clock setting would have them.
EntryPoint WrongFields(CallRun run) {
  DecodedSignal& s = run.call.signal;
  s.computerTimeBefore = TimeOfDayText(run);
  s.timeSignalLine = run.line.replyText;
  LogTimeSignalLine(run);
  DecodeTimeSignal(s.timeSignalLine, run.settings.record.zoneOffset,
                   run.settings.record.countdownDelay, s);
  return FormulationFailure(run);
}

MarkReading ReadingOf(const PendingLine& line, const ReplyStamps& mark) {
  return MarkReading{line.announced, line.start, *mark.asterisk,
                     line.chars + mark.charsBeforeAsterisk};
}

// A mark after the line it belongs to: refused, taken, or the one that
// completes the sample.
std::optional<EntryPoint> TakeMark(CallRun run, MarkSampler& sampler, const PendingLine& line,
                                   const ReplyStamps& stamps) {
  const MarkReading mark = ReadingOf(line, stamps);
  if (CheckMark(mark) != MarkCheck::kPlausible) {
    sampler.Refuse();
    return std::nullopt;
  }
  run.call.sample = sampler.Add(mark);
  if (!run.call.sample) return std::nullopt;
  run.call.lineDelayUse = LineDelayUse{run.call.options.lineDelay};
  run.console.screen.PrintLine("");
  run.call.signal.computerTimeBefore = line.computerTimeBefore;
  run.call.signal.timeSignalLine = line.line;
  return SetClockFromSignal(run);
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
EntryPoint TimeCallDialogue(CallRun run) {
  StepScope scope(run.console.step, kLineOpenStep);
  run.call.sample.reset();
  run.call.timeRefused = false;
  const std::int32_t start = TimeoutStart(run, kDialogueSeconds);
  const ReadLimit limit = ReadLimitFromNow(run, kDialogueSeconds + kLineSilence);
  MarkSampler sampler(run.call.options.marksNeeded);
  ActsMarks acts(run.call.options.marksNeeded);
  bool usnoHeard = false;
  std::optional<PendingLine> pending;
  const bool carrierAtStart = CarrierDetected(run);
  for (;;) {
    const bool pastLimit = !TimeoutRunning(start, kDialogueSeconds, SecondsNow(run));
    if (pastLimit && !pending) return AtTheLimit(run, sampler, acts);
    LineRead read{};
    read.stamps.echoMarks = run.call.options.service == ServiceChoice::kNist;
    read.end = ReadModemReply(run, run.line.replyText, kLineSilence, &read.stamps, limit);
    run.console.screen.Print(run.line.replyText);
    // Esc while the mark is awaited stops the call: the clock is never set
    // from a mark that was not seen.
    if (read.end == ReplyEnd::kEsc && pending) return StoppedByUser(run);
    if (CarrierLost(run, read.end, carrierAtStart)) return FailBecause(run, "carrier lost");
    const std::optional<PendingLine> line = std::exchange(pending, std::nullopt);
    if (line && read.end == ReplyEnd::kLine && IsOnTimeMark(run.line.replyText)) {
      if (auto next = TakeMark(run, sampler, *line, read.stamps)) return *next;
      continue;
    }
    if (pastLimit) return AtTheLimit(run, sampler, acts);
    if (read.end == ReplyEnd::kLine && acts.Take(run, run.line.replyText, read.stamps)) {
      if (acts.Measured()) return SetClockFromActs(run, *acts.Measured());
      continue;
    }
    if (!LongEnoughWithUtc(run.line.replyText)) continue;
    if (!OnlyTimeSignalChars(run.line.replyText)) continue;
    pending = TakeTimeSignal(run, read);
    if (!pending) return WrongFields(run);
    if (!std::exchange(usnoHeard, true)) LogEvent(run, "service: USNO (its time-signal line)");
  }
}

}  // namespace horodial
