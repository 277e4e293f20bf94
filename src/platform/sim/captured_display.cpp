/*
 * Keeps the last frame and a count of frames; while recording, a frame equal to the last recorded
 * is skipped.
 */
#include "platform/sim/captured_display.h"

namespace horodial::sim {

void CapturedDisplay::Show(const ScreenFrame& frame) {
  if (recording_ && (recorded_.empty() || !(recorded_.back() == frame))) recorded_.push_back(frame);
  last_ = frame;
  ++framesShown_;
}

int CapturedDisplay::ReadVideoMode() {
  if (videoModeFailure_) RaiseFailure(*videoModeFailure_);
  return videoMode_;
}

}  // namespace horodial::sim
