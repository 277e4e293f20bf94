#include "settings/settings_file.h"

#include "app/main_sequence.h"
#include "app/program.h"
#include "clock/timing.h"
#include "errors/failable_unit.h"
#include "screen/drawing.h"
#include "settings/settings_file_format.h"
#include "settings/zone_table.h"

namespace horodial {

namespace {

const std::string kFileName = kSettingsFileName;

std::int16_t KeyValue(std::string_view keyText) {
  std::int16_t value = 0;
  for (char c : keyText) {
    if (c >= '0' && c <= '9') value = static_cast<std::int16_t>(value * 10 + (c - '0'));
  }
  return value;
}

void DrawMissingSettingsScreen(Program& program) {
  TextScreen& screen = program.screen;
  DrawFrameBox(screen, 9);
  PrintAt(screen, 6, 5, "A script (ASCII) file named 'HD340.DAT' must");
  PrintAt(screen, 7, 5, "exist on the disk with 'HORODIAL', or in the");
  PrintAt(screen, 8, 5, "same directory as HORODIAL.");
  program.SetColour(program.colours.highlightColour);
  PrintAt(screen, 10, 5, "Return");
  program.SetColour(program.colours.normalColour);
  screen.PrintLine(" to create HD340.DAT file");
  program.SetColour(program.colours.highlightColour);
  PrintAt(screen, 11, 5, "Esc");
  program.SetColour(program.colours.normalColour);
  screen.Print(" to exit HORODIAL");
}

}  // namespace

void TestSettingsFile(Program& program) { program.platform.files.Rename(kFileName, kFileName); }

void LoadSettings(Program& program) {
  program.step = 4000;
  RunFailable(program,
              [&] { program.settingsFile = program.platform.files.OpenForReading(kFileName); });
  if (!program.settingsFile) return;
  SettingsItemReader reader(*program.settingsFile);
  ReadSettingsItems(reader, program.settings, [&](auto&& read) { RunFailable(program, read); });
  program.settingsFile.reset();
  RunFailable(program,
              [&] { program.settings.zoneName = ZoneName(program.settings.timeStandard); });
}

EntryPoint SaveSettings(Program& program, std::string_view keyText) {
  program.step = 700;
  program.screen.Clear();
  CentreText(program.screen, 12, "Saving Data - One moment Please");
  ShowScreen(program);
  program.settings.timeStandard = KeyValue(keyText);
  const std::string bytes = EncodeSettingsFile(program.settings);
  RunFailable(program, [&] { program.platform.files.WriteWhole(kFileName, bytes); });
  return EntryPoint::RestartFromSettings;
}

EntryPoint MissingSettingsScreen(Program& program) {
  program.step = 110;
  DrawMissingSettingsScreen(program);
  for (;;) {
    program.state.lastKey = program.platform.keyboard.PollKey();
    // Return will lead to the settings editor; until it exists the key is
    // taken like any other.
    if (program.state.lastKey == "\x1B") return EndLikeEsc(program);
    if (program.state.lastKey.empty()) Idle(program, kNoDeadline);
  }
}

}  // namespace horodial
