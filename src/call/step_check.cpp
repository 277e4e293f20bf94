/*
 * Turns the judgement on a sample's step into either the end of the call or leave to go on.
 * BoundsRefusal hands the announced time, the computer's clock, the offset and any unconfirmed
 * step to JudgeStep, so the call's sample must be set before it runs. Refusals pass through
 * NotSet, which reports them and finishes the call. unconfirmedStep in the call state carries a
 * refused step over to a later judgement and is emptied once a large step is taken.
 */
#include "call/step_check.h"

#include <cstdio>
#include <string>

#include "base/ascii_text.h"
#include "base/redial_counter.h"
#include "call/call_ends.h"
#include "call/call_state.h"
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

std::string StepText(const CallState& call, Delay offset) {
  // The cast cuts toward zero, so a limit of 1500 ms would read as 1 s.
  const auto limit = chr::duration_cast<chr::seconds>(call.options.bounds.maxStep);
  return "a step of " + SignedSecondsText(offset) + ", more than the " +
         std::to_string(limit.count()) + " s allowed";
}

// The reason on the screen, in the log and in the system log; the call
// ends as one that did not set the clock.
EntryPoint NotSet(CallRun run, const std::string& shown, const std::string& why) {
  LogEvent(run, "clock not set: " + why);
  run.console.platform.clock.NoteNotSet(why);
  run.console.SetColour(run.console.colours.highlightColour);
  run.console.screen.PrintLine(shown);
  run.console.SetColour(run.console.colours.normalColour);
  // TimeCallDialogue clears this flag as it starts, so a refusal counts for one call only.
  run.call.timeRefused = true;
  return FinishTimeCall(run);
}

EntryPoint BeforeBuildDate(CallRun run) {
  const std::string announced = IsoDate(run.call.sample->announced);
  const std::string built = IsoDate(run.call.options.bounds.notBefore);
  return NotSet(
      run, "Clock not set: " + announced + " is before the build date " + built,
      "the service announced " + announced + ", before the program's build date " + built);
}

// The first large step of an unattended run: kept, and the run calls
// once more, whatever its redials, to see whether the service says the
// same again.
EntryPoint CallAgain(CallRun run, Delay offset) {
  // Kept in the call state because the next BoundsRefusal passes it to JudgeStep for comparison.
  run.call.unconfirmedStep = offset;
  run.call.callAgain = true;
  return NotSet(run, "Clock not set: over the limit; calling again to confirm",
                StepText(run.call, offset) + "; calling again to confirm it");
}

EntryPoint Unconfirmed(CallRun run, Delay offset) {
  // Copied before the next line overwrites it: the message needs the old step, and the new one
  // becomes the step that a further call is compared with.
  const Delay earlier = *run.call.unconfirmedStep;
  run.call.unconfirmedStep = offset;
  return NotSet(
      run, "Clock not set: over the limit, and the calls disagree",
      StepText(run.call, offset) + ", and the call before asked for " + SignedSecondsText(earlier));
}

void NoteTaken(CallRun run, Delay offset, std::string_view because) {
  // Emptied so that a later large step is not judged against one already settled.
  run.call.unconfirmedStep.reset();
  LogEvent(run, StepText(run.call, offset) + ": taken, " + std::string(because));
}

}  // namespace

std::optional<EntryPoint> BoundsRefusal(CallRun run, Delay offset) {
  const StepCase step{run.call.sample->announced, run.console.platform.clock.Now(), offset,
                      run.call.unconfirmedStep, run.console.mode.autoMode != kFalse};
  const StepVerdict verdict = JudgeStep(run.call.options.bounds, step);
  if (verdict == StepVerdict::kBeforeBuildDate) return BeforeBuildDate(run);
  // The verdicts below change unconfirmedStep or write to the log, so a query leaves before them;
  // the build date has been tested already and refuses a query too.
  if (run.call.options.query) return std::nullopt;
  switch (verdict) {
    case StepVerdict::kCallAgain:
      return CallAgain(run, offset);
    case StepVerdict::kUnconfirmed:
      return Unconfirmed(run, offset);
    case StepVerdict::kDeadClock:
      NoteTaken(run, offset, "the computer's clock read before the build date");
      break;
    case StepVerdict::kConfirmed:
      NoteTaken(run, offset, "a second call agreed");
      break;
    // The remaining verdicts need neither a refusal nor a note, and the call goes on.
    default:
      break;
  }
  return std::nullopt;
}

bool LargeStepAllowed(CallRun run, Delay offset) {
  run.console.SetColour(run.console.colours.highlightColour);
  run.console.screen.PrintLine("Step the clock by " + SignedSecondsText(offset) + "? " +
                               std::string(kStepQuestionKeys));
  run.console.SetColour(run.console.colours.normalColour);
  const std::string key = WaitForAnyKey(run);
  // Whatever key text is not exactly "y" or "Y" counts as no, an empty one included.
  return key == "y" || key == "Y";
}

EntryPoint StepRefusedByUser(CallRun run, Delay offset) {
  // The redials end before NotSet finishes the call, so a refusal at the question does not lead to
  // a redial.
  EndRedials(run.console.mode);
  return NotSet(run, "Clock not set", StepText(run.call, offset) + ", refused at the question");
}

}  // namespace horodial
