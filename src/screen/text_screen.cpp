/*
 * Turns printed text into cells of a frame and, alongside, into completed rows for a display that
 * writes lines. Print sends each character to a control effect or to PutChar, and both line ends
 * and wraps go through NewLine, which records the row before any scrolling. A wrap is put off
 * until the next character needs it, and a wrapped line is gathered in heldRow_ until it ends or
 * the cursor is placed elsewhere.
 */
#include "screen/text_screen.h"

#include <string>

#include "base/failure.h"

namespace horodial {

namespace {

constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kCursorRight = 28;
constexpr std::uint8_t kCursorLeft = 29;

void CheckRange(int value, int low, int high) {
  if (value < low || value > high) RaiseFailure(failure::kIllegalFunctionCall);
}

}  // namespace

std::string NumberText(long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  return (n < 0 ? "-" : " ") + digits + " ";
}

TextScreen::TextScreen() {
  for (Cell& cell : frame_.cells) cell = Blank();
}

void TextScreen::SetColour(int foreground, int background) {
  CheckRange(foreground, 0, 15);
  CheckRange(background, 0, 15);
  fg_ = foreground;
  bg_ = background;
}

Cell TextScreen::Blank() const {
  // SetColour accepts backgrounds up to 15, but a cell keeps only the low three bits: 9 is stored
  // as 1, while Background still reports 9.
  return Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_ & 7)};
}

void TextScreen::Clear() {
  ReleaseHeldRow();
  for (int row = 1; row <= kScreenRows; ++row) {
    // Rows outside the window are left alone, except row 25, which is blanked even when the window
    // ends above it.
    if ((row < top_ || row > bottom_) && row != kScreenRows) continue;
    for (int column = 1; column <= kScreenColumns; ++column) frame_.At(row, column) = Blank();
  }
  row_ = top_;
  column_ = 1;
}

void TextScreen::ClearFromCursorRow() {
  // With the cursor below the window the loop blanks nothing; only the column changes.
  for (int row = row_; row <= bottom_; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) frame_.At(row, column) = Blank();
  }
  column_ = 1;
}

void TextScreen::SetWindow(int top, int bottom) {
  ReleaseHeldRow();
  CheckRange(top, 1, kScreenRows);
  // The lower limit is top itself, so a window of one row is allowed but an inverted one is
  // refused.
  CheckRange(bottom, top, kScreenRows);
  top_ = top;
  bottom_ = bottom;
  row_ = top;
  column_ = 1;
}

void TextScreen::MoveTo(int row, int column) {
  CheckRange(row, 1, kScreenRows);
  CheckRange(column, 1, kScreenColumns);
  ReleaseHeldRow();
  row_ = row;
  column_ = column;
}

void TextScreen::MoveToColumn(int column) {
  CheckRange(column, 1, kScreenColumns);
  // The cursor stays on its row, so unlike MoveTo this leaves a held line open.
  column_ = column;
}

void TextScreen::FinishWrap() {
  if (column_ > kScreenColumns) NewLine(true);
}

void TextScreen::Print(std::string_view text) {
  for (char c : text) {
    auto ch = static_cast<std::uint8_t>(c);
    switch (ch) {
      case kBell:
        Beep();
        break;
      // Each of the two codes ends a line by itself, so CR followed by LF moves down twice.
      case kLineFeed:
      case kCarriageReturn:
        NewLine();
        break;
      case kCursorRight:
        // Moves without writing a cell and may reach 81, after which the next printable character
        // wraps.
        if (column_ <= kScreenColumns) ++column_;
        break;
      case kCursorLeft:
        if (column_ > 1) --column_;
        break;
      default:
        PutChar(ch);
    }
  }
}

void TextScreen::PrintLine(std::string_view text) {
  Print(text);
  NewLine();
}

void TextScreen::PrintNumber(long n) { Print(NumberText(n)); }

void TextScreen::PutChar(std::uint8_t ch) {
  // Wrapping before the write rather than after column 80 means that 80 characters and a line end
  // move down one row, not two.
  if (column_ > kScreenColumns) NewLine(true);
  Cell& cell = frame_.At(row_, column_);
  cell = Blank();
  cell.ch = ch;
  ++column_;
}

// To column 1 of the next row. On the window's bottom row the window scrolls
// instead; a cursor outside the window moves down without scrolling and
// stays on row 25 when it is already there.
void TextScreen::NewLine(bool wrapping) {
  // The row must be read before ScrollWindow overwrites its cells. Rows outside the window are not
  // recorded.
  if (row_ >= top_ && row_ <= bottom_) CompleteRow(wrapping);
  column_ = 1;
  if (row_ == bottom_) {
    ScrollWindow();
  } else if (row_ < kScreenRows) {
    ++row_;
  }
}

// A row that wraps is held, to be completed with the rows its line goes on
// to, so that a long line is one completed row.
void TextScreen::CompleteRow(bool wrapping) {
  // All 80 columns are added, blanks included, so the text of a following row keeps its distance
  // within the joined line.
  for (int column = 1; column <= kScreenColumns; ++column)
    heldRow_ += static_cast<char>(frame_.At(row_, column).ch);
  if (!wrapping) ReleaseHeldRow();
}

void TextScreen::ReleaseHeldRow() {
  if (heldRow_.empty()) return;
  // For a row of blanks the search gives npos, and npos + 1 is 0, so everything is erased and an
  // empty line is still recorded.
  heldRow_.erase(heldRow_.find_last_not_of(' ') + 1);
  completedRows_.push_back(std::move(heldRow_));
  heldRow_.clear();
}

void TextScreen::ScrollWindow() {
  if (bottom_ > top_) {
    // The list is a ring: the count before its increment picks the slot, so the newest scroll
    // replaces the oldest once kScrollsKept are stored. A one-row window is only blanked and
    // leaves no entry.
    frame_.recentScrolls[frame_.scrollCount % kScrollsKept] = {static_cast<std::uint8_t>(top_),
                                                               static_cast<std::uint8_t>(bottom_)};
    ++frame_.scrollCount;
  }
  for (int row = top_; row < bottom_; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      frame_.At(row, column) = frame_.At(row + 1, column);
    }
  }
  // The new row takes the colours now in force, not those of the row that moved up.
  for (int column = 1; column <= kScreenColumns; ++column) frame_.At(bottom_, column) = Blank();
}

std::vector<std::string> TextScreen::TakeCompletedRows() {
  std::vector<std::string> rows;
  rows.swap(completedRows_);
  return rows;
}

const ScreenFrame& TextScreen::Frame() {
  // The cursor fields of the frame are brought up to date only here, so the frame has to be
  // fetched again after the cursor moves.
  frame_.cursorRow = row_;
  frame_.cursorColumn = CursorColumn();
  return frame_;
}

}  // namespace horodial
