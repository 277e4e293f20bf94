#pragma once
// The small line editor of the settings screens: the two entry rows with
// their prompt and input bar, reading one entry with echo and Backspace,
// and blanking a field's row.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/run_mode.h"

namespace horodial {

struct Console;

// What the calling screen sets before each entry.
struct FieldDescriptor {
  std::int16_t maxLength = 0;  // also the length of the input bar
  std::string prompt;          // shown on row 24
  std::string allowed;         // every typed key must occur in it
  Flag upperCase = kFalse;     // letters a-z become A-Z before a key is examined
  Flag singleKey = kFalse;     // one key of exactly maxLength ends the entry at once
  // With singleKey set and this not empty: instead, one of these keys typed
  // first ends the entry at once, without echo.
  std::string singleKeys;
};

// Rows 24 and 25: the prompt, then the bar of maxLength dark-shade cells
// with the cursor on its first cell.
void PrepareInputField(Console& console, const FieldDescriptor& field);

// Reads keys until the entry ends; returns what was typed ("" for Return
// alone), Esc as the single character 27, or an extended key with scan
// code 17 to 83 as its two characters. Clears the single-key flag.
std::string ReadFieldInput(Console& console, FieldDescriptor& field);

// Blanks columns 1-79 of the row and leaves the cursor at its column 1.
void ClearFieldRow(Console& console, int row);

// Whether an entry's result is a key that ended it (Esc, an extended key)
// rather than typed text, which can never take either form.
bool IsEndingKey(std::string_view result);

}  // namespace horodial
