#include "app/main_menu_screen.h"

#include <string>

#include "app/program.h"
#include "base/cp437_codes.h"
#include "clock/dos_clock_services.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

using namespace cp437;

constexpr int kScaleOrigin = 10;

// A 32-column box: its top edge, sides and bottom edge from (10, column).
void DrawBox(TextScreen& screen, int column) {
  PrintAt(screen, 10, column, kFrameTopLeft + Repeat(30, kDoubleHorizontal) + kFrameTopRight);
  for (int row = 11; row <= 19; ++row) {
    PrintAt(screen, row, column, kSingleVertical + Repeat(30, ' ') + kSingleVertical);
  }
  PrintAt(screen, 20, column, kFrameBottomLeft + Repeat(30, kDoubleHorizontal) + kFrameBottomRight);
}

std::string BoxTitle(const char* title) {
  return kLeftTriangle + std::string(title) + kRightTriangle;
}

void DrawCommand(Program& program, int row, const char* key, const char* rest) {
  program.SetColour(program.colours.clockColour);
  PrintAt(program.screen, row, 9, key);
  program.SetColour(program.colours.highlightColour);
  program.screen.Print(rest);
}

}  // namespace

void DrawMenuFrame(Program& program) {
  TextScreen& screen = program.screen;
  screen.Clear();
  screen.SetCursorVisible(false);
  screen.PrintLine(kFrameTopLeft + Repeat(77, kDoubleHorizontal) + kFrameTopRight);
  for (int row = 2; row <= 24; ++row)
    screen.PrintLine(kSingleVertical + Repeat(77, ' ') + kSingleVertical);
  screen.Print(kSingleBottomLeft + Repeat(77, kSingleHorizontal) + kSingleBottomRight);
  CentreText(screen, 1, " HORODIAL - Time from the U.S. Naval Observatory ");
}

void DrawOptionsBox(Program& program) {
  const ColourScheme& colours = program.colours;
  program.SetColour(colours.highlightColour);
  DrawBox(program.screen, 5);
  program.screen.SetColour(colours.highlightColour.fg, colours.normalColour.bg);
  PrintAt(program.screen, 10, 15, BoxTitle(" Options "));
  DrawCommand(program, 11, "A", "utomatic Dialup/Time-set");
  DrawCommand(program, 13, "G", "eneral NavObs Information");
  DrawCommand(program, 15, "M", "anual Terminal Operation");
  DrawCommand(program, 17, "R", "evise Script File");
  DrawCommand(program, 19, "Esc", " to exit program");
}

void DrawConfigPanel(Program& program, Flag soundOn, Flag partial, std::int16_t countdownDelay) {
  TextScreen& screen = program.screen;
  const SettingsRecord& settings = program.settings;
  program.SetColour(program.colours.panelColour);
  if (partial == kFalse) {
    DrawBox(screen, 44);
    PrintAt(screen, 10, 51, BoxTitle(" Configuration "));
    PrintAt(screen, 11, 48, settings.zoneName + " Time");
    PrintAt(screen, 13, 48, "Modem Port " + settings.portName);
    PrintAt(screen, 15, 48, "Dial Prefix " + settings.dialString);
    PrintAt(screen, 17, 48,
            std::string("Countdown Delay ") + (countdownDelay != 0 ? "ACTIVE" : "NOT ACTIVE"));
  }
  PrintAt(screen, 19, 48, std::string("[S]ound ") + (soundOn != kFalse ? "ON " : "0FF"));
}

void DrawDateLine(Program& program) {
  const DosDateTexts date = ReadDosDate(program);
  program.SetColour(program.colours.clockColour);
  PrintAt(program.screen, 8, 38,
          date.weekdayName + " " + date.month + "-" + date.day + "-" + date.year + Repeat(5, ' '));
}

void DrawSecondsScale(Program& program) {
  program.SetColour(program.colours.normalColour);
  PrintAt(program.screen, 5, kScaleOrigin, "0");
  for (int i = 5; i <= 60; i += 5) {
    program.screen.MoveTo(5, kScaleOrigin - 1 + i);
    program.screen.PrintNumber(i);
  }
}

void DrawTickRow(Program& program) {
  TextScreen& screen = program.screen;
  program.SetColour(program.colours.inverseColour);
  PrintAt(screen, 6, kScaleOrigin, std::string(1, kUpArrow));
  program.SetColour(program.colours.normalColour);
  for (int i = 1; i <= 60; ++i) {
    PrintAt(screen, 6, kScaleOrigin + i, " ");
    screen.MoveToColumn(screen.CursorColumn() - 1);
    screen.Print(std::string(1, i % 5 == 0 ? kUpArrow : kThickBar));
  }
}

void DrawMenuScreen(Program& program, Flag soundOn) {
  program.SetColour(program.colours.highlightColour);
  DrawMenuFrame(program);
  DrawOptionsBox(program);
  DrawConfigPanel(program, soundOn, kFalse, program.settings.countdownDelay);
  program.SetColour(program.colours.normalColour);
  PrintAt(program.screen, 3, 10, "24 Hour Format");
  PrintAt(program.screen, 3, 47, "12 Hour Format");
  PrintAt(program.screen, 8, 25, "Today is - ");
  DrawDateLine(program);
  program.SetColour(program.colours.creditColour);
  CentreText(program.screen, 22, "Sets this computer's clock from the Observatory's time line");
  CentreText(program.screen, 23, "HORODIAL 3.41 for Linux terminals");
  CentreText(program.screen, 24, "Runs on a real modem, or on the built-in simulator");
  DrawSecondsScale(program);
  DrawTickRow(program);
}

}  // namespace horodial
