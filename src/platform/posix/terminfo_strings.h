#pragma once
// Reads the terminal description before curses starts.

#include "platform/posix/restore_bytes.h"

namespace horodial::posix {

// The strings for leaving full-screen mode on the terminal $TERM names, as
// far as its terminfo entry has them; all unset if there is no entry.
LeavingStrings ReadLeavingStrings(int terminalFd);

enum class TerminalEntry {
  kMissing,             // no terminfo entry for $TERM
  kNoCursorAddressing,  // it cannot move the cursor to a cell ("dumb", which
                        // would print every screen on one line)
  kUsable,
};

TerminalEntry ExamineTerminalEntry(int terminalFd);

}  // namespace horodial::posix
