#pragma once
// What the modem sends, one character every kCharTime: each text goes out
// back to back from the time asked for, or from when the line is free.

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "peer_time.h"

namespace horodial::pty_peer {

struct PacedChar {
  WallTime at;
  char ch;
  int tag = -1;            // set on a character the sender wants to hear about
  bool textStart = false;  // the first character of a text
};

class PacedOutput {
 public:
  static constexpr std::size_t kNoTag = static_cast<std::size_t>(-1);

  // The character at tagIndex carries the tag. Returns the time the first
  // character goes.
  WallTime Send(std::string_view text, WallTime at, std::size_t tagIndex = kNoTag, int tag = -1);
  // Forgets the texts that have not begun to go out.
  void DropNotStarted();

  std::optional<WallTime> NextAt() const;
  // The next character if its time has come.
  std::optional<PacedChar> TakeDue(WallTime now);
  // Puts back a character that could not be written.
  void PutBack(const PacedChar& ch) {
    queue_.push_front(ch);
    if (!last_) last_ = ch.at;
  }

 private:
  std::deque<PacedChar> queue_;
  std::optional<WallTime> last_;       // of the last character queued
  std::optional<WallTime> lastTaken_;  // of the last one taken to be written
};

}  // namespace horodial::pty_peer
