/*
 * Feeds curses input to the decoder as events: those handed back come out first, then what
 * wget_wch has ready, so a sequence broken off midway is read again in order.
 */
#include "platform/posix/key_input.h"

namespace horodial::posix {

std::optional<InputEvent> CursesKeyInput::ReadNow() {
  if (!handedBack_.empty()) {
    InputEvent next = std::move(handedBack_.front());
    handedBack_.pop_front();
    return next;
  }
  wint_t value = 0;
  const int kind = wget_wch(window_, &value);
  if (kind == ERR) return std::nullopt;
  if (kind == KEY_CODE_YES) {
    const char* name = keyname(static_cast<int>(value));
    return InputEvent::Special(name != nullptr ? name : "");
  }
  return InputEvent::Character(static_cast<char32_t>(value));
}

void CursesKeyInput::PushBack(InputEvent event) { handedBack_.push_front(std::move(event)); }

void CursesKeyInput::Discard() {
  // Both places must be emptied, or old keys would still turn up.
  handedBack_.clear();
  flushinp();
}

}  // namespace horodial::posix
