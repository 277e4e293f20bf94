/*
 * Drains the characters waiting on the line one at a time. The terminal keeps its own row and
 * column: a shown character is printed there and the position read back from the screen, while a
 * backspace steps the stored column itself.
 */
#include "terminal/terminal_receive.h"

#include <string>

#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "terminal/capture.h"
#include "terminal/terminal_state.h"

namespace horodial {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kBackspace = '\b';
constexpr char kCursorLeft = '\x1D';

// An exact match against the set, so a carriage return or other control shows only when
// editCharSet lists it.
bool Kept(const SettingsState& settings, char c) {
  return settings.record.editCharSet.find(c) != std::string::npos;
}

void ShowReceived(TerminalRun run, char c) {
  if (run.terminal.captureOn != kFalse) CaptureChar(run, c);
  PrintAt(run.console.screen, run.terminal.terminalRow, run.terminal.terminalColumn,
          std::string(1, c));
  KeepTerminalCursor(run);
}

}  // namespace

void EraseLeftOfCursor(TerminalRun run) {
  const std::string erase{kCursorLeft, ' ', kCursorLeft};
  PrintAt(run.console.screen, run.terminal.terminalRow, run.terminal.terminalColumn, erase);
  if (run.terminal.terminalColumn > 1) --run.terminal.terminalColumn;
}

void KeepTerminalCursor(TerminalRun run) {
  // The wrap is finished first; otherwise a position past column 80 would be stored.
  run.console.screen.FinishWrap();
  run.terminal.terminalColumn = static_cast<std::int16_t>(run.console.screen.CursorColumn());
  run.terminal.terminalRow = static_cast<std::int16_t>(run.console.screen.CursorRow());
}

void TerminalReceive(TerminalRun run) {
  while (CharsWaiting(run) >= 1) {
    const char c = ReadChar(run);
    if (c == kLineFeed) continue;
    if (c == kBackspace) {
      EraseLeftOfCursor(run);
    } else if (Kept(run.settings, c)) {
      ShowReceived(run, c);
    }
  }
}

}  // namespace horodial
