#include "platform/sim/captured_display.h"

namespace horodial::sim {

void CapturedDisplay::Show(const ScreenFrame& frame) {
  last_ = frame;
  ++framesShown_;
}

int CapturedDisplay::ReadVideoMode() {
  if (videoModeFailure_) RaiseFailure(*videoModeFailure_);
  return videoMode_;
}

}  // namespace horodial::sim
