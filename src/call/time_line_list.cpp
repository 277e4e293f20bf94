#include "call/time_line_list.h"

#include <algorithm>

#include "call/call_context.h"

namespace horodial {

namespace {

bool NistTimeCall(const CallContext& program) {
  return program.options.service == ServiceChoice::kNist && program.timeSetCall != kFalse;
}

}  // namespace

bool TakeNextTimeLine(CallContext& program) {
  const std::vector<std::string>& list = program.options.timeLines;
  if (program.timeSetCall == kFalse || list.size() < 2) return false;
  std::string& number = program.numberToDial;
  const auto at = std::find(list.begin(), list.end(), number);
  if (at != list.end() && at + 1 != list.end()) {
    number = *(at + 1);
    return true;
  }
  number = list.front();
  return false;
}

std::string DialPrefix(const CallContext& program) {
  const std::string& dial = program.settings.dialString;
  if (!NistTimeCall(program) || !dial.ends_with(kUsnoAreaCode)) return dial;
  return dial.substr(0, dial.size() - kUsnoAreaCode.size());
}

std::string_view ServiceName(const CallContext& program) {
  return NistTimeCall(program) ? "NIST Boulder ACTS" : "U.S. Naval Observatory";
}

}  // namespace horodial
