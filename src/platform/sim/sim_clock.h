#pragma once
// A computer clock of its own: a UTC instant that runs with its time source
// from a chosen start, and can be set (it keeps an offset).

#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/time_source.h"

namespace horodial::sim {

struct LocalDateTime {
  int year = 1989;
  int month = 7;
  int day = 4;
  int hour = 12;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

class SimClock final : public DosClock {
 public:
  // `start` is what the clock reads when the time source reads zero.
  SimClock(const TimeSource& time, UtcInstant start) : time_(time), start_(start) {}
  UtcInstant Now() override { return start_ + time_.Now(); }
  ClockSetResult Set(UtcInstant instant) override;
  bool MaySet() override { return !denied_; }
  // A simulated machine's kernel and daemons, once given; without them the
  // clock is the program's own.
  std::optional<ClockDiscipline> Discipline() override { return discipline_; }
  void SetDiscipline(const ClockDiscipline& discipline) { discipline_ = discipline; }
  // From now on setting is refused as a system refuses a process without
  // the privilege.
  void DenySetting() { denied_ = true; }

  struct ClockSet {
    Delay at;       // on the time source
    UtcInstant to;  // the instant set
  };
  // Every setting, in order.
  const std::vector<ClockSet>& Sets() const { return sets_; }

 private:
  const TimeSource& time_;
  UtcInstant start_;
  bool denied_ = false;
  std::optional<ClockDiscipline> discipline_;
  std::vector<ClockSet> sets_;
};

}  // namespace horodial::sim
