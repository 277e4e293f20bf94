#include "errors/fatal_report.h"

#include <string>

#include "base/entry_point.h"
#include "clock/timing.h"
#include "platform/serial_port.h"
#include "settings/settings_state.h"

namespace horodial {

namespace {

constexpr int kFatalExitStatus = 1;

std::string BaseName(const char* path) {
  const std::string text(path);
  const auto slash = text.find_last_of('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The module and the code position of the operation that failed.
std::string LocationPart(const Failure& failure) {
  return " of module HORODIAL at " + BaseName(failure.where.file) + ":" +
         std::to_string(failure.where.line);
}

std::string Explanation(Console& console) {
  if (!console.endMessage.empty()) return console.endMessage;
  return console.platform.serial.LastProblem();
}

}  // namespace

void FatalReport(SettingsRun run, const Failure& failure, StepNumber step) {
  TextScreen& screen = run.console.screen;
  screen.PrintLine("");
  const std::string report =
      std::string(FailureText(failure.number)) + " in line " + std::to_string(step);
  LogEvent(run, "ended: " + report);
  screen.PrintLine(report + LocationPart(failure));
  // What the program knows of the cause, on the screen as well as on
  // standard error at the end.
  const std::string why = Explanation(run.console);
  if (!why.empty()) screen.PrintLine(why);
  screen.Print("Hit any key to return to system");
  WaitSeconds(run, 1);
  run.console.platform.keyboard.DiscardTypeAhead();
  WaitForAnyKey(run);
  screen.PrintLine("");
  ShowScreen(run);
  throw ProgramEnd{kFatalExitStatus};
}

}  // namespace horodial
