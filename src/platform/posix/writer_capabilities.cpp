/*
 * Collects what the frame writer needs from terminfo and the curses globals into one structure.
 * Plain strings are read once, the cursor and scroll-region strings become functions expanded on
 * each call, and colour strings are expanded ahead into tables. What the terminal lacks ends up
 * empty, unset or false.
 */
#include "platform/posix/writer_capabilities.h"

#include <algorithm>

#include "platform/posix/curses_api.h"
#include "platform/posix/restore_bytes.h"

namespace horodial::posix {

namespace {

constexpr int kMostColours = 16;

std::string Text(const char* name) {
  const char* value = tigetstr(name);
  // Null means the terminal lacks the string, -1 that the name is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return WithoutPadding(value);
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

// A string with two number parameters, expanded when used; unset when the
// terminal has none.
std::function<std::string(int, int)> TwoParameters(const char* name) {
  std::string pattern = Text(name);
  if (pattern.empty()) return nullptr;
  // The pattern is captured by value, so the function can outlive this call.
  return [pattern](int first, int second) {
    return WithoutPadding(tiparm(pattern.c_str(), first, second));
  };
}

std::vector<std::string> ColourStrings(const char* name) {
  const std::string pattern = Text(name);
  std::vector<std::string> strings;
  if (pattern.empty()) return strings;
  // An entry's index is its colour number: 8 colours give 8 entries, 256 give 16.
  for (int colour = 0; colour < std::min(COLORS, kMostColours); ++colour) {
    strings.push_back(WithoutPadding(tiparm(pattern.c_str(), colour)));
  }
  return strings;
}

PenStrings ReadPenStrings(ColourDepth depth) {
  PenStrings strings{Text("sgr0"), Text("bold"), Text("rev"), Text("op"), {}, {}, {}};
  if (depth == ColourDepth::kMonochrome) return strings;
  strings.foreground = ColourStrings("setaf");
  strings.background = ColourStrings("setab");
  strings.pairColours = PairColourTable(depth);
  return strings;
}

}  // namespace

// The curses session refuses a terminal without cursor addressing.
TerminalCapabilities ReadWriterCapabilities(ColourDepth depth) {
  TerminalCapabilities caps;
  caps.cursorAddress = TwoParameters("cup");
  caps.scrollRegion = TwoParameters("csr");
  caps.scrollForward = Text("ind");
  caps.deleteLine = Text("dl1");
  caps.insertLine = Text("il1");
  caps.movesKeepPen = Flag("msgr");
  // With am but no xenl the cursor wraps as soon as the last column is written, so filling the
  // bottom right cell scrolls the screen.
  caps.lastCellScrolls = Flag("am") && !Flag("xenl");
  caps.erasesWithPen = Flag("bce");
  caps.depth = depth;
  caps.pen = ReadPenStrings(depth);
  caps.rows = LINES;
  caps.columns = COLS;
  return caps;
}

}  // namespace horodial::posix
