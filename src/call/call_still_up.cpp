#include "call/call_still_up.h"

#include <chrono>

#include "call/call_context.h"
#include "clock/timing.h"
#include "modem/serial_line.h"

namespace horodial {

namespace {

// Long enough for a modem to notice DTR gone, and a little more than the
// usual one-second guard time around the escape.
constexpr Delay kDtrLow = std::chrono::seconds(1);
constexpr Delay kEscapeGuard = std::chrono::milliseconds(1200);
constexpr Delay kHangUpAnswer = std::chrono::seconds(1);

void HangUp(CallContext& program) {
  SerialPort& port = program.platform.serial;
  if (port.HasDtr()) {
    port.SetDtr(false);
    SleepFor(program, kDtrLow);
    port.SetDtr(true);
    return;
  }
  SleepFor(program, kEscapeGuard);
  SendChars(program, "+++");
  SleepFor(program, kEscapeGuard);
  SendLine(program, "ATH");
  SleepFor(program, kHangUpAnswer);
}

}  // namespace

void EndCallStillUp(CallContext& program) {
  if (!program.platform.serial.IsOpen()) return;
  if (CarrierDetected(program)) HangUp(program);
  while (CharsWaiting(program) != 0) ReadChar(program);
}

}  // namespace horodial
