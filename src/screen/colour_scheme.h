#pragma once
// The six colour roles, chosen once at start-up from the display kind.

#include "screen/text_screen.h"

namespace horodial {

struct ColourPair {
  int fg = 7;
  int bg = 0;
  bool operator==(const ColourPair&) const = default;
};

struct ColourScheme {
  ColourPair normalColour;
  ColourPair inverseColour;
  ColourPair highlightColour;
  ColourPair panelColour;
  ColourPair clockColour;
  ColourPair creditColour;
  bool operator==(const ColourScheme&) const = default;
};

// Writes from now on in the pair's colours.
inline void UseColour(TextScreen& screen, ColourPair pair) { screen.SetColour(pair.fg, pair.bg); }

ColourScheme ColourDisplayScheme();
ColourScheme MonochromeScheme();
// Video modes 7 and 15 (taken modulo 16) are monochrome.
ColourScheme ChooseColourScheme(int videoMode);

}  // namespace horodial
