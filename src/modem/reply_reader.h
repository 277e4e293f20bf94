#pragma once
// Reading what the modem and the service say: one reply line, or the rest
// of an answer dropped.

#include <cstdint>
#include <optional>
#include <string>

#include "base/run_mode.h"
#include "platform/platform.h"

namespace horodial {

struct LineRun;

// Collects received characters until a carriage return ends the line, the
// line stays silent for timeoutSeconds, or Esc is pressed (which also ends
// the run's redials and its unattended mode). A line feed is never part of
// the reply; a reply that is a carriage return alone comes back empty.
// A line sets lineReceived, Esc clears it, a time-out leaves it as it was.
enum class ReplyEnd { kLine, kTimeOut, kEsc };

// When the characters of one read arrived at the port, on the computer's
// clock: the first taken other than a line feed left from the line before,
// and the first on-time mark character (an asterisk, or the '#' of a
// measured ACTS mark) with how many characters came before it. Counts run
// from that first character and include line feeds. With echoMarks (kept
// from read to read) each mark character goes back to the line the moment
// it is taken, for the service to measure the line's round trip.
struct ReplyStamps {
  bool echoMarks = false;
  std::optional<UtcInstant> first;
  std::optional<UtcInstant> asterisk;
  int charsBeforeAsterisk = 0;
  int charsTaken = 0;
};

// The latest moment a read may end, whatever arrives: a start mark taken
// with TimeoutStart for `seconds`. A phase of a call gives each of its
// reads the phase's own limit plus the read's silence, so that characters
// without a carriage return cannot keep it going; a read cut there ends
// as a time-out, with what it took so far and no line.
struct ReadLimit {
  std::int32_t start;
  std::int16_t seconds;
};
ReadLimit ReadLimitFromNow(LineRun run, std::int16_t seconds);

ReplyEnd ReadModemReply(LineRun run, std::string& reply, std::int16_t timeoutSeconds,
                        ReplyStamps* stamps = nullptr,
                        std::optional<ReadLimit> limit = std::nullopt);

// Waits up to 15 seconds for the modem to say something, then, two seconds
// later, drops all it has said. Esc ends the wait and stays in lastKey.
void AwaitModemData(LineRun run);

}  // namespace horodial
