#pragma once
// A square-wave tone where the machine can make one; silence elsewhere.

#include "platform/platform.h"

namespace horodial {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Starts a tone that lasts at most the length; never blocks for it.
  virtual void StartTone(double frequencyHz, Delay length) = 0;
  virtual void StopTone() = 0;
  // Whether a tone can be heard at all: where there is no device to sound
  // on, no one need wait for one to end.
  virtual bool Sounds() { return true; }
};

}  // namespace horodial
