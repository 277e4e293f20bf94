#pragma once
// The 80x25 character screen the program draws on: cells, current colour,
// cursor, scrolling text window and the control effects of printed text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen_frame.h"

namespace horodial {

class TextScreen {
 public:
  TextScreen();

  void SetColour(int foreground, int background);
  int Background() const { return bg_; }

  // Blanks the window's rows and row 25; cursor to column 1 of the top row.
  void Clear();
  // Blanks the cursor's row and the window's rows below it; cursor to
  // column 1 of its row.
  void ClearFromCursorRow();
  void SetWindow(int top, int bottom);
  void SetWindowWhole() { SetWindow(1, kScreenRows); }
  int WindowTop() const { return top_; }
  int WindowBottom() const { return bottom_; }

  void MoveTo(int row, int column);
  void MoveToColumn(int column);
  // A cursor just past column 80 goes on to column 1 of the next row now,
  // scrolling as a line end does, instead of at the next character.
  void FinishWrap();
  void SetCursorVisible(bool visible) { frame_.cursorVisible = visible; }

  void Print(std::string_view text);
  void PrintLine(std::string_view text);
  void PrintNumber(long n);

  int CursorRow() const { return row_; }
  // A cursor just past column 80 reports column 80.
  int CursorColumn() const { return column_ > kScreenColumns ? kScreenColumns : column_; }

  void Beep() { ++frame_.bellCount; }

  // The grid as it stands, with the cursor, ready for a display.
  const ScreenFrame& Frame();

  // The rows of the text window that a line end has completed since the
  // last call, oldest first, blanks at their ends dropped: what a display
  // without a screen writes out as lines. The rows of a line that wrapped
  // come as one, once its line ends (or the cursor is placed elsewhere).
  std::vector<std::string> TakeCompletedRows();

 private:
  void PutChar(std::uint8_t ch);
  // To the next row; wrapping: the row's line goes on there.
  void NewLine(bool wrapping = false);
  void CompleteRow(bool wrapping);
  void ReleaseHeldRow();
  void ScrollWindow();
  Cell Blank() const;

  ScreenFrame frame_;
  std::vector<std::string> completedRows_;
  // The rows so far of a line that wrapped, until its line end.
  std::string heldRow_;
  int fg_ = 7;
  int bg_ = 0;
  int top_ = 1;
  int bottom_ = 24;
  int row_ = 1;
  // 1..81: 81 means the last character written filled column 80, so the next
  // printable character wraps to the next row first.
  int column_ = 1;
};

// Numbers in the fixed screen form: " 5 ", "-5 ".
std::string NumberText(long n);

}  // namespace horodial
