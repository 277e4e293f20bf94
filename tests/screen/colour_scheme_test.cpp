/*
 * Checks that the choice of scheme follows the low four bits of the mode value, whatever the
 * higher bits hold.
 */
#include "screen/colour_scheme.h"

#include <gtest/gtest.h>

namespace horodial {
namespace {

TEST(ColourScheme, MonochromeForVideoModes7And15Only) {
  const std::pair<int, bool> cases[] = {
      {0x5003, false}, {0x5007, true},  {0x500F, true},  {0x2807, true},
      {0x5000, false}, {0x5002, false}, {0x5017, true},  // mode 23: low four bits are 7
      {0x5013, false}, {0x501F, true},  {0x5006, false}, {0x5008, false}};
  // 0x501F ends in 15 and is monochrome; 0x5013 ends in 3 and is not.
  for (const auto& [mode, mono] : cases) {
    EXPECT_EQ(ChooseColourScheme(mode), mono ? MonochromeScheme() : ColourDisplayScheme())
        << std::hex << mode;
  }
}

}  // namespace
}  // namespace horodial
