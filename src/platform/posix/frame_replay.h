#pragma once
// The last frame as plain ANSI text, written after curses has left the
// terminal so the final screen stays in view.

#include <string>

#include "base/screen_frame.h"
#include "platform/posix/colour_plan.h"

namespace horodial::posix {

// Clears the terminal, draws every row in UTF-8 glyphs, colours as SGR codes
// for the terminal's depth (bright foregrounds bold on eight colours, bold
// and reverse on a monochrome terminal), then resets
// the attributes and leaves the cursor visible where the shell's prompt
// goes: at the start of the row below the frame, or at the frame's own
// cursor when the frame is blank (the program cleared its screen).
std::string FrameAsAnsiText(const ScreenFrame& frame, ColourDepth depth);

// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& text, char32_t c);

}  // namespace horodial::posix
