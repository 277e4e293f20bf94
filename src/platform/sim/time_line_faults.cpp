#include "platform/sim/time_line_faults.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace horodial::sim {

namespace {

constexpr std::size_t kLastTimeDigit = 15;  // in "MMMMM DDD HHMMSS UTC"
constexpr std::size_t kMinuteAt = 12;
constexpr std::size_t kSecondAt = 14;

// Characters that noise on the line makes of good ones: none of them is a
// digit, U, T, C, a blank or a line end.
constexpr std::string_view kJunk = "~{}|`^_[]\\@&%$!?<>=#+";

// A number that looks random but is the same for the same line.
std::uint32_t Scramble(int index) { return (static_cast<std::uint32_t>(index) + 1U) * 2654435761U; }

std::string ShortLine(std::string line) { return line.erase(kLastTimeDigit, 1); }

// Colons in the time, or lower-case letters in front.
std::string BadChars(std::string line, int turn) {
  if (turn % 2 == 0) return line.insert(kSecondAt, 1, ':').insert(kMinuteAt, 1, ':');
  return "at " + line;
}

// One character replaced, or a burst of junk put in.
std::string Noise(std::string line, int index) {
  const std::uint32_t r = Scramble(index);
  const std::size_t at = r % line.size();
  const char junk = kJunk[(r >> 8) % kJunk.size()];
  if ((r >> 4) % 2 == 0) {
    line[at] = junk;
    return line;
  }
  const std::size_t length = 3 + (r >> 16) % 4;
  std::string burst;
  for (std::size_t i = 0; i < length; ++i) burst += kJunk[(r >> (8 + i * 3)) % kJunk.size()];
  return line.insert(at, burst);
}

std::string Damage(std::string line, SimFault fault, int index, int turn) {
  switch (fault) {
    case SimFault::kShortLine:
      return ShortLine(std::move(line));
    case SimFault::kBadChars:
      return BadChars(std::move(line), turn);
    default:
      return Noise(std::move(line), index);
  }
}

}  // namespace

std::string FaultyTimeSignal(std::string clean, int index, FaultSet faults) {
  std::vector<SimFault> given;
  for (SimFault fault : {SimFault::kShortLine, SimFault::kBadChars, SimFault::kLineNoise}) {
    if (faults.Has(fault)) given.push_back(fault);
  }
  if (given.empty()) return clean;
  const int count = static_cast<int>(given.size());
  if (index < kFaultyLines) {
    return Damage(std::move(clean), given[index % count], index, index / count);
  }
  if (faults.Has(SimFault::kLineNoise) && index % kNoiseEvery == 0) {
    return Noise(std::move(clean), index);
  }
  return clean;
}

}  // namespace horodial::sim
