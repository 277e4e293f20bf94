#include "app/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "screen/drawing.h"
#include "screen/text_screen.h"

namespace horodial {

namespace {

constexpr char kLightShade = '\xB0';
constexpr char kMediumShade = '\xB1';
constexpr char kFullBlock = '\xDB';
constexpr char kDoubleVertical = '\xBA';
constexpr char kDoubleTopRight = '\xBB';
constexpr char kDoubleBottomRight = '\xBC';
constexpr char kDoubleBottomLeft = '\xC8';
constexpr char kDoubleTopLeft = '\xC9';

constexpr std::size_t kInnerWidth = 72;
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

std::string Repeat(std::size_t count, char ch) { return std::string(count, ch); }

std::string Framed(const std::string& inside) {
  return kIndent + kDoubleVertical + inside + kDoubleVertical;
}

std::string PictureRow(std::string_view pattern) {
  std::string row;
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
  screen.PrintLine(Framed(Repeat(36, ' ') + "3.41" + Repeat(32, ' ')));
  screen.PrintLine(Framed(Repeat(kInnerWidth, ' ')));
  screen.PrintLine(kIndent + Repeat(39, kDoubleBottomLeft) + Repeat(35, kDoubleBottomRight));
  screen.PrintLine(kIndent + Repeat(74, kMediumShade));
  screen.PrintLine(kIndent + Repeat(74, kLightShade));
  CentreText(screen, 22, "Sets System Time from U.S. Naval Observatory Time");
  CentreText(screen, 23, "Linux edition - real modem or built-in simulator");
}

}  // namespace horodial
