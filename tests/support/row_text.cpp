/*
 * Turns the cells of a frame into plain text that tests can compare or search. Rows and columns
 * count from 1, and both searches build on RowText: ScreenShows looks at one row at a time,
 * AnyFrameShows at the joined rows.
 */
#include "support/row_text.h"

#include "base/screen_frame.h"

namespace horodial::testing {

std::string TrimRight(std::string_view text) {
  // For text of blanks alone the search gives npos, and npos + 1 wraps to 0, leaving an empty
  // string.
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

std::string RowText(const ScreenFrame& frame, int row) {
  return RowText(frame, row, 1, kScreenColumns);
}

std::string RowText(const ScreenFrame& frame, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(frame.At(row, column).ch);
  }
  return text;
}

std::string ScreenText(const ScreenFrame& frame) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += RowText(frame, row);
  return text;
}

bool AnyFrameShows(const std::vector<ScreenFrame>& frames, std::string_view text) {
  for (const ScreenFrame& frame : frames) {
    if (ScreenText(frame).find(text) != std::string::npos) return true;
  }
  return false;
}

bool ScreenShows(const ScreenFrame& frame, std::string_view text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (RowText(frame, row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace horodial::testing
