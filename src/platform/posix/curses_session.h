#pragma once
// Curses started on standard input and output in the modes the program
// needs, and ended again.

#include <csignal>

#include "platform/posix/colour_plan.h"
#include "platform/posix/curses_api.h"
#include "platform/posix/restore_bytes.h"
#include "platform/posix/terminfo_strings.h"

namespace horodial::posix {

class CursesSession {
 public:
  // Throws std::runtime_error when standard input or output is not a
  // terminal, or curses cannot drive it.
  CursesSession();
  // Leaves curses mode if End() has not.
  ~CursesSession();
  CursesSession(const CursesSession&) = delete;
  CursesSession& operator=(const CursesSession&) = delete;

  ColourDepth Depth() const { return depth_; }
  // Gives the terminal back to the shell (endwin). A signal that ends the
  // process after this, while the last frame is drawn again, only puts the
  // pen, the cursor and the keypad right.
  void End();

 private:
  [[noreturn]] void Refuse(TerminalEntry entry);

  LeavingStrings leaving_;
  SCREEN* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::kMonochrome;
  bool ended_ = false;
  sigset_t maskBefore_{};
};

}  // namespace horodial::posix
