#include "settings/settings_file.h"

#include "base/step_numbers.h"
#include "screen/drawing.h"
#include "screen/showing.h"
#include "settings/settings_context.h"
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

// The bytes of a source up to a limit, then its end.
class BoundedByteSource final : public ByteSource {
 public:
  BoundedByteSource(ByteSource& source, std::size_t limit) : source_(source), left_(limit) {}
  int Next() override {
    if (left_ == 0) return -1;
    --left_;
    return source_.Next();
  }

 private:
  ByteSource& source_;
  std::size_t left_;
};

}  // namespace

void TestSettingsFile(SettingsContext& program) {
  program.platform.files.Rename(kFileName, kFileName);
}

void LoadSettings(SettingsContext& program) {
  program.step = kProceduresStep;
  RunFailable(program,
              [&] { program.settingsFile = program.platform.files.OpenForReading(kFileName); });
  if (!program.settingsFile) return;
  BoundedByteSource bounded(*program.settingsFile, kSettingsReadLimit);
  SettingsItemReader reader(bounded);
  ReadSettingsItems(reader, program.settings, [&](auto&& read) { RunFailable(program, read); });
  program.settingsFile.reset();
  RunFailable(program,
              [&] { program.settings.zoneName = ZoneName(program.settings.timeStandard); });
}

EntryPoint SaveSettings(SettingsContext& program, std::string_view keyText) {
  program.step = kHousekeepingStep;
  program.screen.Clear();
  CentreText(program.screen, 12, "Saving Data - One moment Please");
  ShowScreen(program);
  program.settings.timeStandard = KeyValue(keyText);
  const std::string bytes = EncodeSettingsFile(program.settings);
  RunFailable(program, [&] { program.platform.files.WriteWhole(kFileName, bytes); });
  return EntryPoint::RestartFromSettings;
}

}  // namespace horodial
