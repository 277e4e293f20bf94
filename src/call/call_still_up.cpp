#include "call/call_still_up.h"

#include <chrono>

#include "call/call_context.h"
#include "clock/timing.h"
#include "modem/command_answer.h"
#include "modem/serial_line.h"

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
bool EscapeAndHangUp(CallContext& program) {
  SleepFor(program, kEscapeGuard);
  SendChars(program, "+++");
  if (!AwaitResultCode(program, {ModemResult::kOk}, kEscapeAnswerSeconds)) return false;
  SendLine(program, "ATH");
  return AwaitResultCode(program, {ModemResult::kOk, ModemResult::kNoCarrier},
                         kHangUpAnswerSeconds);
}

bool HangUp(CallContext& program) {
  SerialPort& port = program.platform.serial;
  if (!port.HasDtr()) return EscapeAndHangUp(program);
  port.SetDtr(false);
  SleepFor(program, kDtrLow);
  port.SetDtr(true);
  return true;
}

}  // namespace

bool EndCallStillUp(CallContext& program) {
  if (!program.platform.serial.IsOpen()) return true;
  const bool ended = !CarrierDetected(program) || HangUp(program);
  program.serialLine.lineMayBeUp = !ended;
  while (CharsWaiting(program) != 0) ReadChar(program);
  return ended;
}

}  // namespace horodial
