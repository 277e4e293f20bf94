// The frame writer byte for byte, on the strings of an ANSI terminal: window
// scrolls sent as the terminal's own, then only the cells that still
// differ, with the cursor and the pen remembered between frames.

#include "platform/posix/frame_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/posix/pen_change.h"
#include "screen/text_screen.h"

namespace horodial::posix {
namespace {

std::string Csi(int first, int second, char final) {
  return "\x1b[" + std::to_string(first) + ";" + std::to_string(second) + final;
}

// An xterm-like terminal: a scrolling region, index, delete and insert
// line, moves that keep the pen and erasing in the pen's colours.
TerminalCapabilities AnsiTerminal() {
  TerminalCapabilities caps;
  caps.cursorAddress = [](int row, int column) { return Csi(row + 1, column + 1, 'H'); };
  caps.scrollRegion = [](int top, int bottom) { return Csi(top + 1, bottom + 1, 'r'); };
  caps.scrollForward = "\n";
  caps.deleteLine = "\x1b[M";
  caps.insertLine = "\x1b[L";
  caps.movesKeepPen = true;
  caps.erasesWithPen = true;
  caps.depth = ColourDepth::kSixteen;
  caps.pen = AnsiPenStrings(ColourDepth::kSixteen);
  return caps;
}

// A text window filled with numbered lines, the cursor after the last one.
TextScreen FilledWindow(int top, int bottom) {
  TextScreen screen;
  screen.SetWindowWhole();
  screen.MoveTo(25, 1);
  screen.Print("status row");
  screen.SetWindow(top, bottom);
  for (int row = top; row < bottom; ++row) screen.PrintLine("line " + std::to_string(row));
  screen.Print("line " + std::to_string(bottom));
  return screen;
}

// What the writer sends for one more line in the window, from a terminal
// that shows the filled window.
std::string BytesForNewLine(const TerminalCapabilities& caps, int top, int bottom) {
  TextScreen screen = FilledWindow(top, bottom);
  FrameWriter writer(caps);
  writer.Drawn(screen.Frame());
  screen.PrintLine("");
  screen.Print("next");
  return writer.Update(screen.Frame()).value_or("(cannot)");
}

TEST(FrameWriter, WindowScrollsGoAsTheTerminalsScrollThenTheNewCells) {
  // The pen first (erasing takes its colours), the region, index at its
  // bottom, the whole screen back as the region, then the new row's text;
  // the cursor ends after it, where the frame has it.
  const std::string pen = "\x1b[0;37;40m";
  struct Case {
    const char* name;
    int top;
    int bottom;
    std::string expected;
  };
  const Case cases[] = {
      {"terminal rows 1-24", 1, 24, pen + "\x1b[1;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;1Hnext"},
      {"call rows 2-24", 2, 24, pen + "\x1b[2;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;1Hnext"},
      {"a window of its own", 5, 12, pen + "\x1b[5;12r\x1b[12;1H\n\x1b[1;25r\x1b[12;1Hnext"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BytesForNewLine(AnsiTerminal(), c.top, c.bottom), c.expected) << c.name;
  }
}

TEST(FrameWriter, WithoutAScrollingRegionLinesAreDeletedAndInserted) {
  TerminalCapabilities caps = AnsiTerminal();
  caps.scrollRegion = nullptr;
  // Deleting at the window's top pulls row 25 up; inserting above the row
  // after the window puts it back.
  EXPECT_EQ(BytesForNewLine(caps, 2, 24),
            "\x1b[0;37;40m\x1b[2;1H\x1b[M\x1b[24;1H\x1b[L\x1b[24;1Hnext");
}

TEST(FrameWriter, ATerminalThatCannotScrollAWindowGetsItsRowsRewritten) {
  TerminalCapabilities caps = AnsiTerminal();
  caps.scrollRegion = nullptr;
  caps.deleteLine.clear();
  const std::string bytes = BytesForNewLine(caps, 2, 24);
  EXPECT_EQ(bytes.find('r'), std::string::npos) << "no region";
  EXPECT_EQ(bytes.find('\n'), std::string::npos) << "no index";
  // Every row of the window moved up: row 2 now holds "line 3".
  EXPECT_NE(bytes.find("3\x1b[3;6H4\x1b[4;6H5"), std::string::npos)
      << ::testing::PrintToString(bytes);
  // A short gap on a row is written over rather than moved across.
  EXPECT_NE(bytes.find("\x1b[24;1Hnext   \x1b[24;5H"), std::string::npos) << bytes;
}

TEST(FrameWriter, TheRowsAfterAScrollComeInTheDefaultColoursWhereErasingIgnoresThePen) {
  TerminalCapabilities caps = AnsiTerminal();
  caps.erasesWithPen = false;
  // Blank cells of the window are white on black, pair 8, not the default
  // colours the terminal erased with: the whole new row is written.
  const std::string bytes = BytesForNewLine(caps, 1, 24);
  EXPECT_EQ(bytes.substr(0, 22), "\x1b[1;24r\x1b[24;1H\n\x1b[1;25r") << bytes;
  EXPECT_NE(bytes.find("next" + std::string(76, ' ')), std::string::npos) << bytes;
}

TEST(FrameWriter, ACharacterAtTheCursorIsTheCharacterAlone) {
  TextScreen screen = FilledWindow(1, 24);
  FrameWriter writer(AnsiTerminal());
  writer.Drawn(screen.Frame());
  screen.Print("a");
  EXPECT_EQ(writer.Update(screen.Frame()), "\x1b[24;8H\x1b[0;37;40ma");
  screen.Print("b");
  EXPECT_EQ(writer.Update(screen.Frame()), "b") << "cursor and pen are remembered";
  EXPECT_EQ(writer.Update(screen.Frame()), "") << "nothing changed";
  screen.SetColour(14, 1);
  screen.Print("c");
  EXPECT_EQ(writer.Update(screen.Frame()), "\x1b[93;44mc") << "one SGR for both colours";
}

TEST(FrameWriter, AfterAResizeEveryCellIsWrittenAndNoScrollSent) {
  TextScreen screen = FilledWindow(1, 24);
  FrameWriter writer(AnsiTerminal());
  writer.Drawn(screen.Frame());
  writer.Resized(30, 100);
  screen.PrintLine("");
  const std::string bytes = writer.Update(screen.Frame()).value_or("");
  EXPECT_EQ(bytes.find("\x1b[1;24r"), std::string::npos) << "no scroll of what is not known";
  EXPECT_NE(bytes.find("\x1b[1;1H\x1b[0;37;40mline 2"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[25;1Hstatus row"), std::string::npos);
  // Once drawn again, a scroll puts the whole region of the new size back.
  writer.Drawn(screen.Frame());
  screen.PrintLine("");
  EXPECT_NE(writer.Update(screen.Frame()).value_or("").find("\n\x1b[1;30r"), std::string::npos);
}

TEST(FrameWriter, TheBottomRightCellThatWouldScrollTheTerminalIsLeftToARepaint) {
  TerminalCapabilities caps = AnsiTerminal();
  caps.lastCellScrolls = true;
  TextScreen screen;
  FrameWriter writer(caps);
  writer.Drawn(screen.Frame());
  screen.SetWindowWhole();
  screen.MoveTo(25, 80);
  screen.Print("x");
  EXPECT_EQ(writer.Update(screen.Frame()), std::nullopt);
  // Nothing was noted: the next change still writes the cell it needs.
  screen.MoveTo(1, 1);
  screen.Print("y");
  screen.MoveTo(25, 80);
  screen.Print(" ");
  EXPECT_EQ(writer.Update(screen.Frame()), "\x1b[1;1H\x1b[0;37;40my\x1b[25;80H");
}

TEST(PenChange, JoinsTheCodesIntoOneSgr) {
  const PenStrings sixteen = AnsiPenStrings(ColourDepth::kSixteen);
  const PenStrings eight = AnsiPenStrings(ColourDepth::kEight);
  const CellLook greyOnBlack = LookOf(ColourDepth::kSixteen, 7, 0);
  const CellLook yellowOnBlue = LookOf(ColourDepth::kSixteen, 14, 1);
  const CellLook whiteOnBlack = LookOf(ColourDepth::kSixteen, 15, 0);
  EXPECT_EQ(PenChange(sixteen, std::nullopt, yellowOnBlue), "\x1b[0;93;44m");
  EXPECT_EQ(PenChange(sixteen, greyOnBlack, yellowOnBlue), "\x1b[93;44m");
  EXPECT_EQ(PenChange(sixteen, greyOnBlack, whiteOnBlack), "\x1b[97m") << "only what differs";
  EXPECT_EQ(PenChange(sixteen, yellowOnBlue, yellowOnBlue), "");
  // Eight colours: bright is bold, which only a reset takes away.
  const CellLook brightOnBlack = LookOf(ColourDepth::kEight, 15, 0);
  const CellLook plain = LookOf(ColourDepth::kEight, 7, 0);
  EXPECT_EQ(PenChange(eight, plain, brightOnBlack), "\x1b[1m");
  EXPECT_EQ(PenChange(eight, brightOnBlack, plain), "\x1b[0m");
  EXPECT_EQ(PenChange(eight, brightOnBlack, LookOf(ColourDepth::kEight, 1, 0)), "\x1b[0;34;40m");
}

TEST(PenChange, KeepsWhatIsNoSgrAroundTheJoinedCodes) {
  EXPECT_EQ(JoinSgr({"\x1b(B\x1b[m", "\x1b[1m", "\x1b[37m", "\x1b[40m"}), "\x1b(B\x1b[0;1;37;40m");
  EXPECT_EQ(JoinSgr({"\x1b[7m", "\x0e", "\x1b[1m"}), "\x1b[7m\x0e\x1b[1m");
}

}  // namespace
}  // namespace horodial::posix
