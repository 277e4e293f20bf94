#pragma once
// The settings editor: the five field screens, built up on one screen, and
// the zero-seconds screen; it goes on to the time-standard screen, whose
// end saves the settings.

#include "base/entry_point.h"

namespace horodial {

struct SettingsRun;

// Clears the screen and reloads the settings file, then the headings. With
// no file the error trap goes on at the headings with the values in memory.
EntryPoint ReviseSettings(SettingsRun run);

// The editor from its first heading on, with the values as they are.
EntryPoint SettingsEditorHeadings(SettingsRun run);

}  // namespace horodial
