/*
 * Passes the text screen to the display and sleeps through the waiter. Both ways of sleeping show
 * the screen first, so what was printed before a wait is visible during it.
 */
#include "screen/showing.h"

#include <vector>

#include "screen/console.h"
#include "screen/ordered_wait.h"

namespace horodial {

void LogEvent(Console& console, std::string_view event) {
  console.platform.display.LogEvent(event);
}

void ShowScreen(Console& console) {
  // Taking the rows empties the screen's list, so each completed row is written out once however
  // often the screen is shown.
  const std::vector<std::string> rows = console.screen.TakeCompletedRows();
  if (!rows.empty()) console.platform.display.WriteCompletedRows(rows);
  console.platform.display.Show(console.screen.Frame());
}

void Idle(Console& console, Delay maxDelay, WakeOn wakeOn) {
  ShowScreen(console);
  console.platform.waiter.Wait(maxDelay, wakeOn);
}

void SleepFor(Console& console, Delay delay) {
  ShowScreen(console);
  console.platform.waiter.Sleep(delay);
}

std::string WaitForAnyKey(Console& console) {
  return AwaitFirst<std::string>(console, {[&]() -> std::optional<std::string> {
                                   std::string key = console.platform.keyboard.PollKey();
                                   if (!key.empty()) return key;
                                   // An empty poll is no outcome, so AwaitFirst idles without a
                                   // deadline and then polls again.
                                   return std::nullopt;
                                 }},
                                 {[] { return kNoDeadline; }});
}

}  // namespace horodial
