#pragma once
// One direction of the emulated serial line. At 1200 bit/s a character of 7
// data bits with start, parity and stop bits is 10 bits long, so 120
// characters a second go one after another.

#include <cstdint>

#include "platform/platform.h"

namespace horodial::sim {

class LineTiming {
 public:
  static constexpr std::int64_t kCharactersPerSecond = 120;

  // How long a run of n back-to-back characters takes, rounded up to the
  // nanosecond: the n-th character of a run that begins on an idle line at
  // t has fully arrived at exactly t + DurationOf(n).
  static Delay DurationOf(std::int64_t characters);

  // A character is handed to the line at `at`; returns when it has fully
  // arrived at the far end (after whatever is still travelling).
  Delay Send(Delay at);
  // What Send(at) would return, without sending anything.
  Delay ArrivalIfSentAt(Delay at) const;
  // When the last character sent so far has arrived.
  Delay IdleAt() const;
  // Characters that had not begun to travel by `at` are not sent after all.
  void StopAt(Delay at);

 private:
  // The end of the n-th character of the current run of back-to-back ones,
  // counted from the run's start so that the spacing never drifts.
  Delay EndOf(std::int64_t n) const;

  Delay runStart_{0};
  std::int64_t runLength_ = 0;
};

}  // namespace horodial::sim
