/*
 * Keeps the state last recorded apart from the state last asked about, with a queue of timed
 * changes between them that At() applies as their times come.
 */
#include "platform/sim/hayes_dcd.h"

namespace horodial::sim {

// Builds on latest_, not current_, to keep always-on changes still queued.
void HayesDcd::SetCarrier(bool up, Delay at) { Record(State{up, latest_.alwaysOn}, at); }

void HayesDcd::SetAlwaysOn(bool alwaysOn, Delay at) {
  Record(State{latest_.carrier, alwaysOn}, at);
}

void HayesDcd::Record(State state, Delay at) {
  if (state == latest_) return;
  latest_ = state;
  changes_.push_back({at, state});
}

bool HayesDcd::At(Delay at) {
  while (!changes_.empty() && changes_.front().at <= at) {
    current_ = changes_.front().state;
    changes_.pop_front();
  }
  return current_.carrier || current_.alwaysOn;
}

}  // namespace horodial::sim
