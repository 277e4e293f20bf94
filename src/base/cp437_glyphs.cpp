/*
 * Converts between code page 437 bytes and Unicode characters through one 256-entry table, built
 * at compile time by decoding the UTF-8 glyph rows. The forward lookup indexes that table and the
 * reverse lookup searches it.
 */
#include "base/cp437_glyphs.h"

#include <array>
#include <string_view>

namespace horodial {

namespace {

// Sixteen glyphs a row, in code order; code 0 shows as a blank.
constexpr std::array<std::string_view, 16> kRows{
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno",  "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»",  "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩",  "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

// Decodes one UTF-8 sequence starting at text[pos] and advances pos.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return text[pos++];
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  // The mask drops the length bits of the lead byte: E2 98 BA has two extra bytes, so the mask is
  // 0x0F, and the steps 0x2, 0x98, 0x263A give ☺.
  char32_t value = lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) value = (value << 6) | (byte(pos + i) & 0x3F);
  pos += extra + 1;
  return value;
}

constexpr std::array<char32_t, 256> BuildTable() {
  std::array<char32_t, 256> table{};
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    std::size_t pos = 0;
    // Glyphs differ in byte length, so pos carries over from column to column.
    for (std::size_t col = 0; col < 16; ++col) table[row * 16 + col] = DecodeUtf8(kRows[row], pos);
  }
  return table;
}

constexpr std::array<char32_t, 256> kTable = BuildTable();

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return kTable[code]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  // Code 0 shares its blank with code 32, so starting at 1 makes a space come back as 32.
  for (std::size_t code = 1; code < kTable.size(); ++code) {
    if (kTable[code] == ch) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

}  // namespace horodial
