#include "settings/settings_file.h"

#include <chrono>

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "screen/drawing.h"
#include "screen/showing.h"
#include "settings/settings_file_format.h"
#include "settings/settings_place.h"
#include "settings/settings_state.h"
#include "settings/soft_save.h"
#include "settings/zone_table.h"

namespace horodial {

namespace {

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

// A source without the UTF-8 byte-order mark that an editor may put at
// the start; a start that is not the whole mark is given back as it was.
class WithoutByteOrderMark final : public ByteSource {
 public:
  explicit WithoutByteOrderMark(ByteSource& source) : source_(source) {}
  int Next() override {
    if (!looked_) LookAtTheStart();
    if (given_ < start_.size()) return static_cast<unsigned char>(start_[given_++]);
    return source_.Next();
  }

 private:
  // Read with the first item, so that its failures are the item's.
  void LookAtTheStart() {
    looked_ = true;
    static constexpr int kMark[] = {0xEF, 0xBB, 0xBF};
    for (const int expected : kMark) {
      const int c = source_.Next();
      if (c >= 0) start_.push_back(static_cast<char>(c));
      if (c != expected) return;
    }
    start_.clear();
  }

  ByteSource& source_;
  bool looked_ = false;
  std::string start_;
  std::size_t given_ = 0;
};

constexpr int kSavingRow = 12;
constexpr auto kCopyNoticeTime = std::chrono::seconds(5);

// A copy in the state folder stands for the file for the rest of the run,
// so the restart loads what was typed; the screen names it.
void UseTheCopy(SettingsRun run, const std::string& copy) {
  run.settings.place.file = copy;
  run.console.screen.Clear();
  CentreText(run.console.screen, kSavingRow,
             "Settings saved in '" + ShownPath(run.settings.place, copy, 58) + "'");
  SleepFor(run, kCopyNoticeTime);
}

}  // namespace

void TestSettingsFile(SettingsRun run) {
  run.console.platform.files.Probe(run.settings.place.file);
}

void LoadSettings(SettingsRun run) {
  StepScope scope(run.console.step, kProceduresStep);
  RunFailable(run, [&] {
    run.settings.file = run.console.platform.files.OpenForReading(run.settings.place.file);
  });
  if (!run.settings.file) return;
  BoundedByteSource bounded(*run.settings.file, kSettingsReadLimit);
  WithoutByteOrderMark text(bounded);
  SettingsItemReader reader(text);
  ReadSettingsItems(reader, run.settings.record, [&](auto&& read) { RunFailable(run, read); });
  run.settings.file.reset();
  RunFailable(run,
              [&] { run.settings.record.zoneName = ZoneName(run.settings.record.timeStandard); });
}

EntryPoint SaveSettings(SettingsRun run, std::string_view keyText) {
  StepScope scope(run.console.step, kHousekeepingStep);
  run.console.screen.Clear();
  CentreText(run.console.screen, kSavingRow, "Saving Data - One moment Please");
  ShowScreen(run);
  run.settings.record.timeStandard = KeyValue(keyText);
  const std::string bytes = EncodeSettingsFile(run.settings.record);
  const SettingsPlace& place = run.settings.place;
  const SoftSave save{"Settings", place.file, InStateFolder(place, FileNameOf(place.file)), 10};
  const std::string written = SaveSoftly(run, place, save, bytes);
  if (!written.empty() && written != save.file) UseTheCopy(run, written);
  return EntryPoint::RestartFromSettings;
}

}  // namespace horodial
