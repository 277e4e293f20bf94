#pragma once
// The named points at which the main sequence continues.

#include <string_view>

namespace horodial {

enum class EntryPoint {
  StartUp,
  RestartFromSettings,
  ReopenLink,
  AfterCall,
  MenuEntry,
  MissingSettingsScreen,
  DialService,
  TimeCallDialogue,  // waiting for a time-signal line, the call already up
  ReviseSettings,
  SettingsEditorHeadings,  // the editor from its first heading, values as in memory
  SelectTimeStandard,
  ManualTerminal,
  EndProgram,
};

// Thrown to leave the work in hand and continue at a named point; the main
// sequence's loop catches it.
struct ContinueAt {
  EntryPoint point;
};

// Thrown to end the run with an exit status once the screen is final.
struct ProgramEnd {
  int exitStatus;
};

}  // namespace horodial
