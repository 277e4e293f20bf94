// Fuzz target: any bytes as a settings file. The reader must end in ten
// fields or failure 62, with bounded texts, and what it read must survive
// a write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/failure.h"
#include "settings/settings_file_format.h"

namespace {

using horodial::SettingsRecord;

bool Read(const std::string& bytes, SettingsRecord& settings) {
  horodial::StringByteSource source(bytes);
  horodial::SettingsItemReader reader(source);
  try {
    horodial::ReadSettingsItems(reader, settings);
    return true;
  } catch (const horodial::Failure& failure) {
    if (failure.number != horodial::failure::kInputPastEnd) __builtin_trap();
    return false;
  }
}

// Texts that a quoted line can carry: no quote, no line end.
bool Writable(const std::string& text) { return text.find_first_of("\"\r\n") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SettingsRecord settings;
  if (!Read(std::string(reinterpret_cast<const char*>(data), size), settings)) return 0;
  const std::string* texts[] = {&settings.portName,     &settings.identString,
                                &settings.identPrompt,  &settings.wakeUpString,
                                &settings.setUpString,  &settings.dialString,
                                &settings.connectReply, &settings.noCarrierReply};
  for (const std::string* text : texts) {
    if (text->size() > 32767) __builtin_trap();
    if (!Writable(*text)) return 0;
  }
  SettingsRecord again;
  const std::string written = horodial::EncodeSettingsFile(settings);
  if (!Read(written, again) || horodial::EncodeSettingsFile(again) != written) __builtin_trap();
  return 0;
}
