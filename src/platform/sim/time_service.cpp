/*
 * Decides which line of the service a dialled number reaches and builds the far end for it.
 * Reaching and connecting share one lookup, so they agree on the line, but only the former weighs
 * the busy and no-carrier faults. A connected line is wrapped in a delaying circuit when one is
 * set.
 */
#include "platform/sim/time_service.h"

#include <utility>

#include "platform/sim/acts_line.h"
#include "platform/sim/info_line.h"
#include "platform/sim/time_line.h"

namespace horodial::sim {

namespace {

std::string DialDigits(std::string_view number) {
  std::string digits;
  for (char c : number) {
    if ((c >= '0' && c <= '9') || c == '*' || c == '#') digits += c;
  }
  return digits;
}

// How many digits of the number the dialled ones end with: all or none.
std::size_t Match(std::string_view digits, std::string_view number) {
  // Every string ends with an empty one, so without the first test a line with no number would
  // match any dial.
  return !number.empty() && digits.ends_with(number) ? number.size() : 0;
}

}  // namespace

// Strips the configured numbers once, here; the digits dialled later are compared as they come.
TimeService::TimeService(const WorldUtc& utc, const TimeServiceNumbers& numbers, FaultSet faults,
                         CircuitDelay circuit)
    : utc_(utc),
      numbers_{DialDigits(numbers.timeLine), DialDigits(numbers.infoLine),
               DialDigits(numbers.actsLine)},
      faults_(faults),
      circuit_(circuit) {}

// The line whose number the dialled digits end with, the longest such.
TimeService::Line TimeService::LineFor(std::string_view digits) const {
  const std::pair<std::size_t, Line> matches[] = {{Match(digits, numbers_.timeLine), Line::kTime},
                                                  {Match(digits, numbers_.infoLine), Line::kInfo},
                                                  {Match(digits, numbers_.actsLine), Line::kActs}};
  Line best = Line::kNone;
  std::size_t longest = 0;
  for (const auto& [length, line] : matches) {
    // Strictly longer, so no match leaves the result at none, and equal numbers go to the line
    // listed first. With numbers 0140 and 5550140, dialling 15550140 picks the second, 7 digits
    // against 4.
    if (length > longest) {
      longest = length;
      best = line;
    }
  }
  return best;
}

// The number is looked up before the faults, so an unknown one gets no answer even when the
// service is busy.
TelephoneNetwork::Answer TimeService::Reach(std::string_view digits) const {
  const Line line = LineFor(digits);
  if (line == Line::kNone) return Answer::kNobody;
  if (faults_.Has(SimFault::kBusy)) return Answer::kBusy;
  if (line == Line::kTime && faults_.Has(SimFault::kTimeLineBusy)) return Answer::kBusy;
  if (faults_.Has(SimFault::kNoCarrier)) return Answer::kNobody;
  return Answer::kConnect;
}

std::unique_ptr<FarEnd> TimeService::LineEnd(Line line, Delay at) const {
  switch (line) {
    case Line::kTime:
      return std::make_unique<TimeLine>(utc_, faults_, at);
    case Line::kInfo:
      return std::make_unique<InfoLine>(faults_, at);
    case Line::kActs:
      return std::make_unique<ActsLine>(utc_, faults_, at);
    case Line::kNone:
      break;
  }
  return nullptr;
}

// Makes a new far end for each call, which the caller owns, and counts it only if a line matched.
// Null means no line has that number.
std::unique_ptr<FarEnd> TimeService::Connect(std::string_view digits, Delay at) const {
  std::unique_ptr<FarEnd> end = LineEnd(LineFor(digits), at);
  if (!end) return nullptr;
  ++answered_;
  // The comparison includes the seed, so only a wholly default circuit skips the wrapper.
  if (circuit_ == CircuitDelay{}) return end;
  return std::make_unique<DelayedFarEnd>(std::move(end), circuit_);
}

}  // namespace horodial::sim
