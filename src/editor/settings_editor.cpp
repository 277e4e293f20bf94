#include "editor/settings_editor.h"

#include "base/step_scope.h"
#include "editor/field_screens.h"
#include "editor/zero_seconds_screen.h"
#include "settings/settings_context.h"
#include "settings/settings_file.h"

namespace horodial {

EntryPoint ReviseSettings(SettingsContext& program) {
  StepScope scope(program.step, kEditorStartStep);
  program.screen.Clear();
  LoadSettings(program);
  return SettingsEditorHeadings(program);
}

EntryPoint SettingsEditorHeadings(SettingsContext& program) {
  EditTextFields(program);
  EditPortField(program);
  ZeroSecondsScreen(program);
  return EntryPoint::SelectTimeStandard;
}

}  // namespace horodial
