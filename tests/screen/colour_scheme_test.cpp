#include "screen/colour_scheme.h"

#include <gtest/gtest.h>

namespace horodial {
namespace {

TEST(ColourScheme, MonochromeForVideoModes7And15Only) {
  const std::pair<int, bool> cases[] = {
      {0x5003, false}, {0x5007, true},  {0x500F, true},  {0x2807, true},
      {0x5000, false}, {0x5002, false}, {0x5017, true},  // mode 23: low four bits are 7
      {0x5013, false}, {0x501F, true},  {0x5006, false}, {0x5008, false}};
  for (const auto& [mode, mono] : cases) {
    EXPECT_EQ(ChooseColourScheme(mode), mono ? MonochromeScheme() : ColourDisplayScheme())
        << std::hex << mode;
  }
}

TEST(ColourScheme, RolesHoldTheirColours) {
  const ColourScheme colour = ColourDisplayScheme();
  EXPECT_EQ(colour.normalColour, (ColourPair{14, 9}));
  EXPECT_EQ(colour.inverseColour, (ColourPair{0, 7}));
  EXPECT_EQ(colour.highlightColour, (ColourPair{14, 4}));
  EXPECT_EQ(colour.panelColour, (ColourPair{11, 5}));
  EXPECT_EQ(colour.clockColour, (ColourPair{15, 4}));
  EXPECT_EQ(colour.creditColour, (ColourPair{11, 4}));
  const ColourScheme mono = MonochromeScheme();
  EXPECT_EQ(mono.normalColour, (ColourPair{7, 0}));
  EXPECT_EQ(mono.inverseColour, (ColourPair{0, 7}));
  EXPECT_EQ(mono.highlightColour, (ColourPair{15, 0}));
  for (ColourPair pair : {mono.panelColour, mono.clockColour, mono.creditColour}) {
    EXPECT_EQ(pair, (ColourPair{7, 0}));
  }
}

}  // namespace
}  // namespace horodial
