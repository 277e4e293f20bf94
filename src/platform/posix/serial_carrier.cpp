#include "platform/posix/serial_carrier.h"

namespace horodial::posix {

void SerialCarrier::Opened(bool hasModemLines) {
  std::lock_guard lock(mutex_);
  replies_ = ReplyCarrier();
  followReplies_ =
      source_ == CarrierSource::kReplies || (source_ == CarrierSource::kAuto && !hasModemLines);
}

void SerialCarrier::Received(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  replies_.Received(bytes);
}

void SerialCarrier::Written(std::string_view bytes, const std::function<bool()>& dcd) {
  std::lock_guard lock(mutex_);
  const bool dialled = replies_.Written(bytes);
  const bool callUp = replies_.Carrier();
  // Carrier before any call is a modem that holds DCD on: from this dial
  // on only its result codes tell.
  if (dialled && source_ == CarrierSource::kAuto && !followReplies_ && !callUp && dcd()) {
    followReplies_ = true;
  }
}

void SerialCarrier::HungUp() {
  std::lock_guard lock(mutex_);
  replies_.HangUp();
}

bool SerialCarrier::Detected(const std::function<bool()>& dcd) const {
  std::lock_guard lock(mutex_);
  if (followReplies_) return replies_.Carrier();
  return dcd();
}

}  // namespace horodial::posix
