#pragma once
// What a terminal too small for the 80x25 screen shows instead of it.

#include <string>
#include <vector>

namespace horodial::posix {

bool HoldsWholeScreen(int columns, int rows);

struct PlacedLine {
  int row;     // 0-based terminal row
  int column;  // 0-based terminal column
  std::string text;
};

// The request to enlarge the terminal, word-wrapped to its width and
// centred in it; lines that do not fit the height are left out.
std::vector<PlacedLine> LayOutSizeNotice(int columns, int rows);

}  // namespace horodial::posix
