#pragma once
// Showing the screen, and the two ways of sleeping between the tests of a
// wait: every wait sleeps through the platform's Waiter, so no loop burns
// the CPU.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace horodial {

struct Console;

// Notes an event of the run in the display's log, where it keeps one.
void LogEvent(Console& console, std::string_view event);
// Hands the screen as it stands to the display.
void ShowScreen(Console& console);
// Shows the screen, then sleeps until a key (or, when asked, a received
// character) or the delay has passed.
void Idle(Console& console, Delay maxDelay, WakeOn wakeOn = WakeOn::Keys);
// Shows the screen, then sleeps for the delay whatever input arrives.
void SleepFor(Console& console, Delay delay);
// Waits for one key and returns it.
std::string WaitForAnyKey(Console& console);

}  // namespace horodial
