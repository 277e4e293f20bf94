#pragma once
// A terminal too small for the 80x25 screen (most open at 80x24) is asked
// to grow, with the xterm window operation CSI 8 ; rows ; columns t, before
// curses starts; terminals that do not take it ignore it.

#include <chrono>
#include <string>

#include "platform/platform.h"

namespace horodial::posix {

// The request for a terminal of these rows and columns, keeping a larger
// size it already has; "" when it holds the screen already.
std::string GrowRequest(int rows, int columns);

// Asks the terminal on fd to grow and waits up to `wait` for the new size.
// True when it holds the whole screen afterwards.
bool AskToHoldWholeScreen(int fd, Delay wait = std::chrono::milliseconds(400));

}  // namespace horodial::posix
