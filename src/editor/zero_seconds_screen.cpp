/*
 * Shows a yes-or-no question and changes the countdown delay in the settings record as keys
 * arrive. One polling step does all the work: it draws the current state, takes a key and applies
 * it, and is repeated until Return. The last key is kept in the console, where the wait's deadline
 * also reads it.
 */
#include "editor/zero_seconds_screen.h"

#include <string_view>

#include "base/ascii_text.h"
#include "base/step_scope.h"
#include "screen/drawing.h"
#include "screen/ordered_wait.h"
#include "screen/showing.h"
#include "settings/settings_state.h"

namespace horodial {

namespace {

constexpr std::string_view kExplanation[] = {
    "Some Computers set Seconds to Zero anytime the",
    "time is set.  (AT&T-Olivetti..)",
    "If your machine is of this type, or if you are",
    "not sure - answer 'Y' to the following.",
    "([Enter] for no change)",
};
constexpr int kExplanationRow = 5;
constexpr int kQuestionRow = 11;
constexpr int kCurrentRow = 12;

void DrawQuestion(TextScreen& screen) {
  screen.Clear();
  int row = kExplanationRow;
  for (std::string_view line : kExplanation) PrintAt(screen, row++, 4, line);
  PrintAt(screen, kQuestionRow, 2, "Does your Computer need 'Zero' seconds setting ? (Y/N)");
}

// "ACTIVE" carries four blanks so that it covers "NOT ACTIVE".
void DrawCurrent(SettingsRun run) {
  // Any value other than kFalse counts as active, not just kTrue.
  const bool active = run.settings.record.countdownDelay != kFalse;
  PrintAt(run.console.screen, kCurrentRow, 2,
          std::string("Current: Countdown Delay is ") + (active ? "ACTIVE    " : "NOT ACTIVE"));
}

}  // namespace

void ZeroSecondsScreen(SettingsRun run) {
  StepScope scope(run.console.step, kPortFieldStep);
  DrawQuestion(run.console.screen);
  // A reference, not a copy, so the tests and the deadline below see the key just polled.
  const std::string& key = run.console.lastKey;
  AwaitFirst<bool>(run.console, {[&]() -> std::optional<bool> {
                     // Drawn before the poll, so a choice appears on the following pass.
                     DrawCurrent(run);
                     // Raised to capitals so that "y" and "n" work too; with no key waiting the
                     // text is empty and matches none of the tests.
                     run.console.lastKey = AsciiUpper(run.console.platform.keyboard.PollKey());
                     if (key == "Y") run.settings.record.countdownDelay = kTrue;
                     if (key == "N") run.settings.record.countdownDelay = kFalse;
                     if (key == "\r") return true;
                     return std::nullopt;
                   }},
                   // After Y or N the choice is drawn again at once.
                   {[&] { return key.empty() ? kNoDeadline : Delay::zero(); }});
}

}  // namespace horodial
