/*
 * Ends a call in a fixed order of steps on the caller's line: the DTR way waits for no answer, the
 * escape way gives up at the first one missing.
 */
#include "platform/modem_hang_up.h"

#include <array>

namespace horodial {

namespace {

constexpr std::array<ModemResult, 1> kEscapeAnswers{ModemResult::kOk};
constexpr std::array<ModemResult, 2> kHangUpAnswers{ModemResult::kOk, ModemResult::kNoCarrier};

}  // namespace

bool EscapeAndHangUp(HangUpSteps& line, const HangUpTimings& timings) {
  line.Pause(timings.guard);
  line.Send(kEscapeSequence);
  // With the default timings the limit is 1.2 + 2 = 3.2 seconds.
  if (!line.AwaitAnswer(kEscapeAnswers, timings.guard + timings.escapeAnswer)) return false;
  line.Send(kHangUpCommand);
  return line.AwaitAnswer(kHangUpAnswers, timings.hangUpAnswer);
}

bool HangUpCall(HangUpSteps& line, bool hasDtr, const HangUpTimings& timings) {
  if (!hasDtr) return EscapeAndHangUp(line, timings);
  line.SetDtr(false);
  line.Pause(timings.dtrLow);
  line.SetDtr(true);
  return true;
}

}  // namespace horodial
