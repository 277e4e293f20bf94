/*
 * Chooses the number, dial prefix and service name for a call; numberToDial itself marks the place
 * in the list, so no index is kept.
 */
#include "call/time_line_list.h"

#include <algorithm>

#include "call/call_state.h"

namespace horodial {

namespace {

bool NistTimeCall(const CallState& call) {
  return call.options.service == ServiceChoice::kNist && call.timeSetCall != kFalse;
}

}  // namespace

bool TakeNextTimeLine(CallState& call) {
  const std::vector<std::string>& list = call.options.timeLines;
  if (call.timeSetCall == kFalse || list.size() < 2) return false;
  std::string& number = call.numberToDial;
  const auto at = std::find(list.begin(), list.end(), number);
  // With numbers A, B, C: A moves on to B, while C, or a number not in the list, falls through to
  // A and false.
  if (at != list.end() && at + 1 != list.end()) {
    number = *(at + 1);
    return true;
  }
  number = list.front();
  return false;
}

std::string DialPrefix(CallRun run) {
  const std::string& dial = run.settings.record.dialString;
  if (!NistTimeCall(run.call) || !dial.ends_with(kUsnoAreaCode)) return dial;
  return dial.substr(0, dial.size() - kUsnoAreaCode.size());
}

std::string_view ServiceName(CallRun run) {
  return NistTimeCall(run.call) ? "NIST Boulder ACTS" : "U.S. Naval Observatory";
}

}  // namespace horodial
