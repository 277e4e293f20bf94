/*
 * Plays the text that FrameAsAnsiText makes of a frame into a small simulated terminal and
 * compares the resulting screen with the frame. Play splits the text into control sequences, line
 * feeds and glyphs; Control and Sgr move the cursor and change the pen, and Put stamps the pen and
 * a glyph into a cell. Pen and cursor last from one sequence to the next, so each text needs a
 * fresh ReplayedScreen. What they hold at the end is what the shell would inherit, and several
 * tests check that too. The last test covers AppendUtf8 by itself.
 */
#include "platform/posix/frame_replay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "base/cp437_glyphs.h"
#include "platform/posix/colour_plan.h"

namespace horodial::posix {
namespace {

// A small terminal that understands what the replay may write: cursor
// moves, erase, SGR attributes and colours, cursor visibility, UTF-8.
struct ReplayedScreen {
  struct Shown {
    char32_t glyph = U' ';
    int fg = -1, bg = -1;  // terminal colour indexes, -1 for the default
    bool bold = false, reverse = false;
  };
  std::vector<Shown> cells = std::vector<Shown>(kScreenRows * kScreenColumns);
  int row = 1, column = 1;
  bool cursorVisible = false;
  // Counts colour parameters, not sequences: "\x1b[93;44m" adds 2.
  int colourSgrs = 0;
  // The attributes in force now; a cell takes a copy when a glyph is put there.
  Shown pen;

  // Rows and columns count from 1, so (25, 80) is index 24 * 80 + 79 = 1999, the last cell.
  Shown& At(int r, int c) {
    return cells[static_cast<std::size_t>((r - 1) * kScreenColumns + c - 1)];
  }

  void Sgr(const std::vector<int>& params) {
    // Parameters act in order, so a 0 clears what stood before it and not what follows. {0, 93,
    // 44} leaves foreground 93 - 90 + 8 = 11 on background 4.
    for (int p : params) {
      if (p == 0) pen = Shown{};
      if (p == 1) pen.bold = true;
      if (p == 7) pen.reverse = true;
      if (p >= 30 && p <= 37) pen.fg = p - 30;
      if (p >= 90 && p <= 97) pen.fg = p - 90 + 8;
      if (p >= 40 && p <= 47) pen.bg = p - 40;
      if ((p >= 30 && p <= 49) || (p >= 90 && p <= 97)) ++colourSgrs;
    }
  }

  void Control(const std::string& params, char final) {
    // Of the private sequences just the one that shows the cursor has an effect; cursorVisible
    // starts as false, so a test finds it true if the text really asked for it.
    if (params.starts_with("?")) {
      if (final == 'h' && params == "?25") cursorVisible = true;
      return;
    }
    std::vector<int> numbers;
    std::istringstream in(params);
    for (std::string part; std::getline(in, part, ';');)
      numbers.push_back(part.empty() ? 0 : std::stoi(part));
    if (final == 'm') Sgr(numbers);
    if (final == 'H') {
      // Missing numbers mean 1, so a bare "\x1b[H" goes to the top left corner.
      row = numbers.size() > 0 ? numbers[0] : 1;
      column = numbers.size() > 1 ? numbers[1] : 1;
    }
    if (final == 'J' && params == "2") cells.assign(cells.size(), Shown{});
  }

  void Put(char32_t glyph) {
    ASSERT_GE(row, 1);
    ASSERT_LE(row, kScreenRows);
    // Put does not wrap: after column 80 the cursor stands at 81 and another glyph there fails.
    // The text must therefore move to the next row itself.
    ASSERT_LE(column, kScreenColumns) << "row " << row << " runs over";
    Shown& cell = At(row, column);
    cell = pen;
    cell.glyph = glyph;
    ++column;
  }

  void Play(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == 0x1b) {
        ASSERT_EQ(text.at(i + 1), '[');
        // A sequence ends at the first byte from 0x40 to 0x7E; digits and semicolons lie below
        // that. "\x1b[93;44m" reaches Control as "93;44" and 'm'. In a sequence cut short, at()
        // throws instead of reading past the end.
        std::size_t end = i + 2;
        while (!(text.at(end) >= 0x40 && text.at(end) <= 0x7E)) ++end;
        Control(text.substr(i + 2, end - i - 2), text[end]);
        i = end + 1;
        continue;
      }
      // The column stays as it is, and the row may reach kScreenRows + 1, the place for the prompt
      // that the tests expect.
      if (byte == '\n') {  // down a row, as a terminal with room below does
        ++row;
        ++i;
        continue;
      }
      ASSERT_GE(byte, 0x20) << "control byte " << int{byte};
      // The lead byte tells how many bytes follow, and the shifted mask keeps its payload bits.
      // For E2 96 88 that is two more: 0x02, then 0x96, then 0x2588, the full block.
      const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
      char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text.at(i + k)) & 0x3F);
      Put(c);
      i += static_cast<std::size_t>(extra) + 1;
    }
  }
};

// The background changes every 48 cells, in which all 16 foregrounds come up, so the 2000 cells
// hold each of the 128 colour pairs and all 256 characters. Cell 100, for example, has character
// 100, foreground 33 % 16 = 1 and background 2.
ScreenFrame PatternFrame() {
  ScreenFrame frame;
  for (std::size_t i = 0; i < frame.cells.size(); ++i) {
    // Runs of three cells share colours, so colour changes are both made and skipped.
    frame.cells[i] =
        Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i / 3) % 16),
             static_cast<std::uint8_t>((i / 48) % 8)};
  }
  // A hidden cursor in mid-screen must not influence where the replay leaves it.
  frame.cursorRow = 12;
  frame.cursorColumn = 34;
  frame.cursorVisible = false;
  return frame;
}

TEST(FrameReplay, ColourTerminalShowsEveryCellAsTheFrameHasIt) {
  const ScreenFrame frame = PatternFrame();
  ReplayedScreen screen;
  screen.Play(FrameAsAnsiText(frame, ColourDepth::kSixteen));
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = frame.At(r, c);
      const ReplayedScreen::Shown& shown = screen.At(r, c);
      // ASSERT stops at the first wrong cell, as one slip would otherwise be reported for up to
      // 2000 cells.
      ASSERT_EQ(shown.glyph, Cp437ToUnicode(cell.ch)) << r << "," << c;
      ASSERT_EQ(shown.fg, TerminalColour(cell.fg)) << r << "," << c;
      ASSERT_EQ(shown.bg, TerminalColour(cell.bg)) << r << "," << c;
    }
  }
  EXPECT_EQ(screen.row, kScreenRows + 1) << "the prompt goes below the frame";
  EXPECT_EQ(screen.column, 1);
  EXPECT_TRUE(screen.cursorVisible) << "the shell needs its cursor back";
  EXPECT_FALSE(screen.pen.bold || screen.pen.reverse || screen.pen.fg != -1 || screen.pen.bg != -1)
      << "attributes left on for the shell";
}

// The shell's prompt goes below whatever the last frame shows; a frame
// with nothing in view (the program cleared its screen) keeps its cursor.
TEST(FrameReplay, LeavesTheCursorWhereTheShellsPromptGoes) {
  struct Case {
    std::string what;
    ScreenFrame frame;
    int row, column;
  };
  // Builds a frame with one chosen cell and its cursor at row 9, column 17, a place that differs
  // from the one below the frame.
  const auto with = [](int row, int column, Cell cell) {
    ScreenFrame frame;
    frame.cursorRow = 9;
    frame.cursorColumn = 17;
    frame.At(row, column) = cell;
    return frame;
  };
  const Cell space{' ', 7, 0};
  // Anything but a plain space on black counts as in view, even a black block on black that nobody
  // can see. A space counts as soon as its background is not black.
  const std::vector<Case> cases{
      {"cleared screen", with(1, 1, space), 9, 17},
      {"a letter on the top row", with(1, 1, Cell{'A', 7, 0}), kScreenRows + 1, 1},
      {"a letter in the bottom corner", with(25, 80, Cell{'Z', 7, 0}), kScreenRows + 1, 1},
      {"a blue space", with(12, 40, Cell{' ', 7, 1}), kScreenRows + 1, 1},
      {"a light grey space on a monochrome screen", with(3, 3, Cell{' ', 0, 7}), kScreenRows + 1,
       1},
      {"a dark glyph on black", with(5, 5, Cell{0xDB, 0, 0}), kScreenRows + 1, 1},
  };
  // The place of the cursor must not depend on the colour depth, so each frame is played at all
  // three.
  for (const Case& c : cases) {
    for (const ColourDepth depth :
         {ColourDepth::kSixteen, ColourDepth::kEight, ColourDepth::kMonochrome}) {
      ReplayedScreen screen;
      screen.Play(FrameAsAnsiText(c.frame, depth));
      const std::string where = c.what + ", depth " + std::to_string(static_cast<int>(depth));
      EXPECT_EQ(screen.row, c.row) << where;
      EXPECT_EQ(screen.column, c.column) << where;
      EXPECT_TRUE(screen.cursorVisible) << where;
    }
  }
}

// Eight colours have no bright codes: a bright foreground is its dark
// colour in bold, as curses showed it.
TEST(FrameReplay, EightColourTerminalShowsBrightForegroundsBold) {
  const ScreenFrame frame = PatternFrame();
  ReplayedScreen screen;
  screen.Play(FrameAsAnsiText(frame, ColourDepth::kEight));
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = frame.At(r, c);
      const ReplayedScreen::Shown& shown = screen.At(r, c);
      ASSERT_EQ(shown.glyph, Cp437ToUnicode(cell.ch)) << r << "," << c;
      // The low three bits are the dark colour and the eighth value upwards means bright: 14 & 7 =
      // 6, shown in bold. Backgrounds need no mask, as PatternFrame keeps them below 8.
      ASSERT_EQ(shown.fg, TerminalColour(cell.fg & 7)) << r << "," << c;
      ASSERT_EQ(shown.bold, cell.fg >= 8) << r << "," << c;
      ASSERT_EQ(shown.bg, TerminalColour(cell.bg)) << r << "," << c;
    }
  }
  EXPECT_FALSE(screen.pen.bold || screen.pen.fg != -1 || screen.pen.bg != -1)
      << "attributes left on for the shell";
}

TEST(FrameReplay, YellowOnBlueIsBrightYellowOnBlue) {
  ScreenFrame frame;
  frame.At(1, 1) = Cell{0xDB, 14, 1};
  const std::string text = FrameAsAnsiText(frame, ColourDepth::kSixteen);
  // Both colours have to come in one sequence, foreground first, with the glyph directly after it.
  EXPECT_NE(text.find("\x1b[93;44m\xE2\x96\x88"), std::string::npos);
}

TEST(FrameReplay, ColourCodesOnlyWhereTheColoursChange) {
  ScreenFrame frame;  // light grey on black everywhere
  // The last cell differs in its foreground alone, yet the count below expects the background to
  // be sent again with it: two parameters at two places make 4.
  frame.At(25, 80).fg = 15;
  ReplayedScreen screen;
  screen.Play(FrameAsAnsiText(frame, ColourDepth::kSixteen));
  EXPECT_EQ(screen.colourSgrs, 4);  // fg and bg at the start and for the last cell
}

// Bright becomes bold and 0 on 7 becomes inverse, while 4 on 0 is drawn plain. The cells on either
// side show that neither attribute spills over.
TEST(FrameReplay, MonochromeHasNoColoursButKeepsBrightAndInverse) {
  ScreenFrame frame;
  frame.At(3, 5) = Cell{'X', 15, 0};
  frame.At(3, 6) = Cell{'Y', 0, 7};
  frame.At(3, 7) = Cell{'Z', 4, 0};
  ReplayedScreen screen;
  screen.Play(FrameAsAnsiText(frame, ColourDepth::kMonochrome));
  EXPECT_EQ(screen.colourSgrs, 0);
  EXPECT_TRUE(screen.At(3, 5).bold);
  EXPECT_TRUE(screen.At(3, 6).reverse);
  EXPECT_FALSE(screen.At(3, 7).bold || screen.At(3, 7).reverse);
  EXPECT_FALSE(screen.At(3, 4).bold || screen.At(3, 4).reverse);
  EXPECT_EQ(screen.At(3, 6).glyph, U'Y');
}

TEST(Utf8, EncodesEachLength) {
  // One character for each UTF-8 length, from one byte to four.
  const std::vector<std::pair<char32_t, std::string>> cases{{U'A', "A"},
                                                            {U'\u00E9', "\xC3\xA9"},
                                                            {U'\u2588', "\xE2\x96\x88"},
                                                            {U'\U0001F600', "\xF0\x9F\x98\x80"}};
  for (const auto& [c, bytes] : cases) {
    std::string text;
    AppendUtf8(text, c);
    EXPECT_EQ(text, bytes) << static_cast<std::uint32_t>(c);
  }
}

}  // namespace
}  // namespace horodial::posix
