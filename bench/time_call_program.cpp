#include "time_call_program.h"

#include <string>

#include "modem/serial_line.h"
#include "settings/settings_record.h"

namespace horodial::bench {

void PrepareTimeCall(Program& program) {
  program.colours = ColourDisplayScheme();
  program.settings = DefaultSettings();
  program.trap.installed = true;
  program.mode.autoMode = kTrue;
  program.timeSetCall = kTrue;
  program.numberToDial = program.settings.timeLineNumber;
  program.serialLine.portSpec = "COM1:" + std::string(kPortOptions);
}

}  // namespace horodial::bench
