#pragma once
// Reads the terminal description before curses starts.

#include "platform/posix/restore_bytes.h"

namespace horodial::posix {

// The strings for leaving full-screen mode on the terminal $TERM names, as
// far as its terminfo entry has them; all unset if there is no entry.
LeavingStrings ReadLeavingStrings(int terminalFd);

// False when the terminfo entry $TERM names cannot move the cursor to a
// cell ("dumb", which would print every screen on one line); true when it
// can or there is no entry.
bool CanAddressCursor(int terminalFd);

}  // namespace horodial::posix
