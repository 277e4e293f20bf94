#pragma once
// A display that keeps what it was shown, for tests to read cell by cell.

#include <cstdint>
#include <optional>

#include "errors/failure.h"
#include "platform/platform.h"

namespace horodial::sim {

class CapturedDisplay final : public Display {
 public:
  void Show(const ScreenFrame& frame) override;
  int ReadVideoMode() override;

  const ScreenFrame& LastFrame() const { return last_; }
  // Bells sounded, counted as the frames carrying them were shown.
  std::uint32_t BellsRung() const { return last_.bellCount; }
  int FramesShown() const { return framesShown_; }

  void SetVideoMode(int mode) { videoMode_ = mode; }
  // Makes the video-mode read fail with this number.
  void FailVideoModeWith(FailureNumber number) { videoModeFailure_ = number; }

 private:
  ScreenFrame last_;
  int framesShown_ = 0;
  int videoMode_ = 0x5003;  // mode 3, 80 columns
  std::optional<FailureNumber> videoModeFailure_;
};

}  // namespace horodial::sim
