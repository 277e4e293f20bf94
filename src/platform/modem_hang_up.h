#pragma once
// Ending a call the one way every line of the program does it: dropping
// DTR for a while or, on a line without DTR (a pseudo-terminal, a
// three-wire cable), the modem's own escape: a guard time of silence,
// "+++", the modem's OK, then ATH and its OK or NO CARRIER. A line gives
// the steps; the order, the command and the times are here.

#include <chrono>
#include <span>
#include <string_view>

#include "base/modem_results.h"
#include "platform/platform.h"

namespace horodial {

// A Hayes modem takes a command line ended by a carriage return alone.
inline constexpr std::string_view kEscapeSequence = "+++";
inline constexpr std::string_view kHangUpCommand = "ATH\r";

struct HangUpTimings {
  // The silence before "+++" and after it: more than a modem's own guard
  // time (register S12, one second unless changed).
  Delay guard = std::chrono::milliseconds(1200);
  // How long the modem may take to answer the escape after its own guard
  // time, and to answer ATH; without the answers the call may still be up.
  Delay escapeAnswer = std::chrono::seconds(2);
  Delay hangUpAnswer = std::chrono::seconds(3);
  // How long DTR stays down: long enough for a modem to notice.
  Delay dtrLow = std::chrono::seconds(1);
};

inline constexpr HangUpTimings kHangUpTimings{};

// What the hang-up needs of a line.
class HangUpSteps {
 public:
  virtual ~HangUpSteps() = default;
  virtual void Send(std::string_view text) = 0;
  // Silence on the line for the delay.
  virtual void Pause(Delay delay) = 0;
  // Received lines until one holds a wanted result code, within the limit;
  // false when none came.
  virtual bool AwaitAnswer(std::span<const ModemResult> wanted, Delay limit) = 0;
  virtual void SetDtr(bool on) = 0;
};

// True when the modem answered both, so the call is down. ATH is not sent
// where the escape went unanswered: the modem is still in the call and
// would pass it on as data.
bool EscapeAndHangUp(HangUpSteps& line, const HangUpTimings& timings);

// DTR down for its time and up again where the line has DTR (the call is
// then down), otherwise the escape and ATH.
bool HangUpCall(HangUpSteps& line, bool hasDtr, const HangUpTimings& timings);

}  // namespace horodial
