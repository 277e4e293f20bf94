/*
 * Tells the user which settings file is missing and where it was looked for, then waits for
 * Return, which leads to the settings editor, or Esc, which ends the run. If the wait reports that
 * no key can come, the same places go into a message and the run ends with its own exit status.
 * The paths come from the settings place and are made visible and fitted to the frame before they
 * are printed.
 */
#include "app/missing_settings_screen.h"

#include "app/main_sequence.h"
#include "app/program.h"
#include "base/cp437_codes.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "base/visible_text.h"
#include "clock/timing.h"
#include "screen/drawing.h"
#include "screen/ordered_wait.h"
#include "settings/settings_place.h"

namespace horodial {

namespace {

constexpr int kTextColumn = 5;
constexpr int kPathColumn = 7;
constexpr int kFirstPathRow = 8;
constexpr int kReturnRow = 12;
constexpr int kEscRow = 13;
// Inclusive, so the room from a column is kRowEnd + 1 minus that column: 45 characters for a path
// at column 7.
constexpr std::size_t kRowEnd = 51;  // the frame's last inner column

void DrawPlaces(Program& program) {
  const SettingsPlace& place = program.settings.place;
  const bool several = place.lookedAt.size() > 1;
  PrintAt(program.console.screen, 7, kTextColumn,
          several ? "exist in one of these places (in this order):" : "exist here:");
  // Rows 8 to 11 give space for four paths before the Return line on row 12.
  int row = kFirstPathRow;
  for (const std::string& path : place.lookedAt) {
    // The path goes through VisibleText first, so the room is measured on the characters that are
    // printed.
    PrintAt(program.console.screen, row++, kPathColumn,
            ShownPath(place, VisibleText(path), kRowEnd + 1 - kPathColumn));
  }
}

// " to create HD340.DAT file", the path as long as the frame allows.
std::string CreateText(const SettingsPlace& place) {
  const std::string before = " to create ";
  // The line starts with "Return" at column 5, so the room is 52 - 5 - 6 - 11 = 30 characters.
  const std::size_t room =
      kRowEnd + 1 - kTextColumn - std::string_view("Return").size() - before.size();
  const std::string path = ShownPath(place, VisibleText(place.file), room);
  // The word " file" takes five characters and is added only after a path of at most 25; a longer
  // path uses that space itself.
  return before + path + (path.size() + 5 <= room ? " file" : "");
}

void DrawMissingSettingsScreen(Program& program) {
  TextScreen& screen = program.console.screen;
  const SettingsPlace& place = program.settings.place;
  const std::string name = VisibleText(FileNameOf(place.file));
  DrawFrameBox(screen, 9);
  PrintAt(screen, 6, kTextColumn, "A script (ASCII) file named '" + name + "' must");
  DrawPlaces(program);
  program.console.SetColour(program.console.colours.highlightColour);
  PrintAt(screen, kReturnRow, kTextColumn, "Return");
  program.console.SetColour(program.console.colours.normalColour);
  // Continues from the cursor just after "Return", which is why CreateText counts that word in its
  // room.
  screen.PrintLine(CreateText(place));
  program.console.SetColour(program.console.colours.highlightColour);
  PrintAt(screen, kEscRow, kTextColumn, "Esc");
  program.console.SetColour(program.console.colours.normalColour);
  screen.Print(" to exit HORODIAL");
}

// Other keys are ignored and the wait goes on. With no key there is no deadline; after an ignored
// key the next poll follows at once, so keys typed ahead are used up without delay.
EntryPoint AwaitReturnOrEsc(Program& program) {
  const std::string& key = program.console.lastKey;
  const bool create = AwaitFirst<bool>(program.console, {[&]() -> std::optional<bool> {
                                         program.console.lastKey =
                                             program.console.platform.keyboard.PollKey();
                                         if (key == "\r") return true;
                                         if (key == kEscKey) return false;
                                         return std::nullopt;
                                       }},
                                       {[&] { return key.empty() ? kNoDeadline : Delay::zero(); }});
  return create ? EntryPoint::ReviseSettings : EndLikeEsc(program);
}

// Without a terminal nobody can make the file here: say where it was
// looked for, in the log and on standard error, with a status of its own.
EntryPoint EndWithoutSettings(Program& program) {
  std::string places;
  for (const std::string& path : program.settings.place.lookedAt) {
    // The separator goes before each path except the first, so the list has no comma at its end.
    places += (places.empty() ? "" : ", ") + VisibleText(path);
  }
  program.console.endMessage = "no settings file: looked for " + places +
                               "; run horodial on a terminal to make one, or name one with -f FILE";
  LogEvent(program, program.console.endMessage);
  const EntryPoint end = EndLikeEsc(program);
  // Set after EndLikeEsc, because that call resets state and the status must outlast it.
  program.call.exitStatus = kExitNoSettings;
  return end;
}

}  // namespace

EntryPoint MissingSettingsScreen(Program& program) {
  StepScope scope(program.console.step, kReportStep);
  DrawMissingSettingsScreen(program);
  try {
    return AwaitReturnOrEsc(program);
  } catch (const NoKeyCanCome&) {
    // Raised by the wait when input is impossible; without this catch the exception would leave
    // the screen and the report would not be made.
    return EndWithoutSettings(program);
  }
}

}  // namespace horodial
