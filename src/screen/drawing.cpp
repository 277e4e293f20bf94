/*
 * Places text by moving the cursor and then printing, so the range checks of MoveTo and the
 * wrapping of Print apply to everything drawn here.
 */
#include "screen/drawing.h"

#include <string>

#include "base/cp437_codes.h"

namespace horodial {

namespace {

using namespace cp437;

constexpr int kFrameTopRow = 5;
constexpr std::size_t kFrameInside = 50;

std::string EdgeRow(char left, char right) {
  return left + std::string(kFrameInside, kDoubleHorizontal) + right;
}

}  // namespace

void PrintAt(TextScreen& screen, int row, int column, std::string_view text) {
  screen.MoveTo(row, column);
  screen.Print(text);
}

void CentreText(TextScreen& screen, int row, std::string_view text) {
  const int length = static_cast<int>(text.size());
  // Ten characters start at column 35. A text of 80 or more gives column 0 or less, which fails
  // the check in MoveTo.
  PrintAt(screen, row, 40 - length / 2, text);
}

void DrawFrameBox(TextScreen& screen, int innerRows) {
  screen.Clear();
  PrintAt(screen, kFrameTopRow, 1, EdgeRow(kFrameTopLeft, kFrameTopRight));
  const std::string side = kSingleVertical + std::string(kFrameInside, ' ') + kSingleVertical;
  for (int i = 1; i <= innerRows; ++i) PrintAt(screen, kFrameTopRow + i, 1, side);
  // A negative count draws no sides and is taken as 0 here, which puts the bottom edge on row 6;
  // three inner rows put it on row 9.
  const int bottomRow = kFrameTopRow + 1 + (innerRows < 1 ? 0 : innerRows);
  PrintAt(screen, bottomRow, 1, EdgeRow(kFrameBottomLeft, kFrameBottomRight));
}

}  // namespace horodial
