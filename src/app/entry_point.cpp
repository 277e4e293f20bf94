/*
 * Turns an entry point value into its name as text through one switch. The views refer to string
 * literals, so they stay valid for the whole run and need no owner. A value that matches no case
 * leaves the switch and gives "?", so the result is never empty.
 */
#include "app/entry_point.h"

namespace horodial {

std::string_view EntryPointName(EntryPoint point) {
  switch (point) {
    case EntryPoint::StartUp:
      return "StartUp";
    case EntryPoint::RestartFromSettings:
      return "RestartFromSettings";
    case EntryPoint::ReopenLink:
      return "ReopenLink";
    case EntryPoint::AfterCall:
      return "AfterCall";
    case EntryPoint::MenuEntry:
      return "MenuEntry";
    case EntryPoint::MissingSettingsScreen:
      return "MissingSettingsScreen";
    case EntryPoint::DialService:
      return "DialService";
    case EntryPoint::ReviseSettings:
      return "ReviseSettings";
    case EntryPoint::SettingsEditorHeadings:
      return "SettingsEditorHeadings";
    case EntryPoint::SelectTimeStandard:
      return "SelectTimeStandard";
    case EntryPoint::ManualTerminal:
      return "ManualTerminal";
    case EntryPoint::NotYetAvailable:
      return "NotYetAvailable";
    case EntryPoint::EndProgram:
      return "EndProgram";
  }
  return "?";
}

}  // namespace horodial
