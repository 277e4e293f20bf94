#pragma once
// Text read off a screen: a row's characters, the whole screen, and a row
// without the blanks at its end.

#include <string>
#include <string_view>
#include <vector>

namespace horodial {
struct ScreenFrame;
}

namespace horodial::testing {

// Text without the blanks at its end.
std::string TrimRight(std::string_view text);

// The characters of a row, columns first..last (the whole row without
// them), as code-page-437 bytes.
std::string RowText(const ScreenFrame& frame, int row);
std::string RowText(const ScreenFrame& frame, int row, int first, int last);
// All rows one after another, without separators, so text that wraps from
// one row to the next can be found whole.
std::string ScreenText(const ScreenFrame& frame);
// Whether any of the frames shows the text (rows joined as by ScreenText).
bool AnyFrameShows(const std::vector<ScreenFrame>& frames, std::string_view text);
// Whether the text stands within one row of the frame.
bool ScreenShows(const ScreenFrame& frame, std::string_view text);

}  // namespace horodial::testing
