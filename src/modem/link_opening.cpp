#include "modem/link_opening.h"

#include "base/step_numbers.h"
#include "clock/timing.h"
#include "modem/line_context.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

void ShowStatus(LineContext& program, std::string_view text) {
  if (program.state.firstPass != kFalse) return;
  program.screen.Clear();
  CentreText(program.screen, 12, text);
  ShowScreen(program);  // before the step it announces, which may take a while
}

// One modem command; a silent modem is a device time-out. The raising is
// its own unit, so a retry raises it again.
void Command(LineContext& program, const std::string& command) {
  SendLine(program, command);
  ReadModemReply(program, program.replyText, 3);
  RunFailable(program, [&] {
    if (program.replyText.empty()) RaiseFailure(failure::kDeviceTimeout);
  });
  AwaitModemData(program);
}

}  // namespace

EntryPoint OpenLink(LineContext& program) {
  program.step = kLinkOpeningStep;
  ShowStatus(program, "Opening Communications File");
  program.serialLine.portSpec = program.settings.portName + std::string(kPortOptions);
  program.step = kLineOpenStep;
  OpenLine(program, program.serialLine.portSpec);
  ShowStatus(program, "Setting-up Modem");
  program.state.firstPass = kFalse;
  Command(program, program.settings.wakeUpString);
  Command(program, program.settings.setUpString);
  return EntryPoint::AfterCall;
}

}  // namespace horodial
