#pragma once
// A speaker that makes no sound and keeps a record of every tone started.

#include <vector>

#include "platform/sim/time_source.h"
#include "platform/speaker.h"

namespace horodial::sim {

struct ToneRecord {
  double frequencyHz;
  Delay length;
  Delay startedAt;
};

class RecordingSpeaker final : public Speaker {
 public:
  explicit RecordingSpeaker(const TimeSource& time) : time_(time) {}
  void StartTone(double frequencyHz, Delay length) override {
    tones_.push_back(ToneRecord{frequencyHz, length, time_.Now()});
    sounding_ = true;
  }
  void StopTone() override { sounding_ = false; }

  const std::vector<ToneRecord>& Tones() const { return tones_; }
  bool Sounding() const { return sounding_; }

 private:
  const TimeSource& time_;
  std::vector<ToneRecord> tones_;
  bool sounding_ = false;
};

}  // namespace horodial::sim
