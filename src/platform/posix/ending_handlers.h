#pragma once
// For the terminal backend: curses may put handlers of its own on the
// ending signals when it starts; this puts the live SignalGuard's back.

namespace horodial::posix {

// Does nothing when no SignalGuard is alive.
void KeepEndingHandlers();

}  // namespace horodial::posix
