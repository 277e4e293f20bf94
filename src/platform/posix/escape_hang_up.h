#pragma once
// Ending a call on a line without DTR (a pseudo-terminal, a three-wire
// cable): the modem's own way, a guard time of silence, "+++", the modem's
// OK, then "ATH" and its OK or NO CARRIER.

#include <functional>
#include <span>

#include "base/modem_results.h"
#include "platform/platform.h"

namespace horodial::posix {

struct EscapeTimings {
  Delay guard;         // the silence before "+++"
  Delay drain;         // how long each part may take to leave the line
  Delay escapeAnswer;  // for the OK, after the modem's own guard time
  Delay hangUpAnswer;  // for the answer to ATH
};

// Waits up to the limit for a line holding one of the result codes; false
// when none came.
using AnswerWait = std::function<bool(std::span<const ModemResult> wanted, Delay limit)>;

// True when the modem answered both, so the call is down. ATH is not sent
// where the escape went unanswered: the modem is still in the call and
// would pass it on as data. Write errors are ignored: the line is being
// given up anyway. A signal does not cut the guard time short, so the
// modem still hangs up.
bool EscapeAndHangUp(int fd, const EscapeTimings& timings, const AnswerWait& awaitAnswer);

}  // namespace horodial::posix
