#pragma once
// Where the open line's carrier comes from: the carrier-detect input, or the
// modem's result codes where that input cannot be trusted. The reader
// thread feeds received characters in; the program's thread asks.

#include <functional>
#include <mutex>
#include <string_view>

#include "platform/posix/reply_carrier.h"

namespace horodial::posix {

enum class CarrierSource {
  // DCD, but the result codes on a device without modem-status lines, and
  // from a dial on for the rest of an opening where DCD is up before any
  // call (a modem with DCD forced on).
  kAuto,
  kDcd,      // DCD only
  kReplies,  // the result codes only
};

class SerialCarrier {
 public:
  explicit SerialCarrier(CarrierSource source) : source_(source) {}

  // A new opening: no call yet.
  void Opened(bool hasModemLines);
  // Received characters, in arrival order (reader thread).
  void Received(std::string_view bytes);
  // Characters the program wrote; dcd reads the carrier-detect input now.
  void Written(std::string_view bytes, const std::function<bool()>& dcd);
  // DTR dropped or the line closed.
  void HungUp();
  // dcd reads the carrier-detect input, asked only when it decides.
  bool Detected(const std::function<bool()>& dcd) const;

 private:
  const CarrierSource source_;
  mutable std::mutex mutex_;
  ReplyCarrier replies_;
  bool followReplies_ = false;
};

}  // namespace horodial::posix
