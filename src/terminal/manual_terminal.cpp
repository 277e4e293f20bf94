/*
 * Runs a terminal in which typed keys go out on the serial line and received text is shown above a
 * status line. ManualTerminal calls SetUp, RunTerminal and CloseTerminal in that order.
 * RunTerminal is one loop that puts received characters first, then a key, then sleep. The key
 * handlers share console.lastKey with the loop, so changing it changes what the loop does next.
 * The cursor position and capture state live in the run's terminal and outlast one use.
 */
#include "terminal/manual_terminal.h"

#include "base/cp437_codes.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"
#include "screen/showing.h"
#include "terminal/capture.h"
#include "terminal/terminal_receive.h"
#include "terminal/terminal_state.h"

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

void PrintStatusLine(TerminalRun run) {
  PrintAt(run.console.screen, kStatusRow, 1, " <Esc> to Close Terminal ");
  run.console.screen.Print(CaptureText(run.terminal.captureOn != kFalse));
}

void SetUp(TerminalRun run) {
  run.console.screen.SetWindowWhole();
  run.console.SetColour(run.console.colours.normalColour);
  run.console.SetColour(run.console.colours.inverseColour);
  // Printed while the window is the whole screen; the window is then cut to rows 1 to 24, which
  // keeps the text off row 25.
  PrintStatusLine(run);
  run.console.SetColour(run.console.colours.normalColour);
  run.console.screen.SetWindow(1, kBottomTextRow);
  if (CharsWaiting(run) >= 1) AwaitModemData(run);
  SetReceiveHandling(run.line, true);
}

void PlaceCursor(TerminalRun run) {
  run.console.screen.MoveTo(run.terminal.terminalRow, run.terminal.terminalColumn);
  run.console.screen.SetCursorVisible(true);
}

// Row 25 only; the text window is left as it was.
void ToggleCapture(TerminalRun run) {
  run.terminal.captureOn = run.terminal.captureOn != kFalse ? kFalse : kTrue;
  run.console.screen.SetWindow(kStatusRow, kStatusRow);
  run.console.SetColour(run.console.colours.inverseColour);
  PrintStatusLine(run);
  run.console.SetColour(run.console.colours.normalColour);
  run.console.screen.SetWindow(1, kBottomTextRow);
  // Printing the status line has moved the cursor, so it goes back to its place in the text.
  PlaceCursor(run);
  // RunTerminal reads this same string after ExtendedKey returns; emptied, it makes the loop send
  // nothing for Alt-C. Other two-character keys keep their value and are sent.
  run.console.lastKey.clear();
}

void ExtendedKey(TerminalRun run) {
  SetReceiveHandling(run.line, false);
  // Index 1 exists because RunTerminal calls this for keys of length 2 alone.
  if (run.console.lastKey[1] == kAltCScanCode) ToggleCapture(run);
  SetReceiveHandling(run.line, true);
}

// Sent, and erased on the screen at once; at column 1 only the bell.
void BackspaceKey(TerminalRun run) {
  // Sent before the column is looked at, so the other end gets the backspace even when nothing can
  // be erased here.
  SendChars(run, kBackspaceKey);
  if (run.terminal.terminalColumn == 1) {
    run.console.screen.Beep();
    return;
  }
  SetReceiveHandling(run.line, false);
  EraseLeftOfCursor(run);
  SetReceiveHandling(run.line, true);
}

EntryPoint CloseTerminal(TerminalRun run) {
  CloseAllFiles(run);
  SetReceiveHandling(run.line, false);
  // The window must be whole again before the clear, or row 25 would keep the status line.
  run.console.screen.SetWindowWhole();
  run.console.screen.Clear();
  // Outside ManualTerminal's guard, but SaveCaptureBuffer puts its own around the question.
  if (run.terminal.captureLines > 0) SaveCaptureBuffer(run);
  return EntryPoint::RestartFromSettings;
}

bool ReceivedWaiting(TerminalRun run) {
  // While receive handling is off, waiting characters do not count, and the loop turns to the
  // keys.
  return run.line.serialLine.receiveHandling && CharsWaiting(run) >= 1;
}

// Until Esc.
void RunTerminal(TerminalRun run) {
  // A reference, not a copy: handlers that change lastKey change the key tested below.
  std::string& key = run.console.lastKey;
  bool shownReceived = false;
  for (;;) {
    if (ReceivedWaiting(run)) {
      TerminalReceive(run);
      shownReceived = true;
      // Back to the top until nothing is waiting, so a key is polled once the received text is
      // shown.
      continue;
    }
    // 0 means not yet set; the terminal then starts at the bottom text row, column 1.
    if (run.terminal.terminalColumn == 0) run.terminal.terminalColumn = 1;
    if (run.terminal.terminalRow == 0) run.terminal.terminalRow = kBottomTextRow;
    PlaceCursor(run);
    key = run.console.platform.keyboard.PollKey();
    if (key.size() == kExtendedKeyLength) ExtendedKey(run);
    if (key == kEscKey) return;
    if (key == kBackspaceKey) {
      BackspaceKey(run);
    } else if (!key.empty()) {
      SendChars(run, key);
      KeepTerminalCursor(run);
    } else if (shownReceived) {
      // Waking on keys alone lets characters gather: at 120 a second about 6 arrive in 50 ms and
      // are shown together.
      Idle(run, kFrameGap, WakeOn::Keys);
      // Cleared so that the next quiet pass sleeps without a deadline instead of waking every 50
      // ms.
      shownReceived = false;
    } else {
      Idle(run, kNoDeadline, WakeOn::KeysAndLine);
    }
  }
}

}  // namespace

std::string CaptureText(bool captureOn) {
  return captureOn ? " <Alt-C>apture On " : " <Alt-C>apture Off ";
}

EntryPoint ManualTerminal(TerminalRun run) {
  StepScope scope(run.console.step, kLineOpenStep);
  // A signal while the terminal is in use saves the captured lines and then passes on, so
  // CloseTerminal is not reached and no question is asked.
  KeepingCaptureOnEnd(run, [&] {
    SetUp(run);
    RunTerminal(run);
  });
  return CloseTerminal(run);
}

}  // namespace horodial
