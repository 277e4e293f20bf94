#include "modem/link_opening.h"

#include <string>

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/timing.h"
#include "modem/command_answer.h"
#include "modem/line_context.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

// The silence after the echo that the modem's result may take: a reset
// (ATZ) can take a while before its OK.
constexpr std::int16_t kResultSeconds = 15;
constexpr int kRefusalRow = 25;
constexpr std::int16_t kRefusalPause = 3;

void ShowStatus(LineContext& program, std::string_view text) {
  if (program.firstPass != kFalse) return;
  program.screen.Clear();
  CentreText(program.screen, 12, text);
  ShowScreen(program);  // before the step it announces, which may take a while
}

// A command the modem refused: the run goes on, but the user should know
// that the modem is not set up as the settings say.
void ShowRefusal(LineContext& program, const std::string& command) {
  const std::string text = "The modem answered ERROR to " + command;
  LogEvent(program, "modem set-up: " + text);
  CentreText(program.screen, kRefusalRow, text.substr(0, 80));
  WaitSeconds(program, kRefusalPause);
}

// One modem command; a silent modem is a device time-out. The raising is
// its own unit, so a retry raises it again. A modem without echo answers
// with its result code alone.
void Command(LineContext& program, const std::string& command) {
  SendLine(program, command);
  const CommandAnswer answer = ReadFirstAnswerLine(program);
  RunFailable(program, [&] {
    if (!answer.answered) RaiseFailure(failure::kDeviceTimeout);
  });
  const std::optional<ModemResult> result =
      answer.echoed ? ReadResultCode(program, kResultSeconds) : answer.result;
  // An echo is expected only from a modem that gave one and was not told
  // to stop: a modem may ignore E1, and one that was silent at the dial
  // for want of echo would be taken for a dead one.
  program.serialLine.commandEcho = answer.echoed && EchoSetBy(command) != false;
  if (result == ModemResult::kError) ShowRefusal(program, command);
}

}  // namespace

EntryPoint OpenLink(LineContext& program) {
  StepScope scope(program.step, kLinkOpeningStep);
  ShowStatus(program, "Opening Communications File");
  program.serialLine.portSpec = program.settings.portName + std::string(kPortOptions);
  StepScope lineOpen(program.step, kLineOpenStep);
  OpenLine(program, program.serialLine.portSpec);
  ShowStatus(program, "Setting-up Modem");
  program.firstPass = kFalse;
  Command(program, program.settings.wakeUpString);
  Command(program, program.settings.setUpString);
  return EntryPoint::AfterCall;
}

}  // namespace horodial
