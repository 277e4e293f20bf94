// What the frame writer sends, read back through a terminal emulator: after
// window scrolls sent as the terminal's own (or rows rewritten where it has
// no way to scroll), the terminal shows exactly the next frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/posix/frame_replay.h"
#include "platform/posix/frame_writer.h"
#include "screen/text_screen.h"
#include "vterm_model.h"

namespace horodial::e2e {
namespace {

using posix::ColourDepth;
using posix::TerminalCapabilities;

// A row more than the frame: the replay of a frame leaves the cursor below
// it, which on a terminal of just 25 rows would scroll.
constexpr int kTerminalRows = kScreenRows + 1;

std::string Csi(int first, int second, char final) {
  return "\x1b[" + std::to_string(first) + ";" + std::to_string(second) + final;
}

enum class Scrolls { kRegion, kLines, kNone };

TerminalCapabilities Terminal(Scrolls scrolls) {
  TerminalCapabilities caps;
  caps.cursorAddress = [](int row, int column) { return Csi(row + 1, column + 1, 'H'); };
  if (scrolls == Scrolls::kRegion) {
    caps.scrollRegion = [](int top, int bottom) { return Csi(top + 1, bottom + 1, 'r'); };
  }
  caps.scrollForward = "\n";
  if (scrolls == Scrolls::kLines) {
    caps.deleteLine = "\x1b[M";
    caps.insertLine = "\x1b[L";
  }
  caps.movesKeepPen = true;
  caps.erasesWithPen = true;
  caps.depth = ColourDepth::kSixteen;
  caps.pen = posix::AnsiPenStrings(ColourDepth::kSixteen);
  caps.rows = kTerminalRows;
  return caps;
}

std::unique_ptr<VtermModel> Showing(const ScreenFrame& frame) {
  auto model = std::make_unique<VtermModel>(kTerminalRows, kScreenColumns, [](std::string_view) {});
  model->Feed(posix::FrameAsAnsiText(frame, ColourDepth::kSixteen));
  return model;
}

std::string Differences(const VtermModel& seen, const VtermModel& wanted) {
  std::string differences;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell a = seen.Cell(row, column);
      const ScreenCell b = wanted.Cell(row, column);
      if (a.ch != b.ch || a.fg != b.fg || a.bg != b.bg || a.bold != b.bold ||
          a.reverse != b.reverse) {
        differences += " " + std::to_string(row) + "," + std::to_string(column);
      }
    }
  }
  return differences;
}

// Lines of two colours in a window, a status row below it, then more lines
// than fit so the window scrolls several times between the two frames.
TEST(FrameWriterOnATerminal, ShowsTheNextFrameAfterWindowScrolls) {
  struct Case {
    const char* name;
    Scrolls scrolls;
    int top;
    int bottom;
    int newLines;
  };
  const Case cases[] = {
      {"region, rows 1-24", Scrolls::kRegion, 1, 24, 1},
      {"region, rows 2-24, three lines", Scrolls::kRegion, 2, 24, 3},
      {"lines, rows 5-12", Scrolls::kLines, 5, 12, 2},
      {"no scrolling, rows 2-24", Scrolls::kNone, 2, 24, 2},
      {"region, whole screen", Scrolls::kRegion, 1, 25, 1},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.SetWindowWhole();
    screen.SetColour(0, 7);
    screen.MoveTo(25, 1);
    screen.Print(" status ");
    screen.SetWindow(c.top, c.bottom);
    for (int line = 0; line < 30; ++line) {
      screen.SetColour(line % 2 == 0 ? 7 : 14, line % 3 == 0 ? 0 : 1);
      screen.PrintLine("line " + std::to_string(line) + std::string(line % 7, '*'));
    }
    const ScreenFrame before = screen.Frame();
    for (int line = 0; line < c.newLines; ++line) screen.PrintLine("new " + std::to_string(line));
    screen.Print("typed");
    const ScreenFrame after = screen.Frame();

    posix::FrameWriter writer(Terminal(c.scrolls));
    writer.Drawn(before);
    const std::unique_ptr<VtermModel> seen = Showing(before);
    const std::optional<std::string> bytes = writer.Update(after);
    ASSERT_TRUE(bytes) << c.name;
    seen->Feed(*bytes);
    EXPECT_EQ(Differences(*seen, *Showing(after)), "") << c.name;
    EXPECT_EQ(seen->Cursor().row, after.cursorRow) << c.name;
    EXPECT_EQ(seen->Cursor().column, after.cursorColumn) << c.name;
    if (c.scrolls != Scrolls::kNone) {
      EXPECT_LT(bytes->size(), 400U) << c.name << ": the scroll saves rewriting the window";
    }
  }
}

}  // namespace
}  // namespace horodial::e2e
