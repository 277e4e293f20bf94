#include "terminal/manual_terminal.h"

#include "base/cp437_codes.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "screen/showing.h"
#include "terminal/capture.h"
#include "terminal/terminal_context.h"
#include "terminal/terminal_receive.h"

namespace horodial {

namespace {

constexpr int kStatusRow = 25;
constexpr int kBottomTextRow = 24;
constexpr char kAltCScanCode = 46;
constexpr std::string_view kBackspaceKey = "\b";
constexpr std::size_t kExtendedKeyLength = 2;
// After received characters are shown, those that follow within this time
// are shown together in the next frame: at 120 characters a second the
// program then wakes some twenty times a second, not for each character.
// Keys are read at once meanwhile.
constexpr Delay kFrameGap = std::chrono::milliseconds(50);

void PrintStatusLine(TerminalContext& program) {
  PrintAt(program.screen, kStatusRow, 1, " <Esc> to Close Terminal ");
  program.screen.Print(CaptureText(program.captureOn != kFalse));
}

void SetUp(TerminalContext& program) {
  program.screen.SetWindowWhole();
  program.SetColour(program.colours.normalColour);
  program.SetColour(program.colours.inverseColour);
  PrintStatusLine(program);
  program.SetColour(program.colours.normalColour);
  program.screen.SetWindow(1, kBottomTextRow);
  if (CharsWaiting(program) >= 1) AwaitModemData(program);
  SetReceiveHandling(program, true);
}

void PlaceCursor(TerminalContext& program) {
  program.screen.MoveTo(program.terminalRow, program.terminalColumn);
  program.screen.SetCursorVisible(true);
}

// Row 25 only; the text window is left as it was.
void ToggleCapture(TerminalContext& program) {
  program.captureOn = program.captureOn != kFalse ? kFalse : kTrue;
  program.screen.SetWindow(kStatusRow, kStatusRow);
  program.SetColour(program.colours.inverseColour);
  PrintStatusLine(program);
  program.SetColour(program.colours.normalColour);
  program.screen.SetWindow(1, kBottomTextRow);
  PlaceCursor(program);
  program.lastKey.clear();
}

void ExtendedKey(TerminalContext& program) {
  SetReceiveHandling(program, false);
  if (program.lastKey[1] == kAltCScanCode) ToggleCapture(program);
  SetReceiveHandling(program, true);
}

// Sent, and erased on the screen at once; at column 1 only the bell.
void BackspaceKey(TerminalContext& program) {
  SendChars(program, kBackspaceKey);
  if (program.terminalColumn == 1) {
    program.screen.Beep();
    return;
  }
  SetReceiveHandling(program, false);
  EraseLeftOfCursor(program);
  SetReceiveHandling(program, true);
}

EntryPoint CloseTerminal(TerminalContext& program) {
  program.CloseAllFiles();
  SetReceiveHandling(program, false);
  program.screen.SetWindowWhole();
  program.screen.Clear();
  if (program.captureLines > 0) SaveCaptureBuffer(program);
  return EntryPoint::RestartFromSettings;
}

bool ReceivedWaiting(TerminalContext& program) {
  return program.serialLine.receiveHandling && CharsWaiting(program) >= 1;
}

// Until Esc.
void RunTerminal(TerminalContext& program) {
  std::string& key = program.lastKey;
  bool shownReceived = false;
  for (;;) {
    if (ReceivedWaiting(program)) {
      TerminalReceive(program);
      shownReceived = true;
      continue;
    }
    if (program.terminalColumn == 0) program.terminalColumn = 1;
    if (program.terminalRow == 0) program.terminalRow = kBottomTextRow;
    PlaceCursor(program);
    key = program.platform.keyboard.PollKey();
    if (key.size() == kExtendedKeyLength) ExtendedKey(program);
    if (key == kEscKey) return;
    if (key == kBackspaceKey) {
      BackspaceKey(program);
    } else if (!key.empty()) {
      SendChars(program, key);
      KeepTerminalCursor(program);
    } else if (shownReceived) {
      Idle(program, kFrameGap, WakeOn::Keys);
      shownReceived = false;
    } else {
      Idle(program, kNoDeadline, WakeOn::KeysAndLine);
    }
  }
}

}  // namespace

std::string CaptureText(bool captureOn) {
  return captureOn ? " <Alt-C>apture On " : " <Alt-C>apture Off ";
}

EntryPoint ManualTerminal(TerminalContext& program) {
  StepScope scope(program.step, kLineOpenStep);
  KeepingCaptureOnEnd(program, [&] {
    SetUp(program);
    RunTerminal(program);
  });
  return CloseTerminal(program);
}

}  // namespace horodial
