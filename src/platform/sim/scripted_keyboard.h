#pragma once
// Keys the simulated user presses: queued now, or due at a virtual time.

#include <deque>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/sim/time_source.h"

namespace horodial::sim {

class ScriptedKeyboard final : public Keyboard {
 public:
  explicit ScriptedKeyboard(const TimeSource& time) : time_(time) {}

  std::string PollKey() override;
  void DiscardTypeAhead() override;

  // One key: a character, or character 0 and a scan code.
  void Press(std::string key, Delay at = Delay{0});
  // Each character of the text as one key.
  void Type(std::string_view text);
  bool KeyReady() const;
  // Time until the next scheduled key, or kNoDeadline.
  Delay NextKeyIn() const;

 private:
  struct Scheduled {
    Delay at;
    std::string key;
  };
  const TimeSource& time_;
  std::deque<Scheduled> keys_;
};

}  // namespace horodial::sim
