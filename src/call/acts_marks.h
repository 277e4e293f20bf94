#pragma once
// The on-time marks of NIST's ACTS line in one call. Every time code is
// its own mark: it names the UTC second at the arrival of its last
// character, '*' sent early by the service's standing advance, '#' by the
// one-way delay it measured from the marks the caller echoed. Samples from
// '#' marks are preferred; one from '*' marks stands in only when no '#'
// sample comes within the call's limit.

#include <optional>
#include <string>

#include "base/entry_point.h"
#include "call/call_state.h"
#include "clock/acts_time_code.h"
#include "clock/time_sample.h"
#include "modem/reply_reader.h"

namespace horodial {

// A sample of one kind of mark and what the clock setting needs with it.
struct ActsSample {
  TimeSample sample;
  std::string codeLine;  // the last code of the sample, as received
  std::string timeSignalLine;
  std::string computerTimeBefore;
  bool measured = false;
  Delay advance{0};  // the service's advance on that code
};

class ActsMarks {
 public:
  explicit ActsMarks(int marksNeeded) : measured_(marksNeeded), assumed_(marksNeeded) {}

  // One line of the call; false when it is no ACTS time code at all. A
  // code is logged as the service's the first time, its notices shown and
  // logged when they change, and its mark taken unless the service reports
  // itself unhealthy.
  bool Take(CallRun run, const std::string& reply, const ReplyStamps& stamps);

  const std::optional<ActsSample>& Measured() const { return measuredSample_; }
  const std::optional<ActsSample>& Assumed() const { return assumedSample_; }
  bool Heard() const { return healthy_ + unhealthy_ > 0; }
  // Codes came, and every one said the service is unhealthy.
  bool OnlyUnhealthy() const { return unhealthy_ > 0 && healthy_ == 0; }
  // The marks that tell why no sample came: the '#' ones once any came.
  const MarkSampler& Explaining() const {
    return measured_.MostAgreeing() + measured_.Refused() > 0 ? measured_ : assumed_;
  }

 private:
  void TakeMark(CallRun run, const ActsDecoding& code, const std::string& reply,
                const ReplyStamps& stamps);
  void Notice(CallRun run, const ActsTimeCode& code);

  MarkSampler measured_;
  MarkSampler assumed_;
  std::optional<ActsSample> measuredSample_;
  std::optional<ActsSample> assumedSample_;
  int healthy_ = 0;
  int unhealthy_ = 0;
  std::string notice_;
};

// Sets the clock from an ACTS sample through the time line's clock
// setting: a '#' sample as it is (the service measured the line, so a
// --line-delay is not used), a '*' sample with a --line-delay less the
// advance the mark was sent early by.
EntryPoint SetClockFromActs(CallRun run, const ActsSample& sample);

// The row in the call screen below its window that ACTS's notices use.
inline constexpr int kActsNoticeRow = 25;

}  // namespace horodial
