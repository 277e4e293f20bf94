#pragma once
// The bytes that change the terminal's pen (attributes and colours) from
// one look to another, in the terminal's own strings, with the ANSI colour
// and attribute codes among them joined into a single SGR sequence.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/colour_plan.h"

namespace horodial::posix {

struct PenStrings {
  std::string reset;           // sgr0
  std::string bold;            // bold
  std::string reverse;         // rev
  std::string defaultColours;  // op; "" when the terminal has none
  // setaf and setab expanded, by terminal colour index.
  std::vector<std::string> foreground;
  std::vector<std::string> background;
  // The terminal colours (foreground, background) of each pair, by pair
  // number; pair 0 is the terminal's default colours.
  std::vector<std::array<int, 2>> pairColours;
};

// The terminal colours of each pair the depth uses, by pair number.
std::vector<std::array<int, 2>> PairColourTable(ColourDepth depth);

// The pen strings for a terminal that speaks ANSI, for the given depth.
PenStrings AnsiPenStrings(ColourDepth depth);

// From the pen the terminal has (nullopt: not known) to the one a cell
// needs; "" when it has that one already.
std::string PenChange(const PenStrings& strings, const std::optional<CellLook>& from,
                      const CellLook& to);

// The pieces one after the other, with every run of "ESC [ params m"
// sequences among them (across pieces too) joined into one.
std::string JoinSgr(const std::vector<std::string>& pieces);

}  // namespace horodial::posix
