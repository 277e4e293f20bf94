/*
 * Picks one of two fixed sets of colour pairs, foreground first, from the low four bits of the
 * video mode.
 */
#include "screen/colour_scheme.h"

namespace horodial {

ColourScheme ColourDisplayScheme() {
  return ColourScheme{
      .normalColour = {14, 9},
      .inverseColour = {0, 7},
      .highlightColour = {14, 4},
      .panelColour = {11, 5},
      .clockColour = {15, 4},
      .creditColour = {11, 4},
  };
}

ColourScheme MonochromeScheme() {
  return ColourScheme{
      .normalColour = {7, 0},
      .inverseColour = {0, 7},
      .highlightColour = {15, 0},
      .panelColour = {7, 0},
      .clockColour = {7, 0},
      .creditColour = {7, 0},
  };
}

ColourScheme ChooseColourScheme(int videoMode) {
  // The mask drops the higher bits: 23 becomes 7 and gives the monochrome scheme, as 7 itself
  // does.
  const int mode = videoMode & 0x0F;
  return (mode == 7 || mode == 15) ? MonochromeScheme() : ColourDisplayScheme();
}

}  // namespace horodial
