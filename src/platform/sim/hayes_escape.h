#pragma once
// Watches what the computer sends in data mode for the escape to online
// command mode: the S2 character three times, each within the guard time
// S12 of the one before, with nothing else for the guard time before the
// first and after the third. Escape characters are held back until it is
// known whether they are the escape; those that are not go on as data.

#include <optional>
#include <string>

#include "platform/platform.h"

namespace horodial::sim {

class HayesEscape {
 public:
  // What the held characters turned out to be.
  struct Decision {
    bool escape = false;
    std::string data;  // to pass on when not the escape
  };

  // Data mode begins at `at`: it counts as the last character for the
  // guard time before the first escape character.
  void Restart(Delay at);
  // A character from the computer at `at`; returns what goes on to the far
  // end now, in order (held characters first).
  std::string Take(char c, Delay at, char escapeChar, Delay guard);
  // When the held characters are decided, if any are held: the guard time
  // after the last.
  std::optional<Delay> DecidedAt() const;
  // Whether that decision, with nothing else arriving, will be the escape.
  bool Complete() const { return held_ == kLength; }
  // At DecidedAt(), or earlier when data mode ends: forgets the held ones.
  Decision Decide();

 private:
  static constexpr int kLength = 3;

  std::string Release();

  Delay last_{0};  // the last character, or the start of data mode
  Delay guard_{0};
  int held_ = 0;
  char heldChar_ = '+';
};

}  // namespace horodial::sim
