#pragma once
// The one time sample a time call yields: the UTC second the service
// announced and the arrival, on the computer's clock, of the on-time mark
// that stands for it (the asterisk itself; the carriage return after it only
// confirms the line). Marks are checked before they are believed: a mark
// whose line came faster than the line carries characters was held back
// somewhere and delivered late, and the sample is the median of the last
// few marks only when they agree with each other.

#include <chrono>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace horodial {

// One character at 1200 bit/s: a start bit, seven data bits, parity and a
// stop bit.
inline constexpr Delay kCharTime{1'000'000'000 / 120};
// How far apart the offsets of the marks of one sample may lie. Generous
// for a USB adapter that hands characters over every 16 ms; far below a
// mark half a second late or an asterisk a fifth of a second early.
inline constexpr Delay kMarkAgreement = std::chrono::milliseconds(20);
// The marks a sample is the median of, unless the user chooses.
inline constexpr int kDefaultMarks = 3;
inline constexpr int kMostMarks = 9;

struct MarkReading {
  UtcInstant announced;  // the second the mark's time-signal line announced
  UtcInstant lineStart;  // arrival of that line's first character
  UtcInstant asterisk;   // arrival of the mark's asterisk
  int charsBefore = 0;   // characters from the line's first to the asterisk
};

enum class MarkCheck {
  kPlausible,
  kTooFast,  // faster than the line speed allows: held back and delivered at once
  kTooLate,  // more than a second after its line: not the mark of that line
};

MarkCheck CheckMark(const MarkReading& mark);

struct TimeSample {
  UtcInstant announced;
  UtcInstant arrival;
  // How far the computer's clock is behind the service.
  Delay Offset() const { return announced - arrival; }
};

// Takes the plausible marks of a call in order and gives the sample once
// the last `marksNeeded` of them agree within kMarkAgreement.
class MarkSampler {
 public:
  explicit MarkSampler(int marksNeeded) : needed_(marksNeeded < 1 ? 1 : marksNeeded) {}

  std::optional<TimeSample> Add(const MarkReading& mark);
  void Refuse() { ++refused_; }

  int Needed() const { return needed_; }
  // The most marks that agreed at any time, and the marks refused as
  // implausible: why no sample came.
  int MostAgreeing() const { return mostAgreeing_; }
  int Refused() const { return refused_; }

 private:
  int needed_;
  std::vector<MarkReading> marks_;  // oldest first
  int mostAgreeing_ = 0;
  int refused_ = 0;
};

}  // namespace horodial
