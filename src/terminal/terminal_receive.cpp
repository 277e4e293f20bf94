#include "terminal/terminal_receive.h"

#include <string>

#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "terminal/capture.h"
#include "terminal/terminal_context.h"

namespace horodial {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kBackspace = '\b';
constexpr char kCursorLeft = '\x1D';

bool Kept(const TerminalContext& program, char c) {
  return program.settings.editCharSet.find(c) != std::string::npos;
}

void ShowReceived(TerminalContext& program, char c) {
  if (program.captureOn != kFalse) CaptureChar(program, c);
  PrintAt(program.screen, program.terminalRow, program.terminalColumn, std::string(1, c));
  KeepTerminalCursor(program);
}

}  // namespace

void EraseLeftOfCursor(TerminalContext& program) {
  const std::string erase{kCursorLeft, ' ', kCursorLeft};
  PrintAt(program.screen, program.terminalRow, program.terminalColumn, erase);
  if (program.terminalColumn > 1) --program.terminalColumn;
}

void KeepTerminalCursor(TerminalContext& program) {
  program.screen.FinishWrap();
  program.terminalColumn = static_cast<std::int16_t>(program.screen.CursorColumn());
  program.terminalRow = static_cast<std::int16_t>(program.screen.CursorRow());
}

void TerminalReceive(TerminalContext& program) {
  while (CharsWaiting(program) >= 1) {
    const char c = ReadChar(program);
    if (c == kLineFeed) continue;
    if (c == kBackspace) {
      EraseLeftOfCursor(program);
    } else if (Kept(program, c)) {
      ShowReceived(program, c);
    }
  }
}

}  // namespace horodial
