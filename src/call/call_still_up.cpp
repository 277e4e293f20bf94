#include "call/call_still_up.h"

#include <chrono>

#include "call/call_state.h"
#include "clock/timing.h"
#include "modem/command_answer.h"
#include "modem/serial_line.h"
#include "platform/serial_port.h"

namespace horodial {

namespace {

// Long enough for a modem to notice DTR gone, and a little more than the
// usual one-second guard time around the escape.
constexpr Delay kDtrLow = std::chrono::seconds(1);
constexpr Delay kEscapeGuard = std::chrono::milliseconds(1200);
// The modem answers the escape once its guard time has passed after it,
// and ATH once the line is down.
constexpr std::int16_t kEscapeAnswerSeconds = 3;
constexpr std::int16_t kHangUpAnswerSeconds = 3;

// The modem's own way: silence, "+++", its OK, then ATH and its OK (or
// NO CARRIER). ATH is not sent where the escape went unanswered: the
// modem is still in the call and would pass it on as data.
bool EscapeAndHangUp(CallRun run) {
  SleepFor(run, kEscapeGuard);
  SendChars(run, "+++");
  if (!AwaitResultCode(run, {ModemResult::kOk}, kEscapeAnswerSeconds)) return false;
  SendLine(run, "ATH");
  return AwaitResultCode(run, {ModemResult::kOk, ModemResult::kNoCarrier}, kHangUpAnswerSeconds);
}

bool HangUp(CallRun run) {
  SerialPort& port = run.console.platform.serial;
  if (!port.HasDtr()) return EscapeAndHangUp(run);
  port.SetDtr(false);
  SleepFor(run, kDtrLow);
  port.SetDtr(true);
  return true;
}

}  // namespace

bool EndCallStillUp(CallRun run) {
  if (!run.console.platform.serial.IsOpen()) return true;
  const bool ended = !CarrierDetected(run) || HangUp(run);
  run.line.serialLine.lineMayBeUp = !ended;
  while (CharsWaiting(run) != 0) ReadChar(run);
  return ended;
}

}  // namespace horodial
