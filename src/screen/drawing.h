#pragma once
// Drawing operations built on the text screen.

#include <string_view>

#include "screen/text_screen.h"

namespace horodial {

void PrintAt(TextScreen& screen, int row, int column, std::string_view text);
// Starts the text at column 40 - length div 2.
void CentreText(TextScreen& screen, int row, std::string_view text);
// Clears, then frames columns 1-52 from row 5 with n inner rows.
void DrawFrameBox(TextScreen& screen, int innerRows);

}  // namespace horodial
