/*
 * Turns the time codes of an ACTS call into clock samples. Take decodes a line, counts it by
 * health and passes marks to TakeMark, which feeds one of two samplers, for measured or assumed
 * advances. SetClockFromActs copies a finished sample into the call state and starts the clock
 * setting.
 */
#include "call/acts_marks.h"

#include "call/clock_setting.h"
#include "clock/dos_clock_services.h"
#include "clock/time_signal_form.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "screen/showing.h"

namespace horodial {

namespace {

// Without a carriage return, find gives npos and the whole reply is kept.
std::string WithoutReturn(const std::string& reply) { return reply.substr(0, reply.find('\r')); }

Delay AdvanceOf(const ActsTimeCode& code) {
  // A tenth of a millisecond is 100 microseconds, so 450 becomes 45000, or 45 ms.
  return std::chrono::microseconds(code.advanceTenthsMs * 100);
}

// A code that carries no health value counts as healthy.
bool Unhealthy(const ActsTimeCode& code) { return code.health.value_or(0) != 0; }

// A leap second's own code names second 60, which no clock setting takes.
bool LeapSecond(const ActsTimeCode& code) {
  return code.timeOfDay % std::chrono::minutes(1) >= std::chrono::seconds(60);
}

}  // namespace

bool ActsMarks::Take(CallRun run, const std::string& reply, const ReplyStamps& stamps) {
  const ActsDecoding decoding = DecodeActsTimeCode(WithoutReturn(reply));
  if (decoding.check == ActsCheck::kMalformed) return false;
  if (!Heard()) LogEvent(run, "service: NIST ACTS (its time code)");
  if (decoding.check != ActsCheck::kAccepted) return true;
  // Comes before the health test so that an unhealthy code's notice is still shown.
  Notice(run, decoding.code);
  if (Unhealthy(decoding.code)) {
    ++unhealthy_;
    return true;
  }
  ++healthy_;
  if (!LeapSecond(decoding.code)) TakeMark(run, decoding, reply, stamps);
  return true;
}

void ActsMarks::TakeMark(CallRun run, const ActsDecoding& decoding, const std::string& reply,
                         const ReplyStamps& stamps) {
  const ActsTimeCode& code = decoding.code;
  if (!stamps.first || !stamps.asterisk) return;
  const MarkReading mark{code.Utc(), *stamps.first, *stamps.asterisk, stamps.charsBeforeAsterisk};
  MarkSampler& sampler = code.measured ? measured_ : assumed_;
  // A refused mark is counted in the sampler of its own kind, which Explaining later consults.
  if (CheckMark(mark) != MarkCheck::kPlausible) {
    sampler.Refuse();
    return;
  }
  const std::optional<TimeSample> sample = sampler.Add(mark);
  if (!sample) return;
  (code.measured ? measuredSample_ : assumedSample_) =
      ActsSample{*sample,       WithoutReturn(reply), TimeSignalLineOf(code), TimeOfDayText(run),
                 code.measured, AdvanceOf(code)};
}

// Shown below the call's window, the cursor left where the lines go on.
void ActsMarks::Notice(CallRun run, const ActsTimeCode& code) {
  const std::string notice = ActsNotice(code);
  if (notice == notice_) return;
  // An empty notice is remembered too, so the same text is shown again if it returns after a gap.
  notice_ = notice;
  if (notice.empty()) return;
  LogEvent(run, "ACTS: " + notice);
  TextScreen& screen = run.console.screen;
  const int row = screen.CursorRow();
  const int column = screen.CursorColumn();
  PrintAt(screen, kActsNoticeRow, 1, notice.substr(0, 79));
  screen.MoveTo(row, column);
}

EntryPoint SetClockFromActs(CallRun run, const ActsSample& acts) {
  run.call.sample = acts.sample;
  LineDelayUse& use = run.call.lineDelayUse;
  use.advance = acts.advance;
  use.kind = acts.measured ? AdvanceKind::kMeasured : AdvanceKind::kAssumed;
  // A given delay of 60 ms with a 45 ms advance leaves 15 ms to add; a delay shorter than the
  // advance gives a negative value.
  use.added = acts.measured || !run.call.options.lineDelayGiven
                  ? Delay::zero()
                  : run.call.options.lineDelay - acts.advance;
  run.call.signal.computerTimeBefore = acts.computerTimeBefore;
  run.call.signal.timeSignalLine = acts.timeSignalLine;
  LogEvent(run, "ACTS time code: " + acts.codeLine);
  run.console.screen.PrintLine("");
  return SetClockFromSignal(run);
}

}  // namespace horodial
