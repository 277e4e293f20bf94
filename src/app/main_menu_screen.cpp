/*
 * Paints the menu screen in layers: the frame, the two boxes, the texts and the seconds scale.
 * Later parts overwrite earlier ones, so the order in DrawMenuScreen matters. The date line, the
 * tick row and the panel's sound line can also be redrawn alone while the menu runs, so each sets
 * its own colour first. Positions are fixed rows and columns, and kScaleOrigin ties the scale to
 * the marker that moves along it.
 */
#include "app/main_menu_screen.h"

#include <string>

#include "base/cp437_codes.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

using namespace cp437;

// A 32-column box: its top edge, sides and bottom edge from (10, column).
void DrawBox(TextScreen& screen, int column) {
  PrintAt(screen, 10, column, kFrameTopLeft + Repeat(30, kDoubleHorizontal) + kFrameTopRight);
  for (int row = 11; row <= 19; ++row) {
    // The blanks between the sides clear what stood inside the box, so its texts must be printed
    // after it.
    PrintAt(screen, row, column, kSingleVertical + Repeat(30, ' ') + kSingleVertical);
  }
  PrintAt(screen, 20, column, kFrameBottomLeft + Repeat(30, kDoubleHorizontal) + kFrameBottomRight);
}

std::string BoxTitle(const char* title) {
  // Wrapping the title in a std::string makes both plus signs join text.
  return kLeftTriangle + std::string(title) + kRightTriangle;
}

// The key is placed at column 9 in the clock's colour, and the rest follows from the cursor in the
// highlight colour, so together they read as one phrase.
void DrawCommand(TextScreen& screen, const ColourScheme& colours, int row, const char* key,
                 const char* rest) {
  UseColour(screen, colours.clockColour);
  PrintAt(screen, row, 9, key);
  UseColour(screen, colours.highlightColour);
  screen.Print(rest);
}

}  // namespace

// Draws in whatever colour is current, so the caller must set one first. The frame is 79 columns
// wide and covers rows 1 to 25.
void DrawMenuFrame(TextScreen& screen) {
  screen.Clear();
  screen.SetCursorVisible(false);
  screen.PrintLine(kFrameTopLeft + Repeat(77, kDoubleHorizontal) + kFrameTopRight);
  for (int row = 2; row <= 24; ++row)
    screen.PrintLine(kSingleVertical + Repeat(77, ' ') + kSingleVertical);
  // Print rather than PrintLine, so that no line break follows the bottom row and scrolls the
  // frame on a screen of 25 rows.
  screen.Print(kSingleBottomLeft + Repeat(77, kSingleHorizontal) + kSingleBottomRight);
  CentreText(screen, 1, " HORODIAL - Time from the U.S. Naval Observatory ");
}

void DrawOptionsBox(TextScreen& screen, const ColourScheme& colours) {
  UseColour(screen, colours.highlightColour);
  DrawBox(screen, 5);
  // The title takes the box's foreground on the normal background, which sets it apart from the
  // edge it is printed over.
  screen.SetColour(colours.highlightColour.fg, colours.normalColour.bg);
  PrintAt(screen, 10, 15, BoxTitle(" Options "));
  DrawCommand(screen, colours, 11, "A", "utomatic Dialup/Time-set");
  DrawCommand(screen, colours, 13, "G", "eneral NavObs Information");
  DrawCommand(screen, colours, 15, "M", "anual Terminal Operation");
  DrawCommand(screen, colours, 17, "R", "evise Script File");
  DrawCommand(screen, colours, 19, "Esc", " to exit program");
}

// A device path long enough to cross the panel's edge loses its middle.
std::string PortShown(const std::string& portName) {
  constexpr std::size_t kRoom = 20;
  if (portName.size() <= kRoom) return portName;
  // Eight characters, three dots and the last nine make exactly 20: "/dev/serial/by-id/usb-port0"
  // becomes "/dev/ser...usb-port0". The end is kept because it tells similar devices apart.
  return portName.substr(0, 8) + "..." + portName.substr(portName.size() - (kRoom - 11));
}

void DrawConfigPanel(TextScreen& screen, const ColourScheme& colours,
                     const SettingsRecord& settings, Flag soundOn, Flag partial,
                     std::int16_t countdownDelay) {
  UseColour(screen, colours.panelColour);
  // The full form blanks rows 11 to 19, so the service row on row 12 has to be drawn again after
  // it.
  if (partial == kFalse) {
    DrawBox(screen, 44);
    PrintAt(screen, 10, 51, BoxTitle(" Configuration "));
    PrintAt(screen, 11, 48, settings.zoneName + " Time");
    PrintAt(screen, 13, 48, "Modem Port " + PortShown(settings.portName));
    PrintAt(screen, 15, 48, "Dial Prefix " + settings.dialString);
    PrintAt(screen, 17, 48,
            std::string("Countdown Delay ") + (countdownDelay != 0 ? "ACTIVE" : "NOT ACTIVE"));
  }
  // The blank after ON covers the last character of the longer word when the sound is switched
  // back on.
  PrintAt(screen, 19, 48, std::string("[S]ound ") + (soundOn != kFalse ? "ON " : "0FF"));
}

void DrawServiceRow(TextScreen& screen, const ColourScheme& colours, ServiceChoice service) {
  UseColour(screen, colours.panelColour);
  PrintAt(screen, 12, 48,
          std::string("Time Service ") + (service == ServiceChoice::kNist ? "NIST ACTS" : "USNO"));
}

void DrawDateLine(TextScreen& screen, const ColourScheme& colours, const DosDateTexts& date) {
  UseColour(screen, colours.clockColour);
  // The five blanks at the end wipe what a longer weekday name would leave behind when the date
  // changes.
  PrintAt(screen, 8, 38,
          date.weekdayName + " " + date.month + "-" + date.day + "-" + date.year + Repeat(5, ' '));
}

void DrawSecondsScale(TextScreen& screen, const ColourScheme& colours) {
  UseColour(screen, colours.normalColour);
  PrintAt(screen, 5, kScaleOrigin, "0");
  for (int i = 5; i <= 60; i += 5) {
    // Each label starts one column left of its tick: 10 starts at column 19, while its tick stands
    // at column 20.
    screen.MoveTo(5, kScaleOrigin - 1 + i);
    screen.PrintNumber(i);
  }
}

// Draws the row as it looks at second 0: position 0 in the inverse colour, the other sixty plain.
// Multiples of five get an arrow, the rest a bar.
void DrawTickRow(TextScreen& screen, const ColourScheme& colours) {
  UseColour(screen, colours.inverseColour);
  PrintAt(screen, 6, kScaleOrigin, std::string(1, kUpArrow));
  UseColour(screen, colours.normalColour);
  for (int i = 1; i <= 60; ++i) {
    PrintAt(screen, 6, kScaleOrigin + i, " ");
    screen.MoveToColumn(screen.CursorColumn() - 1);
    screen.Print(std::string(1, i % 5 == 0 ? kUpArrow : kThickBar));
  }
}

void DrawMenuScreen(TextScreen& screen, const ColourScheme& colours, const SettingsRecord& settings,
                    const DosDateTexts& date, Flag soundOn, bool simulated, ServiceChoice service) {
  // DrawMenuFrame sets no colour itself, so this one applies to the cleared screen, the frame and
  // its title.
  UseColour(screen, colours.highlightColour);
  DrawMenuFrame(screen);
  DrawOptionsBox(screen, colours);
  DrawConfigPanel(screen, colours, settings, soundOn, kFalse, settings.countdownDelay);
  DrawServiceRow(screen, colours, service);
  UseColour(screen, colours.normalColour);
  PrintAt(screen, 3, 10, "24 Hour Format");
  PrintAt(screen, 3, 47, "12 Hour Format");
  PrintAt(screen, 8, 25, "Today is - ");
  DrawDateLine(screen, colours, date);
  UseColour(screen, colours.creditColour);
  CentreText(screen, 22, "Sets this computer's clock from the Observatory's time line");
  CentreText(screen, 23, "HORODIAL 3.41 for Linux terminals");
  CentreText(screen, 24,
             simulated ? "Simulated modem and time service: this machine's clock is not touched"
                       : "Runs on a real modem, or on the built-in simulator");
  DrawSecondsScale(screen, colours);
  DrawTickRow(screen, colours);
}

}  // namespace horodial
