#pragma once
// The wait for the carrier after the dial command: the modem's result
// codes as they come, the carrier, Esc and the 60-second limit, with the
// seconds waited on the dial screen.

#include <optional>

#include "modem/result_codes.h"

namespace horodial {

struct CallRun;
struct Console;

enum class CarrierOutcome { kConnected, kTimedOut, kStopped, kRefused };

struct CarrierWaitEnd {
  CarrierOutcome outcome;
  std::optional<ModemResult> result;  // the code that refused the call
};

CarrierWaitEnd CarrierWait(CallRun run);

// The modem's result code on the dial screen, on a row of its own above
// the call's outcome.
void ShowModemResult(Console& console, ModemResult result);

}  // namespace horodial
