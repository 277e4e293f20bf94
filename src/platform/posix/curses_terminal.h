#pragma once
// The real terminal through ncursesw: frames shown as code-page-437 glyphs
// on a UTF-8 terminal, keys returned in the DOS forms.

#include <deque>
#include <string>

#include "platform/platform.h"

namespace horodial::posix {

class CursesTerminal final : public Display, public Keyboard {
 public:
  // Takes over standard input and output; throws std::runtime_error with a
  // clear message when they are not a terminal.
  CursesTerminal();
  // Restores the terminal and leaves the last frame visible on it.
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Show(const ScreenFrame& frame) override;
  int ReadVideoMode() override;
  std::string PollKey() override;
  void DiscardTypeAhead() override;

  int InputFd() const;
  // Keys already read from the terminal and not yet taken.
  bool KeyPending() const;
};

}  // namespace horodial::posix
