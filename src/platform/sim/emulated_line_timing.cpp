/*
 * Times characters on a line as runs: a run keeps only its start and length, and each arrival is
 * computed from these, so a character handed over while the line is busy queues behind the rest.
 */
#include "platform/sim/emulated_line_timing.h"

#include <algorithm>

namespace horodial::sim {

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

}  // namespace

Delay LineTiming::DurationOf(std::int64_t characters) {
  const std::int64_t perSecond = kCharactersPerSecond;
  // Rounds up: one character takes 8,333,334 ns, three take exactly 25,000,000.
  return Delay{(characters * kNanosPerSecond + perSecond - 1) / perSecond};
}

Delay LineTiming::EndOf(std::int64_t n) const { return runStart_ + DurationOf(n); }

Delay LineTiming::Send(Delay at) {
  if (runLength_ == 0 || at > EndOf(runLength_)) {
    runStart_ = at;
    runLength_ = 0;
  }
  ++runLength_;
  return EndOf(runLength_);
}

Delay LineTiming::ArrivalIfSentAt(Delay at) const {
  LineTiming copy = *this;
  return copy.Send(at);
}

Delay LineTiming::IdleAt() const { return runLength_ == 0 ? Delay{0} : EndOf(runLength_); }

void LineTiming::StopAt(Delay at) {
  if (at >= IdleAt()) return;
  const std::int64_t sinceStart = (at - runStart_).count();
  // A stop at the run's very start also drops its first character.
  if (sinceStart <= 0) {
    runLength_ = 0;
    return;
  }
  // Character k began at EndOf(k - 1); keep those that began before `at`.
  const std::int64_t begun = (sinceStart - 1) * kCharactersPerSecond / kNanosPerSecond + 1;
  runLength_ = std::min(runLength_, begun);
}

}  // namespace horodial::sim
