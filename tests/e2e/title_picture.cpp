/*
 * Builds the expected 80x25 title as rows of code points and compares it, cell by cell, with what
 * a terminal shows. TitleDifferences first turns away a smaller screen, then checks the cells one
 * at a time, then the picture as a whole, and gathers a line of text for each mismatch. No state
 * is kept between calls, so a test can call it again and again while the program is still drawing.
 */
#include "title_picture.h"

#include <array>
#include <string_view>

namespace horodial::e2e {

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr std::size_t kMaxReported = 20;

// Picture cells (rows 7-14, columns 6-73) are the artist's; they are held
// to the rules of PictureCellAllowed rather than to one drawing.
constexpr char32_t kPictureCell = U'\0';
constexpr int kPictureTop = 7;
constexpr int kShadowRow = 14;
constexpr int kPictureLeft = 6;
constexpr int kPictureWidth = 68;

std::u32string Repeat(char32_t ch, int count) { return std::u32string(count, ch); }

// The inside must be 72 cells wide: it then fills columns 4 to 75, between the bars in columns 3
// and 76.
std::u32string Framed(const std::u32string& inside) { return U"  ║" + inside + U"║"; }

std::u32string Padded(std::u32string row) {
  row.resize(kColumns, U' ');
  return row;
}

std::array<std::u32string, kRows> ExpectedRows() {
  const std::u32string blankInside = Repeat(U' ', 72);
  // Two blanks, 68 picture cells and two blanks make the 72 inside cells and put the picture in
  // columns 6 to 73.
  const std::u32string pictureInside = U"  " + Repeat(kPictureCell, kPictureWidth) + U"  ";
  std::array<std::u32string, kRows> rows;
  rows[0] = U"  " + Repeat(U'╔', 38) + Repeat(U'╗', 36);
  rows[1] = Framed(Repeat(U'░', 72));
  rows[2] = Framed(Repeat(U'▒', 72));
  // Order matters here: the blank rows 4 to 17 go in first, then the picture replaces rows 7 to 14
  // and the version line replaces row 16.
  for (int row = 4; row <= 17; ++row) rows[row - 1] = Framed(blankInside);
  for (int row = kPictureTop; row <= kShadowRow; ++row) rows[row - 1] = Framed(pictureInside);
  rows[15] = Framed(Repeat(U' ', 36) + U"3.41" + Repeat(U' ', 32));
  rows[17] = U"  " + Repeat(U'╚', 39) + Repeat(U'╝', 35);
  rows[18] = U"  " + Repeat(U'▒', 74);
  rows[19] = U"  " + Repeat(U'░', 74);
  rows[21] = Repeat(U' ', 15) + U"Sets System Time from U.S. Naval Observatory Time";
  rows[22] = Repeat(U' ', 15) + U"Linux edition - real modem or built-in simulator";
  // Rows 21, 24 and 25 are still empty strings at this point. Padding gives them 80 blanks, which
  // the indexing by column in TitleDifferences relies on.
  for (std::u32string& row : rows) row = Padded(row);
  return rows;
}

// Letters are full blocks with medium-shade faces; the last row is their
// shadow, medium shades only.
bool PictureCellAllowed(int row, char32_t ch) {
  if (row == kShadowRow) return ch == U'▒' || ch == U' ';
  return ch == U'█' || ch == U'▒' || ch == U' ';
}

std::string Describe(const ScreenCell& cell) {
  return "'" + ToUtf8(cell.ch) + "' fg " + std::to_string(cell.fg) + " bg " +
         std::to_string(cell.bg);
}

std::string Where(int row, int column) {
  return "row " + std::to_string(row) + " column " + std::to_string(column) + ": ";
}

void CheckCell(const PtyScreen& pty, int row, int column, char32_t want, CheckColours colours,
               std::vector<std::string>& out) {
  const ScreenCell cell = pty.Cell(row, column);
  const bool glyphOk = want == kPictureCell ? PictureCellAllowed(row, cell.ch) : cell.ch == want;
  // Blank cells are held to the colours too, so a gap left in the terminal's default colour counts
  // as a difference.
  const bool colourOk =
      colours == CheckColours::kNo || (cell.fg == kTitleForeground && cell.bg == kTitleBackground);
  if (glyphOk && colourOk) return;
  const std::string wanted = want == kPictureCell ? "a picture glyph" : "'" + ToUtf8(want) + "'";
  out.push_back(Where(row, column) + Describe(cell) + ", want " + wanted);
}

// Each letter row holds some full blocks, the shadow row some shades, and
// the letters show shaded faces somewhere.
void CheckPictureHasItsParts(const PtyScreen& pty, std::vector<std::string>& out) {
  int faces = 0;
  for (int row = kPictureTop; row <= kShadowRow; ++row) {
    int blocks = 0;
    int shades = 0;
    for (int column = kPictureLeft; column < kPictureLeft + kPictureWidth; ++column) {
      const char32_t ch = pty.Cell(row, column).ch;
      blocks += ch == U'█';
      shades += ch == U'▒';
    }
    // Column 0 stands for the whole row, as real columns count from 1.
    if (row < kShadowRow && blocks == 0) out.push_back(Where(row, 0) + "no full block");
    if (row < kShadowRow) faces += shades;
    if (row == kShadowRow && shades == 0) out.push_back(Where(row, 0) + "no shadow");
  }
  // Shaded faces are counted over rows 7 to 13 together, so a single letter row without them is
  // accepted.
  if (faces == 0) out.push_back("picture: letters without shaded faces");
}

}  // namespace

std::vector<std::string> TitleDifferences(const PtyScreen& pty, CheckColours colours) {
  std::vector<std::string> out;
  if (pty.Terminal().Rows() < kRows || pty.Terminal().Columns() < kColumns) {
    return {"terminal smaller than 80x25"};
  }
  const std::array<std::u32string, kRows> rows = ExpectedRows();
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      CheckCell(pty, row, column, rows[row - 1][column - 1], colours, out);
    }
  }
  CheckPictureHasItsParts(pty, out);
  // With 25 differences the first 20 stay and a last line says "... and 5 more", so the result
  // never exceeds 21 lines.
  if (out.size() > kMaxReported) {
    const std::size_t more = out.size() - kMaxReported;
    out.resize(kMaxReported);
    out.push_back("... and " + std::to_string(more) + " more");
  }
  return out;
}

}  // namespace horodial::e2e
