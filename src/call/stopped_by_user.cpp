/*
 * Ends a call at the user's wish: redials and unattended mode are switched off before the message
 * is held for kFailedCallPause seconds, and the screen is cleared before control returns as
 * AfterCall.
 */
#include "call/stopped_by_user.h"

#include "base/redial_counter.h"
#include "call/call_state.h"
#include "clock/timing.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"

namespace horodial {

EntryPoint StoppedByUser(CallRun run) {
  LogEvent(run, "Stopped by User");
  run.console.screen.Beep();
  CloseAllFiles(run);
  EndRedials(run.console.mode);
  run.console.mode.autoMode = kFalse;
  run.console.SetColour(run.console.colours.highlightColour);
  PrintAt(run.console.screen, 9, 5, "Stopped by User");
  WaitSeconds(run, kFailedCallPause);
  run.console.screen.Clear();
  return EntryPoint::AfterCall;
}

}  // namespace horodial
