#pragma once
// The terminal's receive handler: what arrives on the line is filtered,
// shown at the terminal cursor and, while capture is on, captured.

namespace horodial {

struct TerminalRun;

// Takes every character waiting. A line feed is dropped, a backspace
// erases the character left of the cursor, anything outside editCharSet is
// dropped, the rest is captured and written at the terminal cursor.
void TerminalReceive(TerminalRun run);

// Blanks the character left of the terminal cursor and moves onto it (not
// left of column 1).
void EraseLeftOfCursor(TerminalRun run);

// The terminal cursor taken from the screen's, a cursor just past column
// 80 going on to the next row.
void KeepTerminalCursor(TerminalRun run);

}  // namespace horodial
