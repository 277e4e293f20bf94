#pragma once
// The text of the settings file: ten lines ending in CR LF, eight quoted
// strings then two bare integers; and the reader of its items, which also
// gives a hand-edited or damaged file a defined reading.

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "settings/settings_record.h"

namespace horodial {

inline constexpr const char* kSettingsFileName = "HD340.DAT";

// The file's bytes for the ten stored fields.
std::string EncodeSettingsFile(const SettingsRecord& settings);

// Items are separated by commas and line ends (CR, LF or CR LF). Blanks and
// line ends in front of an item are skipped, so an empty line is no item.
// A quoted string runs to its closing quote, or to the line end when the
// quote is never closed. Anything after an item up to its comma or line end
// is skipped. A string keeps at most 32767 bytes (a text's length is 16
// bits); the rest of a longer item is read past, never stored. An integer is
// an optional sign and digits, 0 when there are none, held to the 16-bit
// range when it lies outside. A read that meets the end of the file before
// its item raises failure 62.
class SettingsItemReader {
 public:
  explicit SettingsItemReader(ByteSource& source) : source_(source) {}
  std::string ReadString();
  std::int16_t ReadInteger();

 private:
  int Peek();
  int Take();
  void StartItem();
  void SkipRestOfItem();
  std::string ReadQuoted();
  std::string ReadBare();

  ByteSource& source_;
  int pending_ = -2;  // -2: nothing looked at yet
};

// Reads the ten stored fields in file order, each replaced as soon as it is
// read, so a failure part-way leaves the earlier ones loaded.
void ReadSettingsItems(SettingsItemReader& reader, SettingsRecord& settings);

}  // namespace horodial
