/*
 * Setting moves the start by the correction, so the time source itself never jumps.
 */
#include "platform/sim/sim_clock.h"

namespace horodial::sim {

ClockSetResult SimClock::Set(UtcInstant instant) {
  if (denied_) return ClockSetResult::NotPermitted;
  sets_.push_back(ClockSet{time_.Now(), instant});
  start_ += instant - Now();
  return ClockSetResult::Accepted;
}

}  // namespace horodial::sim
