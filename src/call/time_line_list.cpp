#include "call/time_line_list.h"

#include <algorithm>

#include "call/call_state.h"

namespace horodial {

namespace {

bool NistTimeCall(CallRun run) {
  return run.call.options.service == ServiceChoice::kNist && run.call.timeSetCall != kFalse;
}

}  // namespace

bool TakeNextTimeLine(CallRun run) {
  const std::vector<std::string>& list = run.call.options.timeLines;
  if (run.call.timeSetCall == kFalse || list.size() < 2) return false;
  std::string& number = run.call.numberToDial;
  const auto at = std::find(list.begin(), list.end(), number);
  if (at != list.end() && at + 1 != list.end()) {
    number = *(at + 1);
    return true;
  }
  number = list.front();
  return false;
}

std::string DialPrefix(CallRun run) {
  const std::string& dial = run.settings.record.dialString;
  if (!NistTimeCall(run) || !dial.ends_with(kUsnoAreaCode)) return dial;
  return dial.substr(0, dial.size() - kUsnoAreaCode.size());
}

std::string_view ServiceName(CallRun run) {
  return NistTimeCall(run) ? "NIST Boulder ACTS" : "U.S. Naval Observatory";
}

}  // namespace horodial
