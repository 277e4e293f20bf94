// Start-up: colour scheme, title screen, command tail, trap, defaults.

#include "app/command_line.h"
#include "app/main_sequence.h"
#include "app/program.h"
#include "app/title_screen.h"
#include "base/redial_counter.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"

namespace horodial {

EntryPoint StartUp(Program& program) {
  StepScope scope(program.console.step, kStartUpStep);
  // Must run before the command tail is applied: it resets the whole mode, and would wipe out an A
  // or R read from the tail.
  ClearRunFlags(program);
  program.console.colours = ChooseColourScheme(program.console.platform.display.ReadVideoMode());
  program.console.SetColour(program.console.colours.normalColour);
  program.console.screen.Clear();
  DrawTitleScreen(program.console.screen);
  program.console.mode.autoMode = kFalse;
  EndRedials(program.console.mode);
  ApplyCommandTail(program.console.mode, program.app.commandTail);
  program.trap.installed = true;
  program.settings.record = DefaultSettings(program.app.serviceNumbers);
  // Set after ClearRunFlags, which turns it off. The default record above is likewise in place
  // before RestartFromSettings loads the settings file.
  program.line.firstPass = kTrue;
  return EntryPoint::RestartFromSettings;
}

}  // namespace horodial
