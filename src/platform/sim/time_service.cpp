#include "platform/sim/time_service.h"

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
  return !number.empty() && digits.ends_with(number) ? number.size() : 0;
}

}  // namespace

TimeService::TimeService(const WorldUtc& utc, const TimeServiceNumbers& numbers, FaultSet faults)
    : utc_(utc),
      numbers_{DialDigits(numbers.timeLine), DialDigits(numbers.infoLine)},
      faults_(faults) {}

TimeService::Line TimeService::LineFor(std::string_view digits) const {
  const std::size_t time = Match(digits, numbers_.timeLine);
  const std::size_t info = Match(digits, numbers_.infoLine);
  if (time == 0 && info == 0) return Line::kNone;
  return time >= info ? Line::kTime : Line::kInfo;
}

TelephoneNetwork::Answer TimeService::Reach(std::string_view digits) const {
  if (LineFor(digits) == Line::kNone) return Answer::kNobody;
  if (faults_.Has(SimFault::kBusy)) return Answer::kBusy;
  if (faults_.Has(SimFault::kNoCarrier)) return Answer::kNobody;
  return Answer::kConnect;
}

std::unique_ptr<FarEnd> TimeService::Connect(std::string_view digits, Delay at) const {
  if (LineFor(digits) != Line::kNone) ++answered_;
  switch (LineFor(digits)) {
    case Line::kTime:
      return std::make_unique<TimeLine>(utc_, faults_, at);
    case Line::kInfo:
      return std::make_unique<InfoLine>(faults_, at);
    case Line::kNone:
      break;
  }
  return nullptr;
}

}  // namespace horodial::sim
