/*
 * Hands out scripted keys in time order, each once the virtual clock has reached its time. Press
 * keeps keys_ sorted, so the other methods need look only at its front.
 */
#include "platform/sim/scripted_keyboard.h"

#include <algorithm>

namespace horodial::sim {

std::string ScriptedKeyboard::PollKey() {
  if (!KeyReady()) return "";
  std::string key = std::move(keys_.front().key);
  keys_.pop_front();
  return key;
}

void ScriptedKeyboard::DiscardTypeAhead() {
  while (KeyReady()) keys_.pop_front();
}

void ScriptedKeyboard::Press(std::string key, Delay at) {
  const Scheduled entry{at, std::move(key)};
  // Inserts after keys of equal time, so they stay in the order pressed; Type relies on this,
  // since its characters all share time zero.
  const auto later = std::upper_bound(keys_.begin(), keys_.end(), entry.at,
                                      [](Delay t, const Scheduled& s) { return t < s.at; });
  keys_.insert(later, entry);
}

void ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) Press(std::string(1, c));
}

bool ScriptedKeyboard::KeyReady() const {
  return !keys_.empty() && keys_.front().at <= time_.Now();
}

Delay ScriptedKeyboard::NextKeyIn() const {
  if (keys_.empty()) return kNoDeadline;
  const Delay left = keys_.front().at - time_.Now();
  return left < Delay{0} ? Delay{0} : left;
}

}  // namespace horodial::sim
