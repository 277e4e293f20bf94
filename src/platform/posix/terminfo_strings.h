#pragma once
// What the terminal description curses has loaded says of the terminal.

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

// The entry curses read when it started (newterm), so the entry is read
// once; kMissing while curses has none loaded.
TerminalDescription DescribeLoadedTerminal();

}  // namespace horodial::posix
