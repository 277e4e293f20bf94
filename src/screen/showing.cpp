#include "screen/showing.h"

#include <vector>

#include "screen/console.h"

namespace horodial {

void LogEvent(Console& program, std::string_view event) {
  program.platform.display.LogEvent(event);
}

void ShowScreen(Console& program) {
  const std::vector<std::string> rows = program.screen.TakeCompletedRows();
  if (!rows.empty()) program.platform.display.WriteCompletedRows(rows);
  program.platform.display.Show(program.screen.Frame());
}

void Idle(Console& program, Delay maxDelay, WakeOn wakeOn) {
  ShowScreen(program);
  program.platform.waiter.Wait(maxDelay, wakeOn);
}

void SleepFor(Console& program, Delay delay) {
  ShowScreen(program);
  program.platform.waiter.Sleep(delay);
}

std::string WaitForAnyKey(Console& program) {
  for (;;) {
    std::string key = program.platform.keyboard.PollKey();
    if (!key.empty()) return key;
    Idle(program, kNoDeadline);
  }
}

}  // namespace horodial
