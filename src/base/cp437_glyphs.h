#pragma once
// Code page 437 shown as Unicode: the IBM graphics glyphs for all 256 codes,
// the control range included. Every glyph is one column wide.

#include <cstdint>
#include <optional>

namespace horodial {

char32_t Cp437ToUnicode(std::uint8_t code);
// The code whose glyph is this character, if any (code 0 is never returned).
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace horodial
