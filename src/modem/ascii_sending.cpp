/*
 * Turns text into line bytes one character at a time, keeping the column and the CR flag in the
 * caller's state, so text split between calls, even between CR and LF, comes out the same.
 */
#include "modem/ascii_sending.h"

namespace horodial {

namespace {

constexpr char kTab = '\t';
constexpr char kBackspace = '\b';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr int kTabWidth = 8;

void SendOne(char c, AsciiSendState& state, std::string& wire) {
  const bool afterReturn = state.afterCarriageReturn;
  state.afterCarriageReturn = c == kCarriageReturn;
  switch (c) {
    case kCarriageReturn:
      wire += c;
      state.column = 0;
      return;
    case kLineFeed:
      if (!afterReturn) wire += c;
      return;
    case kTab:
      // At least one space goes out: column 5 gets three, column 8 a full eight.
      do {
        wire += ' ';
        ++state.column;
      } while (state.column % kTabWidth != 0);
      return;
    case kBackspace:
      wire += c;
      if (state.column > 0) --state.column;
      return;
    default:
      wire += c;
      // Without the cast, bytes from 128 up would be negative where char is signed and go
      // uncounted.
      if (static_cast<unsigned char>(c) >= 32) ++state.column;
  }
}

}  // namespace

std::string AsciiModeBytes(std::string_view text, AsciiSendState& state) {
  std::string wire;
  for (char c : text) SendOne(c, state, wire);
  return wire;
}

}  // namespace horodial
