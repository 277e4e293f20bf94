#pragma once
// Notes each SIGWINCH before curses' own handler sees it, so the terminal's
// size is asked only after a resize was signalled.

namespace horodial::posix {

// After curses has installed its handler, which is still called.
void WatchResizeSignals();
// Whether SIGWINCH came since the last call; true the first time, as the
// size may have changed before the watch began.
bool TakeResizeSignal();

}  // namespace horodial::posix
