#include "platform/sim/hayes_escape.h"

namespace horodial::sim {

void HayesEscape::Restart(Delay at) {
  last_ = at;
  held_ = 0;
}

// The modem decides the held characters at DecidedAt(), before anything
// that arrives later: a held character is always less than the guard time
// old here.
std::string HayesEscape::Take(char c, Delay at, char escapeChar, Delay guard) {
  const bool quietBefore = at - last_ >= guard;
  last_ = at;
  guard_ = guard;
  if (c == escapeChar && held_ > 0 && held_ < kLength) {
    ++held_;
    return "";
  }
  std::string data = Release();
  if (c == escapeChar && quietBefore) {
    held_ = 1;
    heldChar_ = c;
    return data;
  }
  return data + c;
}

std::optional<Delay> HayesEscape::DecidedAt() const {
  if (held_ == 0) return std::nullopt;
  return last_ + guard_;
}

HayesEscape::Decision HayesEscape::Decide() {
  if (Complete()) {
    held_ = 0;
    return Decision{true, ""};
  }
  return Decision{false, Release()};
}

std::string HayesEscape::Release() {
  std::string held(static_cast<std::size_t>(held_), heldChar_);
  held_ = 0;
  return held;
}

}  // namespace horodial::sim
