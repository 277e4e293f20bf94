#pragma once
// Small text helpers the program and its backends share: ASCII letters in
// upper case (code-page-437 bytes above 127 stay as they are), and numbers
// as a fixed count of digits.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace horodial {

inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

inline bool AsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Upper case without spaces, as a modem reads a command line.
inline std::string CommandLetters(std::string_view line) {
  std::string letters;
  for (const char c : line) {
    if (c != ' ') letters += AsciiUpper(c);
  }
  return letters;
}

// The digits of the value's magnitude, with zeros in front up to the width.
inline std::string ZeroPadded(long long value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// "+197.250 s": a signed duration in seconds to the millisecond.
inline std::string SignedSecondsText(std::chrono::nanoseconds duration) {
  const long long millis = std::chrono::round<std::chrono::milliseconds>(duration).count();
  const long long magnitude = millis < 0 ? -millis : millis;
  return std::string(millis < 0 ? "-" : "+") + std::to_string(magnitude / 1000) + "." +
         ZeroPadded(magnitude % 1000, 3) + " s";
}

// An extended key as the keyboard gives it: character 0, then the scan code.
inline std::string ExtendedKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

}  // namespace horodial
