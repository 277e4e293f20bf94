#pragma once
// The real terminal through ncursesw: frames shown as code-page-437 glyphs
// on a UTF-8 terminal, keys returned in the DOS forms.

#include <deque>
#include <memory>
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

 private:
  friend class PollWaiter;
  // Notes a change of terminal size, for waits that read no keys and so
  // would not see curses' resize event, and repaints once the resizes have
  // settled.
  void FollowSize();
  // Until that repaint is due, for the waits to wake for it; kNoDeadline
  // when none waits.
  Delay RepaintDueIn() const;
  // Reads and keeps every key typed so far, for waits that read no keys:
  // Ctrl-C still ends the run at once (EndRequested) and the other keys
  // wait for PollKey.
  void TakeInKeys();
  // The next key from the terminal itself, "" when it holds none.
  std::string ReadKey();

  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace horodial::posix
