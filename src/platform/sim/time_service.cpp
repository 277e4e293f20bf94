#include "platform/sim/time_service.h"

#include "platform/sim/info_line.h"
#include "platform/sim/time_line.h"

namespace horodial::sim {

namespace {

bool EndsWithNumber(std::string_view digits, std::string_view number) {
  return !number.empty() && digits.ends_with(number);
}

}  // namespace

TimeService::Line TimeService::LineFor(std::string_view digits) const {
  if (EndsWithNumber(digits, numbers_.timeLine)) return Line::kTime;
  if (EndsWithNumber(digits, numbers_.infoLine)) return Line::kInfo;
  return Line::kNone;
}

TelephoneNetwork::Answer TimeService::Reach(std::string_view digits) const {
  if (LineFor(digits) == Line::kNone) return Answer::kNobody;
  if (faults_.Has(SimFault::kBusy)) return Answer::kBusy;
  if (faults_.Has(SimFault::kNoCarrier)) return Answer::kNobody;
  return Answer::kConnect;
}

std::unique_ptr<FarEnd> TimeService::Connect(std::string_view digits, Delay at) const {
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
