#pragma once
// What the peer writes to the master of the pair: each character at the
// moment it is to arrive at the line's pace, the characters that fall due
// together in one write, and a record of every mark written. The delivery
// habits bunch some of them up: five seconds held back and written at
// once, or a mark's CR LF in the write of its asterisk.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mark_record.h"
#include "peer_profile.h"
#include "peer_time.h"

namespace horodial::pty_peer {

class PtyDelivery {
 public:
  // Writes what it can of the bytes and says how many it wrote.
  using Writer = std::function<std::size_t(std::string_view)>;

  // hostStart: the host's real time when the peer's Delay was zero.
  PtyDelivery(DeliveryHabits habits, WallTime hostStart) : habits_(habits), hostStart_(hostStart) {}

  // A character to arrive at `at`; in order of arrival.
  void Queue(Delay at, char ch);
  std::optional<Delay> NextAt() const;
  // Writes what is due at `now`; false when the writer took fewer than it
  // was given (the slave's input is full).
  bool WriteDue(Delay now, const Writer& write);
  const std::vector<MarkRecord>& Marks() const { return marks_; }

 private:
  struct Pending {
    Delay at;
    char ch;
    int mark = -1;  // the index of its record, for a mark's asterisk
  };
  void Recognise(Pending& pending);
  std::size_t DueCount(Delay now);
  bool Joined(const Pending& pending) const;

  DeliveryHabits habits_;
  WallTime hostStart_;
  std::deque<Pending> queue_;
  std::string line_;                                // the line being queued
  std::optional<std::chrono::sys_seconds> signal_;  // of the last time-signal line
  std::optional<Delay> holdUntil_;
  bool heldBack_ = false;
  std::vector<MarkRecord> marks_;
};

}  // namespace horodial::pty_peer
