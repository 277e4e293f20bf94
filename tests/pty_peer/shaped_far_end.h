#pragma once
// The far end of a call as the peer passes it on. What it sends arrives
// kPathDelay later than the service timed it (the peer runs the service
// that far ahead, so each mark still arrives at its second), which leaves
// time to reshape a second, its time-signal line and its mark line, before
// the first of it goes out. A run of characters without a line end is not
// held back for one.

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "mark_habits.h"
#include "peer_profile.h"
#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/hayes_modem.h"

namespace horodial::pty_peer {

inline constexpr std::chrono::milliseconds kPathDelay{300};

class ShapedFarEnd final : public sim::FarEnd {
 public:
  // Garbled: every time-signal line of the call in lower case.
  ShapedFarEnd(std::unique_ptr<sim::FarEnd> inner, LineHabits habits, bool garbled)
      : inner_(std::move(inner)), habits_(habits), garbled_(garbled) {}

  void Receive(std::uint8_t byte, Delay at) override { inner_->Receive(byte, at); }
  std::vector<sim::TimedByte> SendUntil(Delay until) override;
  // The next character, or the time to take the service's next text.
  std::optional<Delay> NextSendAt() const override;
  // The service's, or later: a goodbye, delayed, still goes out whole and
  // a moment before the hang-up.
  std::optional<Delay> HangUpAt() const override;

 private:
  void Take(const sim::TimedByte& byte);
  void EndLine();
  void Emit(const Arrivals& chars);

  std::unique_ptr<sim::FarEnd> inner_;
  LineHabits habits_;
  bool garbled_;
  sim::LineTiming line_;            // how the service's texts would arrive
  Arrivals current_;                // the line being read
  std::optional<Arrivals> signal_;  // a time-signal line waiting for its mark line
  int marks_ = 0;
  Delay lastArrival_{0};            // of the last character passed on
  std::deque<sim::TimedByte> out_;  // in time order, each at the moment it is handed over
};

}  // namespace horodial::pty_peer
