#pragma once
// Input events as curses reads them, with room to hand events back.

#include <deque>

#include "platform/posix/curses_api.h"
#include "platform/posix/key_decoder.h"

namespace horodial::posix {

class CursesKeyInput final : public InputSource {
 public:
  // Reads through this window, which must be in keypad and nodelay mode.
  explicit CursesKeyInput(WINDOW* window) : window_(window) {}

  std::optional<InputEvent> ReadNow() override;
  void PushBack(InputEvent event) override;

  // Events handed back and not read again yet.
  bool Pending() const { return !handedBack_.empty(); }
  // Forgets those and whatever curses and the terminal hold.
  void Discard();

 private:
  WINDOW* window_;
  std::deque<InputEvent> handedBack_;
};

}  // namespace horodial::posix
