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
  StepScope scope(program.step, kStartUpStep);
  ClearRunFlags(program);
  program.colours = ChooseColourScheme(program.platform.display.ReadVideoMode());
  program.SetColour(program.colours.normalColour);
  program.screen.Clear();
  DrawTitleScreen(program.screen);
  program.mode.autoMode = kFalse;
  EndRedials(program.mode);
  ApplyCommandTail(program.mode, program.commandTail);
  program.trap.installed = true;
  program.settings = DefaultSettings(program.serviceNumbers);
  program.firstPass = kTrue;
  return EntryPoint::RestartFromSettings;
}

}  // namespace horodial
