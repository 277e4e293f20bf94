/*
 * Paints the title picture as twenty consecutive lines, then places two centred lines by row
 * number. The consecutive lines start wherever the cursor is, so the screen has to be cleared,
 * with the cursor at the top, for both parts to fit together. Framed gives the inner rows their
 * indent and side bars, and PictureRow turns the letter patterns into shaded characters.
 */
#include "app/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "base/cp437_codes.h"
#include "screen/drawing.h"
#include "screen/text_screen.h"

namespace horodial {

namespace {

using namespace cp437;

// Framed does not pad or cut, so each caller must supply exactly this many characters; with the
// two bars a row is 74 wide, the same as the borders and the shadow rows.
constexpr int kInnerWidth = 72;
const std::string kIndent = "  ";

// The block-letter name, 68 columns by 8 rows: '#' is a full block, '+' the
// medium shade on the letters' inner faces and in the shadow row.
constexpr std::array<std::string_view, 8> kPicture{
    "  ##+++## .#####. ######. .#####. #####.. .#####. ..###.. ##+....   ",
    "  ##+++## ##+++## ##+++## ##+++## ##++##. ..###.. .##+##. ##+....   ",
    "  ##+++## ##+++## ##+++## ##+++## ##+++## ..###.. ##+++## ##+....   ",
    "  ####### ##+++## ######. ##+++## ##+++## ..###.. ####### ##+....   ",
    "  ##+++## ##+++## ##+##.. ##+++## ##+++## ..###.. ##+++## ##+....   ",
    "  ##+++## ##+++## ##++##. ##+++## ##++##. ..###.. ##+++## ##+....   ",
    "  ##+++## .#####. ##+++## .#####. #####.. .#####. ##+++## #######   ",
    "   +++++++ +++++++ +++++++ +++++++ +++++++ +++++++ +++++++ +++++++  ",
};

std::string Framed(const std::string& inside) {
  return kIndent + kDoubleVertical + inside + kDoubleVertical;
}

std::string PictureRow(std::string_view pattern) {
  std::string row;
  // Any other character becomes a blank, so the dots in the patterns only keep the columns easy to
  // count. The 68 columns plus two blanks on each side make the inner 72.
  for (char c : pattern) row += c == '#' ? kFullBlock : c == '+' ? kMediumShade : ' ';
  return Framed("  " + row + "  ");
}

}  // namespace

void DrawTitleScreen(TextScreen& screen) {
  screen.PrintLine(kIndent + Repeat(38, kDoubleTopLeft) + Repeat(36, kDoubleTopRight));
  screen.PrintLine(Framed(Repeat(kInnerWidth, kLightShade)));
  screen.PrintLine(Framed(Repeat(kInnerWidth, kMediumShade)));
  for (int i = 0; i < 3; ++i) screen.PrintLine(Framed(Repeat(kInnerWidth, ' ')));
  for (std::string_view pattern : kPicture) screen.PrintLine(PictureRow(pattern));
  screen.PrintLine(Framed(Repeat(kInnerWidth, ' ')));
  // The padding fits a four-character text: 36 + 4 + 32 = 72. A longer or shorter one needs other
  // counts, or the right bar moves.
  screen.PrintLine(Framed(Repeat(36, ' ') + "3.41" + Repeat(32, ' ')));
  screen.PrintLine(Framed(Repeat(kInnerWidth, ' ')));
  screen.PrintLine(kIndent + Repeat(39, kDoubleBottomLeft) + Repeat(35, kDoubleBottomRight));
  screen.PrintLine(kIndent + Repeat(74, kMediumShade));
  screen.PrintLine(kIndent + Repeat(74, kLightShade));
  CentreText(screen, 22, "Sets System Time from U.S. Naval Observatory Time");
  CentreText(screen, 23, "Linux edition - real modem or built-in simulator");
}

}  // namespace horodial
