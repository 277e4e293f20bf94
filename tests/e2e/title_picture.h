#pragma once
// The title screen as a user sees it on an 80x25 terminal, described here
// on its own terms (glyphs and colours), and a comparison with the cells a
// terminal shows.

#include <string>
#include <vector>

#include "pty_screen.h"

namespace horodial::e2e {

// Yellow on blue, as the terminal receives them: PC colour 14 is palette
// index 11, the blue background (PC 1) index 4.
inline constexpr int kTitleForeground = 11;
inline constexpr int kTitleBackground = 4;

enum class CheckColours { kNo, kYes };

// Cells where the screen differs from the title, a line each ("row 7
// column 12: ..."); empty when the whole 80x25 grid matches.
std::vector<std::string> TitleDifferences(const PtyScreen& pty, CheckColours colours);

// A short test for "the title is up", good for waiting on.
inline constexpr char kTitleTagLine[] = "Sets System Time from U.S. Naval Observatory Time";

}  // namespace horodial::e2e
