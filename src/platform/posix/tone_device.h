#pragma once
// One way of making a tone: the console, the PC speaker or the sound card.

#include <string_view>

#include "platform/platform.h"

namespace horodial::posix {

class ToneDevice {
 public:
  virtual ~ToneDevice() = default;
  // Gets a positive, finite frequency and a positive length. Returns at
  // once; a frequency the device cannot make is silence.
  virtual void Start(double frequencyHz, Delay length) = 0;
  virtual void Stop() = 0;
  virtual std::string_view Name() const = 0;
};

}  // namespace horodial::posix
