/*
 * Draws the list of time standards with the current one at the top, waits for a usable key and
 * hands the choice to SaveSettings as text. The current standard comes from the settings record,
 * which is also what Return chooses again. The entry point that SaveSettings returns decides where
 * the program goes next.
 */
#include "app/time_standard_screen.h"

#include <string>

#include "app/program.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/timing.h"
#include "screen/drawing.h"
#include "screen/ordered_wait.h"
#include "settings/settings_file.h"

namespace horodial {

namespace {

// A number as text with the blank where a minus sign would stand: " 2".
std::string SignedText(long n) { return (n < 0 ? "" : " ") + std::to_string(n); }

void DrawTimeStandardScreen(Program& program) {
  TextScreen& screen = program.console.screen;
  screen.Clear();
  DrawFrameBox(screen, 15);
  PrintAt(screen, 6, 8, "Press Number of Time-Standard you Desire");
  PrintAt(screen, 7, 2, std::string(49, '_'));
  PrintAt(screen, 9, 8, "STANDARD              DAYLIGHT");
  PrintAt(screen, 11, 5, "1) Eastern             2) Eastern");
  PrintAt(screen, 13, 5, "3) Central             4) Central");
  PrintAt(screen, 15, 5, "5) Mountain            6) Mountain");
  PrintAt(screen, 17, 5, "7) Pacific             8) Pacific");
  PrintAt(screen, 19, 5, "   0) - Zulu - Universal Time");
  const SettingsRecord& settings = program.settings.record;
  PrintAt(screen, 3, 6, "Current: " + SignedText(settings.timeStandard) + ") " + settings.zoneName);
}

}  // namespace

EntryPoint SelectTimeStandard(Program& program) {
  StepScope scope(program.console.step, kHousekeepingStep);
  DrawTimeStandardScreen(program);
  // A reference, so the tests in the wait below see each key as soon as PollKey's result is stored
  // in lastKey.
  const std::string& key = program.console.lastKey;
  const std::string chosen = AwaitFirst<std::string>(
      program.console, {[&]() -> std::optional<std::string> {
        program.console.lastKey = program.console.platform.keyboard.PollKey();
        // The length test keeps out extended keys, which are two characters long. A digit is
        // returned bare, as "3", while Return gives " 3" with a leading blank, so SaveSettings has
        // to accept both forms.
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '8') return key;
        if (key == "\r") return SignedText(program.settings.record.timeStandard);
        return std::nullopt;
      }},
      {[&] { return key.empty() ? kNoDeadline : Delay::zero(); }});
  return SaveSettings(program, chosen);
}

}  // namespace horodial
