#include "platform/posix/key_decoder.h"

#include <csignal>
#include <string_view>

#include "base/ascii_text.h"
#include "base/cp437_glyphs.h"
#include "platform/platform.h"
#include "platform/posix/key_names.h"

namespace horodial::posix {

namespace {

constexpr char32_t kCtrlC = 3;
constexpr char32_t kEscape = 27;
constexpr char32_t kDelete = 127;

// Alt with a letter or digit gives the scan code of that key.
std::optional<int> AltScanCode(char32_t c) {
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM", "1234567890"};
  static constexpr int kFirstCode[] = {16, 30, 44, 120};
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (c >= 0x80) return std::nullopt;
  for (std::size_t row = 0; row < std::size(kRows); ++row) {
    const std::size_t at = kRows[row].find(static_cast<char>(c));
    if (at != std::string_view::npos) return kFirstCode[row] + static_cast<int>(at);
  }
  return std::nullopt;
}

std::string AltKey(char32_t c) {
  const std::optional<int> code = AltScanCode(c);
  return code ? ExtendedKey(*code) : std::string{};
}

// The rest of an escape sequence curses did not recognise, up to and with
// its final byte: a key if it is one of the common forms, else nothing.
// An event that cannot belong to the sequence is handed back.
std::string ReadSequence(char introducer, InputSource& more) {
  std::string parameters;
  while (std::optional<InputEvent> next = more.ReadNow()) {
    const bool sequenceByte = next->kind == InputEvent::Kind::kCharacter &&
                              next->character >= 0x20 && next->character <= 0x7E;
    if (!sequenceByte) {
      more.PushBack(std::move(*next));
      return {};
    }
    const char byte = static_cast<char>(next->character);
    if (byte >= 0x40) return KeyForSequence(introducer, parameters, byte);
    parameters += byte;
  }
  return {};
}

// After an Esc: a letter or digit at once means Alt with it; "[" or "O"
// with more behind it starts a sequence; anything else is the next key and
// the Esc stands alone.
std::string DecodeEscape(InputSource& more) {
  std::optional<InputEvent> next = more.ReadNow();
  if (!next) return std::string(1, '\x1b');
  if (next->kind == InputEvent::Kind::kCharacter) {
    const char32_t c = next->character;
    if (c == '[') return ReadSequence('[', more);
    if (c == 'O') {
      std::optional<InputEvent> after = more.ReadNow();
      if (!after) return AltKey(c);
      more.PushBack(std::move(*after));
      return ReadSequence('O', more);
    }
    if (AltScanCode(c)) return AltKey(c);
  }
  more.PushBack(std::move(*next));
  return std::string(1, '\x1b');
}

// xterm's eightBitInput sends Alt with a letter or digit as that character
// plus 0x80. Other characters are taken in their code-page-437 form.
std::string NonAsciiKey(char32_t c) {
  const bool altUpper = c >= 0xC1 && c <= 0xDA;
  const bool altLower = c >= 0xE1 && c <= 0xFA;
  const bool altDigit = c >= 0xB0 && c <= 0xB9;
  if (altUpper || altLower || altDigit) return AltKey(c - 0x80);
  const std::optional<std::uint8_t> code = UnicodeToCp437(c);
  return code ? std::string(1, static_cast<char>(*code)) : std::string{};
}

std::string CharacterKey(char32_t c, InputSource& more) {
  if (c == kCtrlC) throw EndRequested{SIGINT};
  if (c == 0) return ExtendedKey(3);  // Ctrl-@, as the PC keyboard reports it
  if (c == kEscape) return DecodeEscape(more);
  if (c == kDelete || c == '\b') return std::string(1, '\b');
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  return NonAsciiKey(c);
}

}  // namespace

std::string DecodeKey(const InputEvent& first, InputSource& more) {
  if (first.kind == InputEvent::Kind::kSpecialKey) return KeyForName(first.keyName);
  return CharacterKey(first.character, more);
}

}  // namespace horodial::posix
