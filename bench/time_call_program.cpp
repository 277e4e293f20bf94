/*
 * Puts colours, default settings, automatic mode and port options into a Program. The number to
 * dial is copied from the settings record, which must therefore be filled first; a caller may
 * replace it afterwards.
 */
#include "time_call_program.h"

#include <string>

#include "modem/serial_line.h"
#include "settings/settings_record.h"

namespace horodial::bench {

void PrepareTimeCall(Program& program) {
  program.console.colours = ColourDisplayScheme();
  program.settings.record = DefaultSettings();
  program.trap.installed = true;
  program.console.mode.autoMode = kTrue;
  program.call.timeSetCall = kTrue;
  program.call.numberToDial = program.settings.record.timeLineNumber;
  program.line.serialLine.portSpec = "COM1:" + std::string(kPortOptions);
}

}  // namespace horodial::bench
