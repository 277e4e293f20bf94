#pragma once
// Reads the terminal description before curses starts.

#include "platform/posix/restore_bytes.h"

namespace horodial::posix {

// The strings for leaving full-screen mode on the terminal $TERM names, as
// far as its terminfo entry has them; all unset if there is no entry.
LeavingStrings ReadLeavingStrings(int terminalFd);

}  // namespace horodial::posix
