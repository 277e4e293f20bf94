#include "modem/link_opening.h"

#include <string>

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/timing.h"
#include "modem/command_answer.h"
#include "modem/line_state.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

// The silence after the echo that the modem's result may take: a reset
// (ATZ) can take a while before its OK.
constexpr std::int16_t kResultSeconds = 15;
constexpr int kRefusalRow = 25;
constexpr std::int16_t kRefusalPause = 3;

void ShowStatus(LineRun run, std::string_view text) {
  if (run.line.firstPass != kFalse) return;
  run.console.screen.Clear();
  CentreText(run.console.screen, 12, text);
  ShowScreen(run);  // before the step it announces, which may take a while
}

// A command the modem refused: the run goes on, but the user should know
// that the modem is not set up as the settings say.
void ShowRefusal(LineRun run, const std::string& command) {
  const std::string text = "The modem answered ERROR to " + command;
  LogEvent(run, "modem set-up: " + text);
  CentreText(run.console.screen, kRefusalRow, text.substr(0, 80));
  WaitSeconds(run, kRefusalPause);
}

// One modem command; a silent modem is a device time-out. The raising is
// its own unit, so a retry raises it again. A modem without echo answers
// with its result code alone.
void Command(LineRun run, const std::string& command) {
  SendLine(run, command);
  const CommandAnswer answer = ReadFirstAnswerLine(run);
  RunFailable(run, [&] {
    if (!answer.answered) RaiseFailure(failure::kDeviceTimeout);
  });
  const std::optional<ModemResult> result =
      answer.echoed ? ReadResultCode(run, kResultSeconds) : answer.result;
  // An echo is expected only from a modem that gave one and was not told
  // to stop: a modem may ignore E1, and one that was silent at the dial
  // for want of echo would be taken for a dead one.
  run.line.serialLine.commandEcho = answer.echoed && EchoSetBy(command) != false;
  if (result == ModemResult::kError) ShowRefusal(run, command);
}

}  // namespace

EntryPoint OpenLink(LineRun run) {
  StepScope scope(run.console.step, kLinkOpeningStep);
  ShowStatus(run, "Opening Communications File");
  run.line.serialLine.portSpec = run.settings.record.portName + std::string(kPortOptions);
  StepScope lineOpen(run.console.step, kLineOpenStep);
  OpenLine(run, run.line.serialLine.portSpec);
  ShowStatus(run, "Setting-up Modem");
  run.line.firstPass = kFalse;
  Command(run, run.settings.record.wakeUpString);
  Command(run, run.settings.record.setUpString);
  return EntryPoint::AfterCall;
}

}  // namespace horodial
