#include "editor/field_screens.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/step_scope.h"
#include "editor/line_editor.h"
#include "screen/drawing.h"
#include "settings/settings_file_format.h"
#include "settings/settings_state.h"

namespace horodial {

namespace {

constexpr std::string_view kStringPrompt = "Enter new string..(Return for no change)";
constexpr std::string_view kPortPrompt =
    "Enter new number 1 or 2, or a device path ..(Return for no change)";
constexpr std::string_view kPortDigits = "12";
// What a device's path is written with; a blank or a quote never is.
constexpr std::string_view kDevicePathCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-+:@";
constexpr std::int16_t kPortEntryLength = 40;
constexpr int kPortHeadingRow = 18;
constexpr int kPortCurrentRow = 19;

struct TextFieldScreen {
  StepNumber headingStep;
  int headingRow;
  std::string_view heading;
  std::array<std::string_view, 2> helpLines;  // "" for none
  StepNumber fieldStep;
  int currentRow;
  std::string SettingsRecord::*value;
  std::int16_t maxLength;
};

constexpr TextFieldScreen kTextFieldScreens[] = {
    {kIdentHeadingStep,
     3,
     "IDENTIFICATION STRING - (All Caps)",
     {"Form - 'YOUR NAME/COMPANY INITIALS/CITY STATE'", "Example - JJ SMITH/A.B.C./ANYTOWN US"},
     kIdentFieldStep,
     6,
     &SettingsRecord::identString,
     70},
    {kWakeUpHeadingStep,
     8,
     "MODEM WAKE-UP STRING - (Resets Modem)",
     {},
     kWakeUpFieldStep,
     9,
     &SettingsRecord::wakeUpString,
     40},
    {kSetUpHeadingStep,
     11,
     "MODEM SET-UP STRING - (Sets modem defaults)",
     {},
     kSetUpFieldStep,
     12,
     &SettingsRecord::setUpString,
     40},
    {kDialHeadingStep,
     15,
     "MODEM DIAL STRING - (Incl Long Distance access codes)",
     {},
     kDialFieldStep,
     16,
     &SettingsRecord::dialString,
     40},
};

// The editor's characters that a settings file gives back as they were
// typed: a line feed inside a value would end it early.
std::string StorableCharacters(const std::string& editCharSet) {
  std::string storable;
  for (char c : editCharSet) {
    if (StringLineHolds(c)) storable += c;
  }
  return storable;
}

// The heading at column 1 of its row, the cursor then at the next row.
void PrintHeading(Console& console, int row, std::string_view heading) {
  PrintAt(console.screen, row, 1, heading);
  console.screen.Print("\r");
}

// Shows the value, takes an entry, stores what it makes of it and offers the
// field again; an empty entry, Esc or an extended key leaves it as it is,
// and an entry it makes nothing of sounds the bell.
template <typename ValueOf>
void OfferField(SettingsRun run, StepNumber step, int currentRow, const FieldDescriptor& descriptor,
                std::string& value, ValueOf&& valueOf) {
  StepScope scope(run.console.step, step);
  for (;;) {
    run.console.screen.PrintLine("Current: " + value);
    FieldDescriptor field = descriptor;
    PrepareInputField(run, field);
    const std::string entry = ReadFieldInput(run, field);
    if (entry.empty() || IsEndingKey(entry)) return;
    const std::optional<std::string> taken = valueOf(entry);
    if (taken) {
      value = *taken;
    } else {
      run.console.screen.Beep();
    }
    ClearFieldRow(run, currentRow);
  }
}

// "1" and "2" are COM1: and COM2:; a path is a device, a name without a
// folder one in /dev; other numbers are no port.
std::optional<std::string> PortValue(const std::string& entry) {
  if (entry == "1" || entry == "2") return "COM" + entry + ":";
  if (entry.find_first_not_of("0123456789") == std::string::npos) return std::nullopt;
  return entry.front() == '/' ? entry : "/dev/" + entry;
}

void EditTextField(SettingsRun run, const TextFieldScreen& screen) {
  StepScope heading(run.console.step, screen.headingStep);
  PrintHeading(run.console, screen.headingRow, screen.heading);
  for (std::string_view line : screen.helpLines) {
    if (!line.empty()) run.console.screen.PrintLine(line);
  }
  const FieldDescriptor field{screen.maxLength,
                              std::string(kStringPrompt),
                              StorableCharacters(run.settings.record.editCharSet),
                              kTrue,
                              kFalse,
                              ""};
  OfferField(run, screen.fieldStep, screen.currentRow, field, run.settings.record.*screen.value,
             [](const std::string& entry) { return std::optional<std::string>(entry); });
}

}  // namespace

void EditTextFields(SettingsRun run) {
  for (const TextFieldScreen& screen : kTextFieldScreens) EditTextField(run, screen);
}

void EditPortField(SettingsRun run) {
  StepScope heading(run.console.step, kPortHeadingStep);
  PrintHeading(run.console, kPortHeadingRow, "COMMUNICATIONS PORT NUMBER (COM1 to COM2)");
  const FieldDescriptor field{kPortEntryLength,
                              std::string(kPortPrompt),
                              std::string(kDevicePathCharacters),
                              kFalse,
                              kTrue,
                              std::string(kPortDigits)};
  OfferField(run, kPortFieldStep, kPortCurrentRow, field, run.settings.record.portName, PortValue);
}

}  // namespace horodial
