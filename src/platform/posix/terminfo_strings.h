#pragma once
// Reads the terminal description before curses starts.

#include "platform/posix/restore_bytes.h"

namespace horodial::posix {

enum class TerminalEntry {
  kMissing,             // no terminfo entry for $TERM
  kNoCursorAddressing,  // it cannot move the cursor to a cell ("dumb", which
                        // would print every screen on one line)
  kUsable,
};

struct TerminalDescription {
  TerminalEntry entry = TerminalEntry::kMissing;
  // The strings for leaving full-screen mode, as far as the entry has
  // them; all unset if there is none.
  LeavingStrings leaving;
};

// The terminal $TERM names, its entry read once.
TerminalDescription ReadTerminalDescription(int terminalFd);

}  // namespace horodial::posix
