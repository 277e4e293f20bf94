/*
 * Draws the menu once, then repeats a clock pass and a key poll until a command key arrives. Each
 * pass prints both time texts and, when the second has changed, moves the marker along the scale
 * with a tone. The wait between passes ends at the next change of the rounded second, or at once
 * after a key. MenuState lives for one visit to the menu, so the sound is on again at each entry.
 */
#include "app/main_menu.h"

#include "app/main_menu_screen.h"
#include "app/program.h"
#include "base/ascii_text.h"
#include "base/cp437_codes.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/dos_clock_services.h"
#include "clock/dos_clock_texts.h"
#include "clock/timing.h"
#include "clock/tone_table.h"
#include "screen/drawing.h"
#include "screen/ordered_wait.h"

namespace horodial {

namespace {

using cp437::kThickBar;
using cp437::kUpArrow;

// lastSecond starts at 0 because the tick row is drawn with position 0 already marked, so a menu
// entered at second 0 draws and sounds no marker.
struct MenuState {
  Flag soundOn = kTrue;
  int lastSecond = 0;
};

// Only a key of one byte is raised; longer key codes pass unchanged, even if they contain a
// letter.
std::string RaisedKey(std::string key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);
  return key;
}

// These keys end the menu. S is not among them because the loop handles it and stays.
bool IsCommandKey(const std::string& key) {
  return key == "A" || key == "G" || key == "M" || key == "R" || key == kEscKey;
}

// The marker for a new second, with its tick.
void DrawSecondMarker(Program& program, MenuState& menu, int second) {
  menu.lastSecond = second;
  program.console.SetColour(program.console.colours.inverseColour);
  program.console.screen.MoveTo(6, kScaleOrigin + second);
  const bool sound = menu.soundOn != kFalse;
  if (second == 0) {
    // Column 70 is the scale's 60, the same moment as its 0. DrawTickRow then repaints the whole
    // row, which clears the markers of the past minute.
    PrintAt(program.console.screen, 6, 70, std::string(1, kUpArrow));
    if (sound) PlayTone(program, 2);
    DrawTickRow(program.console.screen, program.console.colours);
  } else if (second % 15 == 0) {
    program.console.screen.Print(std::string(1, kUpArrow));
    if (sound) PlayTone(program, 1);
  } else {
    program.console.screen.Print(std::string(1, second % 5 == 0 ? kUpArrow : kThickBar));
    if (sound) PlayTone(program, 0);
  }
}

// One pass of the clock: both time texts, the date after midnight and the
// marker when the second has changed.
void ClockPass(Program& program, MenuState& menu) {
  program.console.SetColour(program.console.colours.clockColour);
  std::int32_t now = RoundHalfEven(SecondsNow(program));
  // Rounding can reach 86400 in the last half second of the day, which would print as 24:00:00.
  if (now >= kSecondsPerDay) now = 0;
  const int second = static_cast<int>(now % 60);
  // Two seconds are tested so that the new date still appears if a late pass misses the first.
  // DrawDateLine sets its own colour, so the clock's is set again for the times below.
  if (now == 1 || now == 2) {
    DrawDateLine(program.console.screen, program.console.colours, ReadDosDate(program));
    program.console.SetColour(program.console.colours.clockColour);
  }
  PrintAt(program.console.screen, 3, 25, Clock24Text(now));
  PrintAt(program.console.screen, 3, 62, Clock12Text(now));
  if (second != menu.lastSecond) DrawSecondMarker(program, menu, second);
}

// Until the whole-second reading next changes: at the half second when the
// next second is even, a hundredth later when it is odd (a half goes to the
// even neighbour).
Delay UntilNextSecond(Program& program) {
  const double now = SecondsNow(program);
  const std::int32_t shown = RoundHalfEven(static_cast<float>(now));
  // At 10.2 the reading is 10 and 11 is odd, so the target is 10.51, since 10.5 still rounds to
  // 10. At 11.2 the target is 11.5, which rounds to 12.
  const double next = shown + ((shown + 1) % 2 == 0 ? 0.5 : 0.51);
  constexpr double kJustAfter = 0.001;
  const double wait = next - now + kJustAfter;
  // The lower bound keeps the wait positive if the target has already passed.
  return std::chrono::duration_cast<Delay>(
      std::chrono::duration<double>(wait < 0.001 ? 0.001 : wait));
}

}  // namespace

std::string Clock24Text(std::int32_t seconds) {
  const int h = static_cast<int>(seconds / 3600);
  const int m = static_cast<int>(seconds % 3600 / 60);
  const int s = static_cast<int>(seconds % 60);
  return ZeroPadded(h, 2) + ":" + ZeroPadded(m, 2) + ":" + ZeroPadded(s, 2);
}

std::string Clock12Text(std::int32_t seconds) {
  const int h = static_cast<int>(seconds / 3600);
  const std::string text24 = Clock24Text(seconds);
  // The last six characters are the minutes and seconds with their leading colon, such as
  // ":05:09".
  const std::string minutesAndSeconds = text24.substr(text24.size() - 6);
  if (h >= 13) {
    std::string text = std::to_string(h - 12) + minutesAndSeconds + " PM";
    // 13:05:09 gives "1:05:09 PM", ten characters, so a zero is put in front. Texts of equal
    // length overwrite each other fully on the screen.
    return text.size() < 11 ? "0" + text : text;
  }
  if (h == 12) return "12" + minutesAndSeconds + " PM";
  if (h == 0) return "12" + minutesAndSeconds + " AM";
  return text24 + " AM";
}

void MainMenu(Program& program) {
  StepScope scope(program.console.step, kProceduresStep);
  MenuState menu;
  DrawMenuScreen(program.console.screen, program.console.colours, program.settings.record,
                 ReadDosDate(program), menu.soundOn, program.app.simulated,
                 program.call.options.service);
  // A reference, so the tests below see each new value of lastKey, and the command key is still
  // there for the caller on return.
  const std::string& key = program.console.lastKey;
  AwaitFirst<bool>(
      program.console, {[&]() -> std::optional<bool> {
        ClockPass(program, menu);
        program.console.lastKey = RaisedKey(program.console.platform.keyboard.PollKey());
        if (key.empty()) return std::nullopt;
        if (IsCommandKey(key)) return true;
        if (key == "S") {
          menu.soundOn = menu.soundOn != kFalse ? kFalse : kTrue;
          // With partial set only the sound line is redrawn, which leaves the rest of the panel as
          // it is.
          DrawConfigPanel(program.console.screen, program.console.colours, program.settings.record,
                          menu.soundOn, kTrue, program.settings.record.countdownDelay);
        } else {
          program.console.screen.Beep();
        }
        return std::nullopt;
      }},
      // The clock's next second, or at once after a key.
      {[&] { return key.empty() ? UntilNextSecond(program) : Delay::zero(); }});
}

}  // namespace horodial
