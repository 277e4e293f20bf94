#include "app/missing_settings_screen.h"

#include "app/main_sequence.h"
#include "app/program.h"
#include "base/cp437_codes.h"
#include "base/step_numbers.h"
#include "clock/timing.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

void DrawMissingSettingsScreen(Program& program) {
  TextScreen& screen = program.screen;
  DrawFrameBox(screen, 9);
  PrintAt(screen, 6, 5, "A script (ASCII) file named 'HD340.DAT' must");
  PrintAt(screen, 7, 5, "exist on the disk with 'HORODIAL', or in the");
  PrintAt(screen, 8, 5, "same directory as HORODIAL.");
  program.SetColour(program.colours.highlightColour);
  PrintAt(screen, 10, 5, "Return");
  program.SetColour(program.colours.normalColour);
  screen.PrintLine(" to create HD340.DAT file");
  program.SetColour(program.colours.highlightColour);
  PrintAt(screen, 11, 5, "Esc");
  program.SetColour(program.colours.normalColour);
  screen.Print(" to exit HORODIAL");
}

}  // namespace

EntryPoint MissingSettingsScreen(Program& program) {
  program.step = kReportStep;
  DrawMissingSettingsScreen(program);
  for (;;) {
    program.state.lastKey = program.platform.keyboard.PollKey();
    if (program.state.lastKey == "\r") return EntryPoint::ReviseSettings;
    if (program.state.lastKey == kEscKey) return EndLikeEsc(program);
    if (program.state.lastKey.empty()) Idle(program, kNoDeadline);
  }
}

}  // namespace horodial
