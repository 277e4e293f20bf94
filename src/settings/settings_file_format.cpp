/*
 * Writes the settings as quoted strings followed by two integers, one to a line, and reads such
 * items back one at a time. The reader looks one byte ahead through Peek and Take; each item is
 * started, read and then skipped to its separator, so the next read begins at the following item.
 * Fields carry no names, so items must be read in the order they were written.
 */
#include "settings/settings_file_format.h"

#include "base/failure.h"

namespace horodial {

namespace {

constexpr int kEnd = -1;
constexpr std::size_t kMaxTextLength = 32767;

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
bool EndsItem(int c) { return c == ',' || IsLineEnd(c) || c == kEnd; }

std::string StringLine(const std::string& value) { return "\"" + value + "\"\r\n"; }
std::string IntegerLine(std::int16_t value) { return std::to_string(value) + "\r\n"; }

void Append(std::string& text, int c) {
  // Excess characters are dropped, but the caller has already taken them, so reading still reaches
  // the end of the item.
  if (text.size() < kMaxTextLength) text += static_cast<char>(c);
}

}  // namespace

// Quoted strings are written without any escaping, so one of these characters inside a value would
// end the item early when read back.
bool StringLineHolds(char c) { return c != '"' && !IsLineEnd(c); }

std::string EncodeSettingsFile(const SettingsRecord& s) {
  std::string file;
  for (const std::string* value : StringFields(s)) file += StringLine(*value);
  file += IntegerLine(s.timeStandard);
  file += IntegerLine(s.countdownDelay);
  return file;
}

int SettingsItemReader::Peek() {
  // -2 marks that no byte is waiting; it differs from -1 so that an end already seen is kept until
  // taken.
  if (pending_ == -2) pending_ = source_.Next();
  return pending_;
}

int SettingsItemReader::Take() {
  const int c = Peek();
  pending_ = -2;
  return c;
}

void SettingsItemReader::StartItem() {
  while (Peek() == ' ' || IsLineEnd(Peek())) Take();
  // Only blanks and line ends were skipped, so a comma here is not an end but the separator of an
  // empty item.
  if (Peek() == kEnd) RaiseFailure(failure::kInputPastEnd);
}

// Reads past the rest of the item and its separator; CR LF counts as one.
void SettingsItemReader::SkipRestOfItem() {
  while (!EndsItem(Peek())) Take();
  const int separator = Take();
  if (separator == '\r' && Peek() == '\n') Take();
}

std::string SettingsItemReader::ReadQuoted() {
  Take();  // the opening quote
  std::string text;
  while (Peek() != '"' && !IsLineEnd(Peek()) && Peek() != kEnd) Append(text, Take());
  // The closing quote may be missing, as a line end or the end of input also stops the text;
  // commas inside the quotes are kept.
  if (Peek() == '"') Take();
  return text;
}

std::string SettingsItemReader::ReadBare() {
  std::string text;
  while (!EndsItem(Peek())) Append(text, Take());
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::string SettingsItemReader::ReadString() {
  StartItem();
  std::string text = Peek() == '"' ? ReadQuoted() : ReadBare();
  // Anything between a closing quote and the separator is discarded: "ab"x, gives ab.
  SkipRestOfItem();
  return text;
}

std::int16_t SettingsItemReader::ReadInteger() {
  StartItem();
  const bool negative = Peek() == '-';
  if (Peek() == '-' || Peek() == '+') Take();
  long value = 0;
  while (Peek() >= '0' && Peek() <= '9') {
    const int digit = Take() - '0';
    // Further digits are taken but not added, so value stays at or below 327689 and cannot
    // overflow however long the number is.
    if (value <= 32768) value = value * 10 + digit;  // enough to know it is out of range
  }
  SkipRestOfItem();
  // The sign is applied before the limits, so -32768 stays exact and -40000 becomes -32768. An
  // item without digits gives 0.
  if (negative) value = -value;
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<std::int16_t>(value);
}

}  // namespace horodial
