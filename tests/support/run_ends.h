#pragma once
// Doubles for the ends of a run that the simulated machine has no way to
// make: an ending signal that arrives at a moment of virtual time (a
// hang-up), and the headless terminal on which no key can ever come.

#include <algorithm>
#include <csignal>
#include <string>

#include "platform/platform.h"
#include "platform/sim/scripted_keyboard.h"
#include "platform/sim/virtual_time.h"

namespace horodial::testing {

// The scripted keys, until this one is due: then no key can come.
inline const std::string kNoKeyCanComeKey = "\x01no-terminal";

class HeadlessKeyboard final : public Keyboard {
 public:
  explicit HeadlessKeyboard(sim::ScriptedKeyboard& keys) : keys_(keys) {}
  std::string PollKey() override {
    std::string key = keys_.PollKey();
    if (key == kNoKeyCanComeKey) throw NoKeyCanCome{};
    return key;
  }
  void DiscardTypeAhead() override { keys_.DiscardTypeAhead(); }

 private:
  sim::ScriptedKeyboard& keys_;
};

// Every wait from the moment on ends the run as SIGHUP does.
class HangUpAt final : public Waiter {
 public:
  HangUpAt(Waiter& inner, const sim::VirtualTime& time, Delay at)
      : inner_(inner), time_(time), at_(at) {}
  void Wait(Delay maxDelay, WakeOn wakeOn) override {
    EndIfDue();
    inner_.Wait(std::min(maxDelay, at_ - time_.Now()), wakeOn);
    EndIfDue();
  }
  void Sleep(Delay delay) override {
    EndIfDue();
    inner_.Sleep(std::min(delay, at_ - time_.Now()));
    EndIfDue();
  }

 private:
  void EndIfDue() const {
    if (time_.Now() >= at_) throw EndRequested{SIGHUP};
  }
  Waiter& inner_;
  const sim::VirtualTime& time_;
  Delay at_;
};

}  // namespace horodial::testing
