#include "errors/fatal_report.h"

#include <string>

#include "base/entry_point.h"
#include "clock/timing.h"
#include "platform/serial_port.h"
#include "settings/settings_context.h"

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

std::string Explanation(SettingsContext& program) {
  if (!program.endMessage.empty()) return program.endMessage;
  return program.platform.serial.LastProblem();
}

}  // namespace

void FatalReport(SettingsContext& program, const Failure& failure, StepNumber step) {
  TextScreen& screen = program.screen;
  screen.PrintLine("");
  const std::string report =
      std::string(FailureText(failure.number)) + " in line " + std::to_string(step);
  LogEvent(program, "ended: " + report);
  screen.PrintLine(report + LocationPart(failure));
  // What the program knows of the cause, on the screen as well as on
  // standard error at the end.
  const std::string why = Explanation(program);
  if (!why.empty()) screen.PrintLine(why);
  screen.Print("Hit any key to return to system");
  WaitSeconds(program, 1);
  program.platform.keyboard.DiscardTypeAhead();
  WaitForAnyKey(program);
  screen.PrintLine("");
  ShowScreen(program);
  throw ProgramEnd{kFatalExitStatus};
}

}  // namespace horodial
