#include "call/step_check.h"

#include <cstdio>
#include <string>

#include "base/ascii_text.h"
#include "base/redial_counter.h"
#include "call/call_context.h"
#include "call/call_ends.h"
#include "clock/step_bounds.h"
#include "screen/showing.h"

namespace horodial {

namespace {

namespace chr = std::chrono;

std::string IsoDate(UtcInstant instant) {
  const chr::year_month_day date{chr::floor<chr::days>(instant)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string StepText(const CallContext& program, Delay offset) {
  const auto limit = chr::duration_cast<chr::seconds>(program.options.bounds.maxStep);
  return "a step of " + SignedSecondsText(offset) + ", more than the " +
         std::to_string(limit.count()) + " s allowed";
}

// The reason on the screen, in the log and in the system log; the call
// ends as one that did not set the clock.
EntryPoint NotSet(CallContext& program, const std::string& shown, const std::string& why) {
  LogEvent(program, "clock not set: " + why);
  program.platform.clock.NoteNotSet(why);
  program.SetColour(program.colours.highlightColour);
  program.screen.PrintLine(shown);
  program.SetColour(program.colours.normalColour);
  program.timeRefused = true;
  return FinishTimeCall(program);
}

EntryPoint BeforeBuildDate(CallContext& program) {
  const std::string announced = IsoDate(program.sample->announced);
  const std::string built = IsoDate(program.options.bounds.notBefore);
  return NotSet(
      program, "Clock not set: " + announced + " is before the build date " + built,
      "the service announced " + announced + ", before the program's build date " + built);
}

// The first large step of an unattended run: kept, and the run calls
// once more, whatever its redials, to see whether the service says the
// same again.
EntryPoint CallAgain(CallContext& program, Delay offset) {
  program.unconfirmedStep = offset;
  program.callAgain = true;
  return NotSet(program, "Clock not set: over the limit; calling again to confirm",
                StepText(program, offset) + "; calling again to confirm it");
}

EntryPoint Unconfirmed(CallContext& program, Delay offset) {
  const Delay earlier = *program.unconfirmedStep;
  program.unconfirmedStep = offset;
  return NotSet(
      program, "Clock not set: over the limit, and the calls disagree",
      StepText(program, offset) + ", and the call before asked for " + SignedSecondsText(earlier));
}

void NoteTaken(CallContext& program, Delay offset, std::string_view because) {
  program.unconfirmedStep.reset();
  LogEvent(program, StepText(program, offset) + ": taken, " + std::string(because));
}

}  // namespace

std::optional<EntryPoint> BoundsRefusal(CallContext& program, Delay offset) {
  const StepCase step{program.sample->announced, program.platform.clock.Now(), offset,
                      program.unconfirmedStep, program.mode.autoMode != kFalse};
  const StepVerdict verdict = JudgeStep(program.options.bounds, step);
  if (verdict == StepVerdict::kBeforeBuildDate) return BeforeBuildDate(program);
  if (program.options.query) return std::nullopt;
  switch (verdict) {
    case StepVerdict::kCallAgain:
      return CallAgain(program, offset);
    case StepVerdict::kUnconfirmed:
      return Unconfirmed(program, offset);
    case StepVerdict::kDeadClock:
      NoteTaken(program, offset, "the computer's clock read before the build date");
      break;
    case StepVerdict::kConfirmed:
      NoteTaken(program, offset, "a second call agreed");
      break;
    default:
      break;
  }
  return std::nullopt;
}

bool LargeStepAllowed(CallContext& program, Delay offset) {
  program.SetColour(program.colours.highlightColour);
  program.screen.PrintLine("Step the clock by " + SignedSecondsText(offset) + "? " +
                           std::string(kStepQuestionKeys));
  program.SetColour(program.colours.normalColour);
  const std::string key = WaitForAnyKey(program);
  return key == "y" || key == "Y";
}

EntryPoint StepRefusedByUser(CallContext& program, Delay offset) {
  EndRedials(program.mode);
  return NotSet(program, "Clock not set", StepText(program, offset) + ", refused at the question");
}

}  // namespace horodial
