#pragma once
// The text of the settings file: ten lines ending in CR LF, eight quoted
// strings then two bare integers; and the reader of its items, which also
// gives a hand-edited or damaged file a defined reading.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "settings/settings_record.h"

namespace horodial {

inline constexpr const char* kSettingsFileName = "HD340.DAT";
// Where a settings file that reads as too short is kept, replacing an older
// copy, so that a damaged or hand-edited file is never simply lost.
inline constexpr const char* kSettingsBackupName = "HD340.BAK";
// No more of a settings file is read than this: ten items fit many times
// over, and a huge or endless file cannot hold the start-up up.
inline constexpr std::size_t kSettingsReadLimit = 64 * 1024;

// The file's bytes for the ten stored fields.
std::string EncodeSettingsFile(const SettingsRecord& settings);

// Whether a string line keeps the character as it is: a double quote or a
// line end inside the value would end it early, so a value holding one
// would read back as another.
bool StringLineHolds(char c);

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

// The eight string fields in file order, for reading and for writing.
template <typename Record>
auto StringFields(Record& s) {
  return std::array{&s.portName,    &s.identString, &s.identPrompt,  &s.wakeUpString,
                    &s.setUpString, &s.dialString,  &s.connectReply, &s.noCarrierReply};
}

// Reads the ten stored fields in file order, each replaced as soon as it is
// read, so a failure part-way leaves the earlier ones loaded. Each read is
// handed to eachRead as one unit of work.
template <typename EachRead>
void ReadSettingsItems(SettingsItemReader& reader, SettingsRecord& s, EachRead&& eachRead) {
  for (std::string* field : StringFields(s)) eachRead([&] { *field = reader.ReadString(); });
  eachRead([&] { s.timeStandard = reader.ReadInteger(); });
  eachRead([&] { s.countdownDelay = reader.ReadInteger(); });
}

inline void ReadSettingsItems(SettingsItemReader& reader, SettingsRecord& s) {
  ReadSettingsItems(reader, s, [](auto&& read) { read(); });
}

}  // namespace horodial
