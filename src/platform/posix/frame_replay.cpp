/*
 * Turns a finished frame into one string of escape codes and UTF-8 text, and leaves the writing to
 * the caller. FrameAsAnsiText walks the cells row by row: CellSgr picks the colour code for the
 * terminal's depth, Cp437ToUnicode the character and AppendUtf8 its bytes. Nothing is kept between
 * calls, so the same frame and depth give the same string.
 */
#include "platform/posix/frame_replay.h"

#include <algorithm>

#include "base/cp437_glyphs.h"
#include "platform/posix/colour_plan.h"
#include "platform/posix/restore_bytes.h"

namespace horodial::posix {

namespace {

constexpr int kBright = 8;

// Sets both colours each time and no other attribute, so it needs no reset first. A foreground of
// 4 from TerminalColour gives 34, one of 12 gives 94.
std::string SixteenColourSgr(const Cell& cell) {
  const int fg = TerminalColour(cell.fg & 15);
  const int fgCode = fg >= kBright ? 90 + (fg - kBright) : 30 + fg;
  const int bgCode = 40 + TerminalColour(cell.bg & 7);
  return "\x1b[" + std::to_string(fgCode) + ";" + std::to_string(bgCode) + "m";
}

// The bright foregrounds drawn bold, as curses draws them on such a terminal.
std::string EightColourSgr(const Cell& cell) {
  const bool bright = (cell.fg & kBright) != 0;
  const int fgCode = 30 + TerminalColour(cell.fg & 7);
  const int bgCode = 40 + TerminalColour(cell.bg & 7);
  // The leading 0 drops the bold a previous cell may have set; the colour codes alone would leave
  // it on.
  return std::string("\x1b[0;") + (bright ? "1;" : "") + std::to_string(fgCode) + ";" +
         std::to_string(bgCode) + "m";
}

// Reverse wins where a look has both, so bold is then lost.
std::string MonochromeSgr(const Cell& cell) {
  const CellLook look = LookOf(ColourDepth::kMonochrome, cell.fg, cell.bg);
  if (look.reverse) return "\x1b[0;7m";
  if (look.bold) return "\x1b[0;1m";
  return "\x1b[0m";
}

std::string CellSgr(const Cell& cell, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kSixteen:
      return SixteenColourSgr(cell);
    case ColourDepth::kEight:
      return EightColourSgr(cell);
    case ColourDepth::kMonochrome:
      break;
  }
  return MonochromeSgr(cell);
}

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Spaces on black only: nothing shows.
bool IsBlank(const ScreenFrame& frame) {
  return std::all_of(frame.cells.begin(), frame.cells.end(), [](const Cell& cell) {
    return Cp437ToUnicode(cell.ch) == U' ' && (cell.bg & 7) == 0;
  });
}

}  // namespace

// U+2588 takes the three-byte branch and becomes E2 96 88.
void AppendUtf8(std::string& text, char32_t c) {
  const auto put = [&](char32_t bits) { text += static_cast<char>(bits); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

std::string FrameAsAnsiText(const ScreenFrame& frame, ColourDepth depth) {
  // The reset comes before the clear because some terminals erase in the current background
  // colour.
  std::string text = "\x1b[0m\x1b[H\x1b[2J";
  std::string current;
  for (int row = 1; row <= kScreenRows; ++row) {
    // Addressing each row avoids relying on how the terminal wraps after the last column.
    text += MoveTo(row, 1);
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = frame.At(row, column);
      std::string sgr = CellSgr(cell, depth);
      // A run of cells with equal codes carries the code once, even across rows, since the moves
      // between them leave the colours alone.
      if (sgr != current) text += sgr;
      current = std::move(sgr);
      AppendUtf8(text, Cp437ToUnicode(cell.ch));
    }
  }
  text += "\x1b[0m";
  text += IsBlank(frame) ? MoveTo(frame.cursorRow, frame.cursorColumn) : CursorBelowTheScreen();
  text += "\x1b[?25h";
  return text;
}

}  // namespace horodial::posix
