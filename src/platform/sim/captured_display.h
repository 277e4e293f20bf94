#pragma once
// A display that keeps what it was shown, for tests to read cell by cell.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "platform/platform.h"

namespace horodial::sim {

class CapturedDisplay final : public Display {
 public:
  void Show(const ScreenFrame& frame) override;
  int ReadVideoMode() override;
  // Keeps the run's events, as a log would hold them.
  void LogEvent(std::string_view event) override { events_.emplace_back(event); }
  const std::vector<std::string>& Events() const { return events_; }

  const ScreenFrame& LastFrame() const { return last_; }
  int FramesShown() const { return framesShown_; }

  // Keeps every frame that differs from the one before, for tests that look
  // at screens shown on the way.
  void RecordFrames() { recording_ = true; }
  const std::vector<ScreenFrame>& Recorded() const { return recorded_; }

  void SetVideoMode(int mode) { videoMode_ = mode; }
  // Makes the video-mode read fail with this number.
  void FailVideoModeWith(FailureNumber number) { videoModeFailure_ = number; }

 private:
  ScreenFrame last_;
  int framesShown_ = 0;
  bool recording_ = false;
  std::vector<ScreenFrame> recorded_;
  std::vector<std::string> events_;
  int videoMode_ = 0x5003;  // mode 3, 80 columns
  std::optional<FailureNumber> videoModeFailure_;
};

}  // namespace horodial::sim
