#pragma once
// What one line of the time service has still to send, each text with the
// time it is handed to the line, and when the line hangs up.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/hayes_modem.h"

namespace horodial::sim {

class TimeServiceSender {
 public:
  // A silent sender sends nothing and says no goodbye; it can still hang up.
  explicit TimeServiceSender(bool silent) : silent_(silent) {}

  // Handed to the line at `at`, after whatever is queued for then or before.
  void Queue(Delay at, std::string_view text);
  // What is queued for later than `at` is not sent.
  void CancelAfter(Delay at);
  // The goodbye at `at` in place of anything later, then the hang-up once it
  // has gone out.
  void SayGoodbye(Delay at, std::string_view text);
  // Hangs up at `at`, unless it hangs up earlier already.
  void HangUpAt(Delay at);

  std::optional<Delay> NextAt() const;
  std::optional<Delay> HangUp() const { return hangUp_; }
  // What falls due by `until`; nothing at or after the hang-up.
  std::vector<TimedByte> TakeUntil(Delay until);

 private:
  struct Text {
    Delay at;
    std::string bytes;
  };
  bool BeforeHangUp(Delay at) const { return !hangUp_ || at < *hangUp_; }

  bool silent_;
  std::deque<Text> queue_;  // in time order
  std::optional<Delay> hangUp_;
};

}  // namespace horodial::sim
