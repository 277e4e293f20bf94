#pragma once
// How the 16 PC colours reach a terminal with 16 or more colours, with 8,
// or with none, as colour pairs and attributes.

#include <cstdint>
#include <vector>

namespace horodial::posix {

enum class ColourDepth {
  kMonochrome,  // attributes only
  kEight,       // bright foregrounds drawn bold
  kSixteen,     // every PC colour its own terminal colour
};

// Which depth a terminal with these capabilities gets.
ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs);

// The terminal's colour index for a PC colour: the PC counts blue as 1 and
// red as 4, ANSI the other way round.
int TerminalColour(int pcColour);

struct PairColours {
  int pair;
  int foreground;  // terminal colour indexes
  int background;
};

// The pairs to set up at start. On eight colours pair 0 is white on black
// and is set with assume_default_colors, so it is not in the list.
std::vector<PairColours> PairsToDefine(ColourDepth depth);

struct CellLook {
  int pair = 0;
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// How a cell with these PC colours is drawn.
CellLook LookOf(ColourDepth depth, std::uint8_t fg, std::uint8_t bg);

}  // namespace horodial::posix
