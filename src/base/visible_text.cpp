/*
 * Makes text printable piece by piece: control characters become caret pairs, ASCII passes
 * through, and each other byte is either kept as part of a UTF-8 sequence or written in hex.
 */
#include "base/visible_text.h"

namespace horodial {

namespace {

// The length of the UTF-8 sequence at the start of text for a character
// from U+00A0 up, or 0.
std::size_t PrintableUtf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                             : lead >= 0xE0                ? 3
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                                                           : 0;
  if (length == 0 || text.size() < length) return 0;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Indexed by length, this refuses overlong forms. The two-byte floor is 0xA0 rather than 0x80,
  // so C2 9B, a C1 control, is refused too.
  const char32_t smallest[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  return length;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    std::size_t taken = 1;
    if (c < 0x20 || c == 0x7F) {
      shown += '^';
      // Flipping bit 0x40 gives the caret letter: 0x1B becomes 0x5B, '[', and 0x7F becomes 0x3F,
      // '?'.
      shown += static_cast<char>(c ^ 0x40);
    } else if (c < 0x80) {
      shown += static_cast<char>(c);
    } else if ((taken = PrintableUtf8Length(text)) > 0) {
      shown += text.substr(0, taken);
    } else {
      // The failed test left taken at 0; without this reset the loop would never advance.
      taken = 1;
      shown += std::string("\\x") + kHexDigits[c >> 4] + kHexDigits[c & 0xF];
    }
    text.remove_prefix(taken);
  }
  return shown;
}

}  // namespace horodial
