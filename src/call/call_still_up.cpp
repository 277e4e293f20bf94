/*
 * Clears the line for a new dial command by ending any call that still holds the carrier and
 * emptying the receive queue.
 */
#include "call/call_still_up.h"

#include "call/call_state.h"
#include "modem/command_answer.h"
#include "modem/serial_line.h"
#include "platform/serial_port.h"
#include "screen/showing.h"

namespace horodial {

bool EndCallStillUp(CallRun run) {
  SerialPort& port = run.console.platform.serial;
  if (!port.IsOpen()) return true;
  bool ended = !CarrierDetected(run);
  if (!ended) {
    ShowScreen(run.console);  // the screen as it stands through the hang-up's waits
    RunFailable(run, [&] {
      ended = port.HangUp(run.console.platform.waiter, run.console.platform.clock,
                          [&](std::string_view reply) { LogReply(run, reply); });
    });
  }
  // Also written when no carrier was found, which clears a flag left true by an earlier failed
  // hang-up.
  run.line.serialLine.lineMayBeUp = !ended;
  while (CharsWaiting(run) != 0) ReadChar(run);
  return ended;
}

}  // namespace horodial
