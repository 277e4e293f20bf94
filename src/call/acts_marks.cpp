#include "call/acts_marks.h"

#include "call/clock_setting.h"
#include "clock/dos_clock_services.h"
#include "clock/time_signal_form.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "screen/showing.h"

namespace horodial {

namespace {

std::string WithoutReturn(const std::string& reply) { return reply.substr(0, reply.find('\r')); }

Delay AdvanceOf(const ActsTimeCode& code) {
  return std::chrono::microseconds(code.advanceTenthsMs * 100);
}

bool Unhealthy(const ActsTimeCode& code) { return code.health.value_or(0) != 0; }

// A leap second's own code names second 60, which no clock setting takes.
bool LeapSecond(const ActsTimeCode& code) {
  return code.timeOfDay % std::chrono::minutes(1) >= std::chrono::seconds(60);
}

}  // namespace

bool ActsMarks::Take(CallContext& program, const std::string& reply, const ReplyStamps& stamps) {
  const ActsDecoding decoding = DecodeActsTimeCode(WithoutReturn(reply));
  if (decoding.check == ActsCheck::kMalformed) return false;
  if (!Heard()) LogEvent(program, "service: NIST ACTS (its time code)");
  if (decoding.check != ActsCheck::kAccepted) return true;
  Notice(program, decoding.code);
  if (Unhealthy(decoding.code)) {
    ++unhealthy_;
    return true;
  }
  ++healthy_;
  if (!LeapSecond(decoding.code)) TakeMark(program, decoding, reply, stamps);
  return true;
}

void ActsMarks::TakeMark(CallContext& program, const ActsDecoding& decoding,
                         const std::string& reply, const ReplyStamps& stamps) {
  const ActsTimeCode& code = decoding.code;
  if (!stamps.first || !stamps.asterisk) return;
  const MarkReading mark{code.Utc(), *stamps.first, *stamps.asterisk, stamps.charsBeforeAsterisk};
  MarkSampler& sampler = code.measured ? measured_ : assumed_;
  if (CheckMark(mark) != MarkCheck::kPlausible) {
    sampler.Refuse();
    return;
  }
  const std::optional<TimeSample> sample = sampler.Add(mark);
  if (!sample) return;
  (code.measured ? measuredSample_ : assumedSample_) = ActsSample{
      *sample,       WithoutReturn(reply), TimeSignalLineOf(code), TimeOfDayText(program),
      code.measured, AdvanceOf(code)};
}

// Shown below the call's window, the cursor left where the lines go on.
void ActsMarks::Notice(CallContext& program, const ActsTimeCode& code) {
  const std::string notice = ActsNotice(code);
  if (notice == notice_) return;
  notice_ = notice;
  if (notice.empty()) return;
  LogEvent(program, "ACTS: " + notice);
  TextScreen& screen = program.screen;
  const int row = screen.CursorRow();
  const int column = screen.CursorColumn();
  PrintAt(screen, kActsNoticeRow, 1, notice.substr(0, 79));
  screen.MoveTo(row, column);
}

EntryPoint SetClockFromActs(CallContext& program, const ActsSample& acts) {
  program.sample = acts.sample;
  LineDelayUse& use = program.lineDelayUse;
  use.advance = acts.advance;
  use.kind = acts.measured ? AdvanceKind::kMeasured : AdvanceKind::kAssumed;
  use.added = acts.measured || !program.options.lineDelayGiven
                  ? Delay::zero()
                  : program.options.lineDelay - acts.advance;
  program.signal.computerTimeBefore = acts.computerTimeBefore;
  program.signal.timeSignalLine = acts.timeSignalLine;
  LogEvent(program, "ACTS time code: " + acts.codeLine);
  program.screen.PrintLine("");
  return SetClockFromSignal(program);
}

}  // namespace horodial
