/*
 * Checks what TextScreen leaves in its frame after printing, clearing, colouring and moving:
 * characters, colours, cursor and bell count. A table of cases drives one parameterised test that
 * paints the whole screen, sets a window, prints once and compares chosen cells. The smaller tests
 * after it call the screen directly and cover clearing, colours, number form, window defaults and
 * refused positions. Rows and columns count from 1 throughout. The order of calls matters, because
 * setting a window also moves the cursor to that window's first row.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"

namespace horodial {
namespace {

// Both ends are included, so columns 4 to 7 give four characters. A last column below the first
// gives an empty string.
std::string Row(const ScreenFrame& frame, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column)
    text += static_cast<char>(frame.At(row, column).ch);
  return text;
}

// Only the cells listed are compared. A case has to name each cell whose change or survival
// matters to it, for example the row just outside the window.
struct Expect {
  int row;
  int column;
  std::string text;  // the cells from (row, column) onwards
};

// One print call with its starting state and the state expected afterwards. The bell count comes
// last and has a default, so cases that ring no bell can leave it out.
struct PrintCase {
  const char* name;
  int windowTop;
  int windowBottom;
  int row;
  int column;
  std::string text;
  bool asLine;  // PrintLine instead of Print
  int cursorRow;
  int cursorColumn;
  std::vector<Expect> cells;
  unsigned bells = 0;
};

// Each case first fills rows 1-25 with letters ('a' + row - 1), so a
// scroll or an untouched cell is visible in the result.
class PrintTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintTest, PlacesTextAndCursor) {
  const PrintCase& c = GetParam();
  TextScreen screen;
  screen.SetWindowWhole();
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.MoveTo(row, 1);
    // Exactly 80 characters fill a row and leave the cursor waiting at column 80. The bottom row
    // can therefore be filled without scrolling the letters above it.
    screen.Print(std::string(kScreenColumns, static_cast<char>('a' + row - 1)));
  }
  // SetWindow moves the cursor to the top of the window, so the case's own position must be set
  // after it. Swapped, every case would start printing from the window's first row.
  screen.SetWindow(c.windowTop, c.windowBottom);
  screen.MoveTo(c.row, c.column);
  if (c.asLine) {
    screen.PrintLine(c.text);
  } else {
    screen.Print(c.text);
  }
  const ScreenFrame& frame = screen.Frame();
  EXPECT_EQ(frame.cursorRow, c.cursorRow);
  EXPECT_EQ(frame.cursorColumn, c.cursorColumn);
  EXPECT_EQ(frame.bellCount, c.bells);
  for (const Expect& e : c.cells) {
    // The last column is inclusive: "cABc" from column 4 ends at 4 + 4 - 1 = 7.
    const int last = e.column + static_cast<int>(e.text.size()) - 1;
    EXPECT_EQ(Row(frame, e.row, e.column, last), e.text) << "row " << e.row << " col " << e.column;
  }
}

// What a row looks like after it was cleared or scrolled in empty.
const std::string kBlankRow(kScreenColumns, ' ');

// Moving on from column 80 waits for the next character. In WrapOnWindowBottomScrolls, 'A' lands
// at row 24, column 80; 'B' then scrolls rows 1-24 up, so 'A' ends in row 23, 'B' starts row 24
// and row 25 keeps its letters. FullRowLineMovesDownOnce shows that the line end uses up the
// waiting move: the cursor goes from row 3 to row 4, not 5. Some strings are split after a hex
// escape because the compiler would otherwise take a following 'A', 'B' or 'C' as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    ControlCharactersAndScrolling, PrintTest,
    ::testing::Values(
        PrintCase{"BellRingsWithoutMoving", 1, 24, 3, 5, "A\aB", false, 3, 7, {{3, 4, "cABc"}}, 1},
        PrintCase{"LineFeedGoesToColumnOneOfNextRow",
                  1,
                  24,
                  3,
                  5,
                  "A\nB",
                  false,
                  4,
                  2,
                  {{3, 5, "Ac"}, {4, 1, "Bd"}}},
        PrintCase{"CarriageReturnActsAsLineFeed",
                  1,
                  24,
                  3,
                  5,
                  "A\rB",
                  false,
                  4,
                  2,
                  {{3, 5, "Ac"}, {4, 1, "Bd"}}},
        PrintCase{"TextEndingInReturnEndsItsRow", 1, 24, 3, 1, "AB\r", false, 4, 1, {{4, 1, "dd"}}},
        PrintCase{"Code28MovesRightWithoutWriting",
                  1,
                  24,
                  3,
                  5,
                  "A\x1C"
                  "B",
                  false,
                  3,
                  8,
                  {{3, 5, "AcB"}}},
        PrintCase{"Code29MovesLeftWithoutWriting",
                  1,
                  24,
                  3,
                  5,
                  "AB\x1D\x1D"
                  "C",
                  false,
                  3,
                  6,
                  {{3, 5, "CB"}}},
        PrintCase{"Code29StopsAtColumnOne",
                  1,
                  24,
                  3,
                  1,
                  "\x1D"
                  "A",
                  false,
                  3,
                  2,
                  {{3, 1, "Ac"}}},
        PrintCase{"Code28PastColumn80WrapsNextCharacter",
                  1,
                  24,
                  3,
                  80,
                  "\x1C"
                  "A",
                  false,
                  4,
                  2,
                  {{3, 80, "c"}, {4, 1, "Ad"}}},
        PrintCase{"PrintPastColumn80ContinuesOnNextRow",
                  1,
                  24,
                  3,
                  79,
                  "ABC",
                  false,
                  4,
                  2,
                  {{3, 79, "AB"}, {4, 1, "Cd"}}},
        PrintCase{"FullRowLineMovesDownOnce",
                  1,
                  24,
                  3,
                  1,
                  std::string(80, 'X'),
                  true,
                  4,
                  1,
                  {{3, 1, std::string(80, 'X')}, {4, 1, std::string(80, 'd')}}},
        PrintCase{"FullRowOnBottomDoesNotScrollUntilMore",
                  1,
                  24,
                  24,
                  1,
                  std::string(80, 'X'),
                  false,
                  24,
                  80,
                  {{23, 1, "www"}, {24, 1, "XXX"}}},
        PrintCase{"LineOnWindowBottomScrollsWindowOnly",
                  2,
                  24,
                  24,
                  1,
                  "XY",
                  true,
                  24,
                  1,
                  {{1, 1, "aaa"},
                   {2, 1, "ccc"},
                   {22, 1, "www"},
                   {23, 1, "XYx"},
                   {24, 1, kBlankRow},
                   {25, 1, "yyy"}}},
        PrintCase{"WrapOnWindowBottomScrolls",
                  1,
                  24,
                  24,
                  80,
                  "AB",
                  false,
                  24,
                  2,
                  {{1, 1, "bbb"}, {23, 80, "A"}, {24, 1, "B "}, {25, 1, "yyy"}}},
        PrintCase{"ReturnInsideTextScrollsAtBottom",
                  1,
                  24,
                  24,
                  1,
                  "X\rZ",
                  false,
                  24,
                  2,
                  {{23, 1, "Xx"}, {24, 1, "Z "}}},
        PrintCase{"SingleRowWindowScrollsInPlace",
                  25,
                  25,
                  25,
                  1,
                  "AB\rC",
                  false,
                  25,
                  2,
                  {{24, 1, "xxx"}, {25, 1, "C  "}}}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

TEST(TextScreenClear, BlanksWindowRowsAndRow25InCurrentColour) {
  TextScreen screen;
  screen.SetWindowWhole();
  // Fills all 2000 cells in one print. The last character leaves the cursor waiting, so nothing
  // scrolls and no row is blank before Clear runs.
  screen.Print(std::string(kScreenColumns * kScreenRows, 'z'));
  screen.SetWindow(2, 24);
  screen.SetColour(14, 9);
  screen.Clear();
  const ScreenFrame& frame = screen.Frame();
  EXPECT_EQ(Row(frame, 1, 1, 80), std::string(80, 'z'));
  // The loop runs to 25 although the window ends at 24: Clear blanks the bottom row as well, while
  // row 1 above the window keeps its text.
  for (int row = 2; row <= 25; ++row) {
    EXPECT_EQ(Row(frame, row, 1, 80), kBlankRow) << row;
    // Background 9 shows by its low three bits: blue.
    EXPECT_EQ(frame.At(row, 40), (Cell{' ', 14, 1})) << row;
  }
  // Clear leaves the cursor at the window's first row, column 1, not at the top of the screen.
  EXPECT_EQ(frame.cursorRow, 2);
  EXPECT_EQ(frame.cursorColumn, 1);
}

// A cell keeps the colours that were set when it was printed, so the second SetColour must not
// repaint the 'A'. The third cell was never printed and still shows the starting colours, 7 on 0.
TEST(TextScreenColour, PrintedCellsTakeTheCurrentColour) {
  TextScreen screen;
  screen.SetColour(15, 4);
  screen.Print("A");
  screen.SetColour(0, 7);
  screen.Print("B");
  const ScreenFrame& frame = screen.Frame();
  EXPECT_EQ(frame.At(1, 1), (Cell{'A', 15, 4}));
  EXPECT_EQ(frame.At(1, 2), (Cell{'B', 0, 7}));
  EXPECT_EQ(frame.At(1, 3), (Cell{' ', 7, 0}));
}

TEST(TextScreenNumbers, PrintNumberUsesFixedForm) {
  // A number takes a leading blank, or a minus sign in its place, and always one blank after the
  // digits.
  const std::vector<std::pair<long, std::string>> cases{
      {5, " 5 "}, {60, " 60 "}, {0, " 0 "}, {-7, "-7 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& [n, text] : cases) {
    TextScreen screen;
    screen.Print("[");
    screen.PrintNumber(n);
    screen.Print("]");
    // The two brackets make stray or lost blanks visible. For 5 the text is three characters long,
    // so columns 1 to 5 must read "[ 5 ]".
    EXPECT_EQ(Row(screen.Frame(), 1, 1, static_cast<int>(text.size()) + 2), "[" + text + "]") << n;
  }
}

TEST(TextScreenCursor, WindowAndMovesPlaceTheCursor) {
  TextScreen screen;
  EXPECT_EQ(screen.WindowTop(), 1);
  // A new screen's window stops at row 24. Row 25 belongs to it only after SetWindowWhole or a
  // window that names it.
  EXPECT_EQ(screen.WindowBottom(), 24);
  screen.SetWindow(2, 24);
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);
  screen.MoveTo(10, 33);
  // MoveToColumn changes the column alone; the row set by MoveTo stays 10.
  screen.MoveToColumn(7);
  EXPECT_EQ(screen.CursorRow(), 10);
  EXPECT_EQ(screen.CursorColumn(), 7);
  screen.SetWindowWhole();
  EXPECT_EQ(screen.WindowBottom(), 25);
  // Widening the window also sends the cursor back to row 1, away from row 10.
  EXPECT_EQ(screen.CursorRow(), 1);
  screen.SetCursorVisible(false);
  EXPECT_FALSE(screen.Frame().cursorVisible);
}

TEST(TextScreenCursor, PositionsOffTheScreenAreIllegalFunctionCalls) {
  // Each call steps just outside one limit: rows 1-25, columns from 1 to 80, a window whose top is
  // not below its bottom, and foreground colours up to 15.
  const std::vector<std::function<void(TextScreen&)>> calls{
      [](TextScreen& s) { s.MoveTo(0, 1); },     [](TextScreen& s) { s.MoveTo(26, 1); },
      [](TextScreen& s) { s.MoveTo(1, 81); },    [](TextScreen& s) { s.MoveToColumn(0); },
      [](TextScreen& s) { s.SetWindow(5, 4); },  [](TextScreen& s) { s.SetWindow(1, 26); },
      [](TextScreen& s) { s.SetColour(16, 0); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // A new screen for each call keeps one refused call from affecting the next.
    TextScreen screen;
    try {
      calls[i](screen);
      // ADD_FAILURE records the miss and lets the loop go on, so one run reports every call that
      // was wrongly accepted.
      ADD_FAILURE() << "call " << i << " did not fail";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number, failure::kIllegalFunctionCall) << i;
    }
  }
}

}  // namespace
}  // namespace horodial
