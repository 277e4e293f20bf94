/*
 * Loads the stored settings, then runs the entry screens in a fixed order and names the
 * time-standard screen as the next stop.
 */
#include "editor/settings_editor.h"

#include "base/step_scope.h"
#include "editor/field_screens.h"
#include "editor/zero_seconds_screen.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"

namespace horodial {

EntryPoint ReviseSettings(SettingsRun run) {
  StepScope scope(run.console.step, kEditorStartStep);
  run.console.screen.Clear();
  LoadSettings(run);
  return SettingsEditorHeadings(run);
}

EntryPoint SettingsEditorHeadings(SettingsRun run) {
  EditTextFields(run);
  EditPortField(run);
  // Comes last because it clears the screen the other fields share.
  ZeroSecondsScreen(run);
  return EntryPoint::SelectTimeStandard;
}

}  // namespace horodial
