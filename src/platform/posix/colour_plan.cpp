/*
 * Turns PC colours into curses pairs and attributes for the depth chosen at start. PairsToDefine
 * takes its pair numbers from LookOf, so the pairs set up are the same ones that cells are later
 * drawn with.
 */
#include "platform/posix/colour_plan.h"

#include <array>

namespace horodial::posix {

namespace {

constexpr int kPcColours = 16;
constexpr int kBackgrounds = 8;
constexpr int kBright = 8;
constexpr int kBlack = 0;
constexpr int kWhite = 15;
constexpr int kLightGrey = 7;

// Sixteen colours: pairs 1-128, one for each foreground on each background.
int SixteenColourPair(int fg, int bg) { return 1 + fg + kPcColours * bg; }

// Eight colours: 64 pairs with white on black as pair 0.
int EightColourPair(int fg, int bg) { return ((fg & 7) ^ kLightGrey) + kBackgrounds * bg; }

CellLook MonochromeLook(int fg, int bg) {
  CellLook look;
  look.reverse = fg == kBlack && bg == kLightGrey;
  look.bold = fg == kWhite;
  return look;
}

}  // namespace

ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs) {
  if (!hasColours) return ColourDepth::kMonochrome;
  // Pairs 1 to 128 are used and pair 0 counts too, so the terminal needs at least 129.
  if (colours >= kPcColours && colourPairs > kPcColours * kBackgrounds) {
    return ColourDepth::kSixteen;
  }
  if (colours >= kBackgrounds && colourPairs >= kBackgrounds * kBackgrounds) {
    return ColourDepth::kEight;
  }
  return ColourDepth::kMonochrome;
}

int TerminalColour(int pcColour) {
  static constexpr std::array<int, 8> kAnsiOrder{0, 4, 2, 6, 1, 5, 3, 7};
  // The table swaps the blue and red bits and the bright bit is added back: 9 gives 4 + 8 = 12.
  return kAnsiOrder[static_cast<std::size_t>(pcColour & 7)] + ((pcColour & kBright) ? 8 : 0);
}

std::vector<PairColours> PairsToDefine(ColourDepth depth) {
  std::vector<PairColours> pairs;
  if (depth == ColourDepth::kMonochrome) return pairs;
  const int foregrounds = depth == ColourDepth::kSixteen ? kPcColours : kBackgrounds;
  for (int bg = 0; bg < kBackgrounds; ++bg) {
    for (int fg = 0; fg < foregrounds; ++fg) {
      const int pair =
          LookOf(depth, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)).pair;
      // Pair 0 comes up on eight colours for 7 on 0: (7 ^ 7) + 8 * 0.
      if (pair != 0) pairs.push_back({pair, TerminalColour(fg), TerminalColour(bg)});
    }
  }
  return pairs;
}

CellLook LookOf(ColourDepth depth, std::uint8_t fg, std::uint8_t bg) {
  const int foreground = fg & (kPcColours - 1);
  const int background = bg & (kBackgrounds - 1);
  switch (depth) {
    case ColourDepth::kSixteen:
      return CellLook{SixteenColourPair(foreground, background), false, false};
    case ColourDepth::kEight:
      // The pair leaves out the bright bit, so bold carries it: 12 on 1 gives pair (4 ^ 7) + 8 =
      // 11, bold.
      return CellLook{EightColourPair(foreground, background), (foreground & kBright) != 0, false};
    case ColourDepth::kMonochrome:
      break;
  }
  return MonochromeLook(foreground, background);
}

}  // namespace horodial::posix
