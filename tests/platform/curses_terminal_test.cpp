// The terminal backend on a real pseudo-terminal: keys typed as terminals
// send them, what reaches the terminal for each frame, and how it is left.

#include "platform/posix/curses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <sstream>
#include <vector>

#include "platform/posix/poll_waiter.h"
#include "platform/posix/signal_guard.h"
#include "platform/posix/termios_serial_port.h"
#include "reporting_child.h"
#include "support/case_name.h"

namespace horodial::posix {
namespace {

using testing::ChildOptions;
using testing::Millis;
using testing::Reporter;
using testing::ReportingChild;
using Clock = std::chrono::steady_clock;

// Gives the bytes in decimal with a space between them, so F1, held as the bytes 0 and 59, reads
// "0 59". The cast to unsigned char keeps a byte such as 0x81 at 129 where char is signed; an
// empty key gives an empty string.
std::string Codes(const std::string& key) {
  std::string text;
  for (char c : key)
    text += (text.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
  return text;
}

// Row and column count from 1, as in ScreenFrame::At. The text must fit on its row, since the loop
// just adds to the column. Colour 14 on 1 is what the colour tests below look for.
ScreenFrame FrameWithText(const std::string& text, int row = 5, int column = 10) {
  ScreenFrame frame;
  for (std::size_t i = 0; i < text.size(); ++i) {
    frame.At(row, column + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(text[i]), 14, 1};
  }
  return frame;
}

// The child's side: a terminal that reports every key it reads.
void EchoKeys(const Reporter& out) {
  // The guard and the terminal exist before "ready" is reported, so a test that has read that line
  // can send keys or signals at once. The loop below has no exit of its own: the ending tests
  // expect a signal to end it.
  SignalGuard signals;
  CursesTerminal terminal;
  TermiosSerialPort noLine;  // never opened: no line to wake on
  PollWaiter waiter(terminal, signals, noLine);
  terminal.Show(FrameWithText("KEYS READY"));
  out.Line("ready");
  for (;;) {
    // One pass reports at most one key. When a single read brings in two, as with Esc and a full
    // stop, this wait has to return at once for the second although nothing new is typed.
    waiter.Wait(kNoDeadline, WakeOn::Keys);
    const std::string key = terminal.PollKey();
    // An empty key means that none was complete, which is no key to report.
    if (!key.empty()) out.Line(Codes(key));
  }
}

// Every SGR parameter list the output holds, as sets of numbers.
std::vector<std::set<int>> SgrParameters(const std::string& output) {
  // Sequences that are not SGR are skipped: in "\x1b[?25h" the scan stops at the question mark,
  // which is not an 'm'. "\x1b[93;44m" gives the set {44, 93}, so the order of the parameters is
  // lost. An empty part between semicolons counts as 0.
  std::vector<std::set<int>> all;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 2)) {
    const std::size_t end = output.find_first_not_of("0123456789;", at + 2);
    // Output cut off inside a sequence gives npos, which has to be tested before it is used as an
    // index.
    if (end == std::string::npos || output[end] != 'm') continue;
    std::set<int> numbers;
    std::istringstream in(output.substr(at + 2, end - at - 2));
    for (std::string part; std::getline(in, part, ';');)
      numbers.insert(part.empty() ? 0 : std::stoi(part));
    all.push_back(numbers);
  }
  return all;
}

// True if the number stands in any SGR sequence of the output, wherever that is and whatever is
// set with it.
bool HasSgr(const std::string& output, int parameter) {
  for (const std::set<int>& numbers : SgrParameters(output)) {
    if (numbers.contains(parameter)) return true;
  }
  return false;
}

// Extended keys come out as a 0 and a second code, plain ones as a single byte. All cases go to
// one child in order, so a key that gave one report too many would also upset the cases after it.
TEST(CursesTerminalKeys, ArriveInTheDosForms) {
  struct Case {
    std::string what, bytes, codes;
  };
  // Literals such as "\x1b" "c" are split because a hex escape takes in all the hex digits after
  // it. The eight-bit Alt-c is 'c' with the top bit set, 0x63 + 0x80 = 0xE3, sent as UTF-8. The
  // last two cases belong together: "\x1b." yields two keys, and the second case types nothing and
  // reads the report still due.
  const std::vector<Case> cases{
      {"F1", "\x1bOP", "0 59"},
      {"F10", "\x1b[21~", "0 68"},
      {"F12", "\x1b[24~", "0 134"},
      {"Shift-F1", "\x1b[1;2P", "0 84"},
      {"Ctrl-F1", "\x1b[1;5P", "0 94"},
      {"Alt-F1", "\x1b[1;3P", "0 104"},
      {"Up", "\x1bOA", "0 72"},
      {"Home", "\x1bOH", "0 71"},
      {"PgDn", "\x1b[6~", "0 81"},
      {"Del", "\x1b[3~", "0 83"},
      {"Ctrl-Right", "\x1b[1;5C", "0 116"},
      {"Ctrl-PgUp", "\x1b[5;5~", "0 132"},
      {"Alt-Up", "\x1b[1;3A", "0 152"},
      {"Shift-Tab", "\x1b[Z", "0 15"},
      {"Home as some terminals send it", "\x1b[1~", "0 71"},
      {"Alt-c",
       "\x1b"
       "c",
       "0 46"},
      {"Alt-c, eight-bit", "\xC3\xA3", "0 46"},
      {"Alt-1",
       "\x1b"
       "1",
       "0 120"},
      {"Backspace as DEL", "\x7f", "8"},
      {"Backspace as BS", "\b", "8"},
      {"Enter", "\r", "13"},
      {"Tab", "\t", "9"},
      {"u umlaut", "\xC3\xBC", "129"},
      {"unknown sequence is swallowed",
       "\x1b[1;9X"
       "q",
       "113"},
      {"Esc then a key", "\x1b.", "27"},
      {"the key after the Esc", "", "46"},
  };
  ReportingChild child(ChildOptions{}, EchoKeys);
  ASSERT_EQ(child.NextReport(), "ready");
  for (const Case& c : cases) {
    child.Type(c.bytes);
    // The swallowed sequence shows here too: its case expects 113, the 'q' typed after it, as the
    // very next report.
    EXPECT_EQ(child.NextReport(), c.codes) << c.what;
  }
}

// Esc is also the first byte of the function key sequences, so the terminal can tell a lone one
// only by nothing following it. The limit covers the whole way from typing to the report, and
// three rounds show that one Esc leaves nothing behind that delays the next.
TEST(CursesTerminalKeys, LoneEscapeComesWithinFiftyMilliseconds) {
  ReportingChild child(ChildOptions{}, EchoKeys);
  ASSERT_EQ(child.NextReport(), "ready");
  for (int i = 0; i < 3; ++i) {
    const auto typed = Clock::now();
    child.Type("\x1b");
    ASSERT_EQ(child.NextReport(), "27");
    EXPECT_LT(Clock::now() - typed, Millis(50));
  }
}

struct EndCase {
  std::string what;
  // Brings the end about from the test's side, by a typed byte or by a signal to the child.
  std::function<void(ReportingChild&)> act;
  int signalNumber;
};

// Holds no state; it exists to carry the parameter.
class CursesTerminalEnding : public ::testing::TestWithParam<EndCase> {};

// The child has to report the signal, exit with 128 plus its number and leave the terminal modes
// as it found them. SIGTERM, number 15, gives "end 15" and status 143.
TEST_P(CursesTerminalEnding, EndsTheRunAndRestoresTheTerminal) {
  ReportingChild child(ChildOptions{}, EchoKeys);
  ASSERT_EQ(child.NextReport(), "ready");
  GetParam().act(child);
  EXPECT_EQ(child.NextReport(), "end " + std::to_string(GetParam().signalNumber));
  // Waiting for the exit comes before reading the modes, as they may still be changing while the
  // child shuts down.
  EXPECT_EQ(child.WaitForExit(), 128 + GetParam().signalNumber);
  // The modes from before the child's run are the measure, so the test does not depend on how a
  // pseudo-terminal is set up by default.
  const termios before = child.InitialModes();
  const termios after = child.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

// Ctrl-C and SIGINT expect the same end by two routes: the byte 3 typed at the terminal, and the
// signal sent to the process.
INSTANTIATE_TEST_SUITE_P(
    Requests, CursesTerminalEnding,
    ::testing::Values(EndCase{"ctrl-c", [](ReportingChild& c) { c.Type("\x03"); }, SIGINT},
                      EndCase{"sigterm", [](ReportingChild& c) { c.Signal(SIGTERM); }, SIGTERM},
                      EndCase{"sighup", [](ReportingChild& c) { c.Signal(SIGHUP); }, SIGHUP},
                      EndCase{"sigquit", [](ReportingChild& c) { c.Signal(SIGQUIT); }, SIGQUIT},
                      EndCase{"sigint", [](ReportingChild& c) { c.Signal(SIGINT); }, SIGINT}),
    horodial::testing::TextName<&EndCase::what>{});

// Shows the frames one by one, each after a key.
void ShowInTurn(const Reporter& out, const std::vector<ScreenFrame>& frames) {
  // These objects live until the function returns, and so does the curses screen. The wait for a
  // key after the last frame therefore lets a test collect that frame's output before the terminal
  // is restored.
  SignalGuard signals;
  CursesTerminal terminal;
  TermiosSerialPort noLine;  // never opened: no line to wake on
  PollWaiter waiter(terminal, signals, noLine);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The first frame needs no key. For the later ones PollKey comes before Wait in the loop, so
    // that a key already there is taken without waiting.
    if (i > 0) {
      while (terminal.PollKey().empty()) waiter.Wait(kNoDeadline, WakeOn::Keys);
    }
    terminal.Show(frames[i]);
    // Sent after Show has returned, so the report marks the point at which a test may take the
    // output of this frame.
    out.Line("shown " + std::to_string(i));
  }
  while (terminal.PollKey().empty()) waiter.Wait(kNoDeadline, WakeOn::Keys);
}

// The same frame shown twice must cost nothing, and a frame that differs in one cell must cost a
// few bytes, not a repaint.
TEST(CursesTerminalDisplay, AnUnchangedFrameWritesNothingAndOneCellLittle) {
  const ScreenFrame first = FrameWithText("SAME AS BEFORE");
  ScreenFrame changed = first;
  // 0xDB is the full block in code page 437; it goes out as the three UTF-8 bytes looked for
  // below.
  changed.At(12, 40) = Cell{0xDB, 14, 1};
  ReportingChild child(ChildOptions{}, [&](const Reporter& out) {
    ShowInTurn(out, {first, first, changed});
  });
  ASSERT_EQ(child.NextReport(), "shown 0");
  // Taking the output here also removes it, so the next check sees just what the second Show
  // wrote.
  EXPECT_NE(child.TakeOutput().find("SAME AS BEFORE"), std::string::npos);
  child.Type("n");
  ASSERT_EQ(child.NextReport(), "shown 1");
  EXPECT_EQ(child.TakeOutput(), "");
  child.Type("n");
  ASSERT_EQ(child.NextReport(), "shown 2");
  const std::string output = child.TakeOutput();
  EXPECT_NE(output.find("\xE2\x96\x88"), std::string::npos) << "the full block";
  // A repaint of the text alone would not fit the purpose of this bound: 64 bytes leave room for a
  // cursor move, colours and the glyph, far below the 2000 cells of a screen.
  EXPECT_LT(output.size(), 64U) << ::testing::PrintToString(output);
}

// What a terminal of this type receives for the second of two frames.
void OutputOfChange(const std::string& term, const ScreenFrame& first, const ScreenFrame& second,
                    std::string& output) {
  // The result goes back through a parameter because ASSERT_EQ returns from the function it is in
  // and so needs one that returns void. If an assertion fails, output is left as the caller had
  // it.
  ChildOptions options;
  options.term = term;
  ReportingChild child(options, [&](const Reporter& out) { ShowInTurn(out, {first, second}); });
  ASSERT_EQ(child.NextReport(), "shown 0") << term;
  // Drops what the first frame wrote, so that output holds the change alone.
  child.TakeOutput();
  child.Type("n");
  ASSERT_EQ(child.NextReport(), "shown 1") << term;
  output = child.TakeOutput();
}

// A change to a frame in view goes out as the changed cells alone, with the
// attributes left as the last of them needs: nothing after its glyph (a
// curses refresh ends with sgr0 and the colours of pair 0).
TEST(CursesTerminalDisplay, AChangeEndsWithItsLastGlyph) {
  struct Case {
    std::string term;
    Cell from, to;
    std::string glyph;  // of "to", as UTF-8
  };
  // The cases change both colours, the glyph alone, or the foreground alone. On the vt100, 0 on 7
  // calls for inverse, and going from 15 to 7 means that bold has to be dropped before the glyph
  // is written.
  const std::vector<Case> cases{
      {"xterm-256color", Cell{'a', 14, 1}, Cell{'b', 15, 4}, "b"},
      {"xterm-256color", Cell{'a', 14, 1}, Cell{0xDB, 14, 1}, "\xE2\x96\x88"},
      {"xterm", Cell{'a', 14, 1}, Cell{'c', 7, 1}, "c"},
      {"xterm", Cell{'a', 7, 0}, Cell{'d', 15, 0}, "d"},
      {"vt100", Cell{'a', 7, 0}, Cell{'e', 0, 7}, "e"},
      {"vt100", Cell{'a', 15, 0}, Cell{'f', 7, 0}, "f"},
  };
  for (const Case& c : cases) {
    ScreenFrame first = FrameWithText("SOME TEXT");
    first.At(12, 40) = c.from;
    // Both frames ask for the cursor at row 12, column 41. With any other place a cursor move
    // would have to follow the glyph and the check on the last bytes would fail.
    first.cursorRow = 12;
    first.cursorColumn = 41;  // just after the cell, where writing it leaves the cursor
    ScreenFrame changed = first;
    changed.At(12, 40) = c.to;
    std::string output;
    // A failed assertion in the helper leaves just the helper; this macro ends the test as well,
    // so that an empty output is not judged.
    ASSERT_NO_FATAL_FAILURE(OutputOfChange(c.term, first, changed, output));
    EXPECT_TRUE(output.ends_with(c.glyph)) << c.term << ": " << ::testing::PrintToString(output);
  }
}

// Writing the bottom-right cell of a terminal whose automatic margins wrap
// at once (no "xenl") would scroll it, so a frame that changes that cell is
// left to curses, which repaints the whole screen (some 2000 bytes); on
// another cell, or a terminal that waits to wrap, the cell is written by
// itself, in a few bytes.
TEST(CursesTerminalDisplay, TheCornerCellIsRepaintedWhereWritingItWouldScroll) {
  constexpr std::size_t kFewBytes = 64;
  // 25 rows of 80 columns make 2000, one byte for each cell, which a repaint must at least reach.
  constexpr std::size_t kRepaintBytes = kScreenRows * kScreenColumns;
  struct Case {
    std::string term;
    int row, column;
    bool repainted;
  };
  // The two neighbours of the corner on "ansi" show that the corner itself decides, not its row or
  // its column. The last case is the same corner on a terminal that waits to wrap.
  const std::vector<Case> cases{
      {"ansi", 25, 80, true},
      {"ansi", 25, 79, false},
      {"ansi", 24, 80, false},
      {"xterm-256color", 25, 80, false},
  };
  for (const Case& c : cases) {
    const ScreenFrame first = FrameWithText("CORNER");
    ScreenFrame changed = first;
    changed.At(c.row, c.column) = Cell{'#', 14, 1};
    std::string output;
    ASSERT_NO_FATAL_FAILURE(OutputOfChange(c.term, first, changed, output));
    const std::string where = c.term + " row " + std::to_string(c.row) + " column " +
                              std::to_string(c.column) + ": " + ::testing::PrintToString(output);
    if (c.repainted) {
      // The two bounds lie far apart, 64 and 2000 bytes, so either way of drawing is told from the
      // other without counting exact bytes.
      EXPECT_GE(output.size(), kRepaintBytes) << where;
    } else {
      EXPECT_LT(output.size(), kFewBytes) << where;
    }
    EXPECT_NE(output.find('#'), std::string::npos) << where;
  }
}

TEST(CursesTerminalDisplay, BrightYellowOnBlueArrivesAsColours11On4) {
  ReportingChild child(ChildOptions{},
                       [](const Reporter& out) { ShowInTurn(out, {FrameWithText("X")}); });
  ASSERT_EQ(child.NextReport(), "shown 0");
  const std::string output = child.TakeOutput();
  // The frame's 14 on 1 becomes 11 on 4 in the terminal's numbering. Bright foregrounds 8 to 15
  // are sent as 90 to 97, so 11 gives 93, and background 4 gives 40 + 4 = 44.
  EXPECT_TRUE(HasSgr(output, 93)) << "fg 11 on xterm-256color";
  EXPECT_TRUE(HasSgr(output, 44)) << "bg 4";
}

TEST(CursesTerminalDisplay, EightColoursDrawBrightAsBold) {
  ChildOptions options;
  // With eight colours the same 14 on 1 has to be made from dark yellow, 30 + 3 = 33, and bold; 93
  // must not appear.
  options.term = "xterm";
  ReportingChild child(options, [](const Reporter& out) { ShowInTurn(out, {FrameWithText("X")}); });
  ASSERT_EQ(child.NextReport(), "shown 0");
  const std::string output = child.TakeOutput();
  EXPECT_TRUE(HasSgr(output, 33));
  EXPECT_TRUE(HasSgr(output, 44));
  EXPECT_TRUE(HasSgr(output, 1)) << "bold";
  EXPECT_FALSE(HasSgr(output, 93));
}

TEST(CursesTerminalDisplay, MonochromeTerminalGetsNoColours) {
  ChildOptions options;
  options.term = "vt100";
  ReportingChild child(options, [](const Reporter& out) {
    SignalGuard signals;
    CursesTerminal terminal;
    // The mode is asked for before the first frame is shown, so the answer does not depend on a
    // frame. It travels in decimal: 0x5007 arrives as "20487".
    out.Line(std::to_string(terminal.ReadVideoMode()));
    terminal.Show(FrameWithText("X"));
    out.Line("shown");
  });
  EXPECT_EQ(child.NextReport(), std::to_string(0x5007));
  ASSERT_EQ(child.NextReport(), "shown");
  for (const std::set<int>& sgr : SgrParameters(child.TakeOutput())) {
    // Codes 30 to 49 are the foregrounds and backgrounds with their defaults 39 and 49, and 90 to
    // 107 the bright ones. Bold (1) and inverse (7) lie outside both ranges and stay allowed.
    for (int p : sgr) EXPECT_FALSE((p >= 30 && p <= 49) || (p >= 90 && p <= 107)) << p;
  }
}

// Sixteen and eight colours must give the same answer, 0x5003: the depth changes how a frame is
// drawn, not the mode that is reported.
TEST(CursesTerminalDisplay, ColourTerminalsReportColourTextMode) {
  for (const std::string term : {"xterm-256color", "xterm"}) {
    ChildOptions options;
    options.term = term;
    ReportingChild child(options, [](const Reporter& out) {
      CursesTerminal terminal;
      out.Line(std::to_string(terminal.ReadVideoMode()));
    });
    EXPECT_EQ(child.NextReport(), std::to_string(0x5003)) << term;
  }
}

TEST(CursesTerminalDisplay, LastFrameStaysOnTheNormalScreenAfterTheEnd) {
  ScreenFrame last = FrameWithText("LAST WORDS", 7, 3);
  // The cursor is hidden and stands at row 20, well away from the text, to show that neither
  // setting carries over to the shell.
  last.cursorRow = 20;
  last.cursorColumn = 5;
  last.cursorVisible = false;
  ReportingChild child(ChildOptions{}, [&](const Reporter& out) { ShowInTurn(out, {last}); });
  ASSERT_EQ(child.NextReport(), "shown 0");
  child.TakeOutput();
  // This key ends ShowInTurn, so the output taken below is what leaving the terminal writes.
  child.Type("n");
  EXPECT_EQ(child.WaitForExit(), 0);
  const std::string output = child.TakeOutput();
  const std::size_t leftAlternate = output.find("\x1b[?1049l");
  // The last clear counts, and it must come after the switch back: the frame is then drawn again
  // on the normal screen, which is why the text is searched for from this point.
  const std::size_t cleared = output.rfind("\x1b[2J");
  ASSERT_NE(leftAlternate, std::string::npos) << "never left the alternate screen";
  ASSERT_NE(cleared, std::string::npos);
  EXPECT_LT(leftAlternate, cleared);
  EXPECT_NE(output.find("LAST WORDS", cleared), std::string::npos);
  // The line feed reaches the terminal as CR LF, its output modes restored.
  EXPECT_TRUE(output.ends_with("\x1b[0m\x1b[25;1H\r\n\x1b[?25h"))
      << "attributes off and the cursor shown below the frame, for the shell";
  EXPECT_EQ(child.Modes().c_lflag, child.InitialModes().c_lflag);
}

// Ended just after the terminal has shrunk below the screen, before the
// repaint for the new size: the frame is not drawn again on the normal
// screen, where it would not fit.
TEST(CursesTerminalDisplay, NoFrameIsDrawnAgainOnATerminalTooSmallForIt) {
  ReportingChild child(ChildOptions{},
                       [](const Reporter& out) { ShowInTurn(out, {FrameWithText("TOO BIG")}); });
  ASSERT_EQ(child.NextReport(), "shown 0");
  child.TakeOutput();
  // One row short of the 25 the frame needs. The key follows at once and lets the child end.
  child.Resize(24, 80);
  child.Type("n");
  EXPECT_EQ(child.WaitForExit(), 0);
  const std::string output = child.TakeOutput();
  const std::size_t leftAlternate = output.find("\x1b[?1049l");
  ASSERT_NE(leftAlternate, std::string::npos) << "never left the alternate screen";
  // The search starts at the switch back to the normal screen, so text drawn before it does not
  // count.
  EXPECT_EQ(output.find("TOO BIG", leftAlternate), std::string::npos)
      << ::testing::PrintToString(output);
}

TEST(CursesTerminalDisplay, SmallTerminalAsksToBeEnlargedUntilItIs) {
  ChildOptions options;
  options.rows = 24;
  // EchoKeys calls Show just once, so what appears after a resize has to come from its loop of
  // Wait and PollKey.
  ReportingChild child(options, EchoKeys);
  ASSERT_EQ(child.NextReport(), "ready");
  EXPECT_TRUE(child.WaitForOutput("(this one is 80x24)"));
  // 25 rows of 80 columns is exactly enough, the smallest size that must bring the frame back.
  child.Resize(25, 80);
  EXPECT_TRUE(child.WaitForOutput("KEYS READY"));
  child.TakeOutput();
  // Now there are rows to spare but ten columns too few, so either measure alone must bring the
  // message back. It names the columns first: 70x30.
  child.Resize(30, 70);
  EXPECT_TRUE(child.WaitForOutput("(this one is 70x30)"));
  child.Resize(40, 100);
  EXPECT_TRUE(child.WaitForOutput("\x1b[H\x1b[2J")) << "a full repaint clears first";
  EXPECT_NE(child.TakeOutput().find("KEYS READY"), std::string::npos);
}

TEST(CursesTerminalDisplay, ResizeIsFollowedDuringASleep) {
  ChildOptions options;
  options.rows = 24;
  ReportingChild child(options, [](const Reporter& out) {
    SignalGuard signals;
    CursesTerminal terminal;
    TermiosSerialPort noLine;  // never opened: no line to wake on
    PollWaiter waiter(terminal, signals, noLine);
    terminal.Show(FrameWithText("AFTER RESIZE"));
    out.Line("sleeping");
    // Nothing but the waiter runs during these three seconds. A repaint within one second of the
    // resize must therefore come from inside Sleep.
    waiter.Sleep(std::chrono::seconds(3));
    out.Line("woke");
  });
  ASSERT_EQ(child.NextReport(), "sleeping");
  ASSERT_TRUE(child.WaitForOutput("(this one is 80x24)"));
  const auto resized = Clock::now();
  child.Resize(25, 80);
  EXPECT_TRUE(child.WaitForOutput("AFTER RESIZE", Millis(1000)));
  EXPECT_LT(Clock::now() - resized, Millis(1000));
  // The resize may interrupt the sleep but must still let it return as usual.
  EXPECT_EQ(child.NextReport(), "woke");
}

TEST(CursesTerminalDisplay, RingsEachNewBellOnce) {
  ScreenFrame twoBells = FrameWithText("BELLS");
  // bellCount is a running total, not a number per frame: totals of 2, 2 and 3 must ring 2, 0 and
  // 1 times.
  twoBells.bellCount = 2;
  ScreenFrame noMore = twoBells;
  // One cell differs so that this frame really is drawn; a repeated total must not ring even then.
  noMore.At(1, 1).ch = 'x';
  ScreenFrame third = noMore;
  third.bellCount = 3;
  ReportingChild child(ChildOptions{}, [&](const Reporter& out) {
    ShowInTurn(out, {twoBells, noMore, third});
  });
  const auto bells = [](const std::string& text) {
    return std::count(text.begin(), text.end(), '\a');
  };
  ASSERT_EQ(child.NextReport(), "shown 0");
  EXPECT_EQ(bells(child.TakeOutput()), 2);
  child.Type("n");
  ASSERT_EQ(child.NextReport(), "shown 1");
  EXPECT_EQ(bells(child.TakeOutput()), 0);
  child.Type("n");
  ASSERT_EQ(child.NextReport(), "shown 2");
  EXPECT_EQ(bells(child.TakeOutput()), 1);
}

// After Esc has been taken as a key, the rest of the typing is dropped, whether the terminal has
// read it in already or not. The 'd' typed afterwards shows that later keys still arrive.
TEST(CursesTerminal, DiscardingTypeAheadForgetsReadAndUnreadKeys) {
  ReportingChild child(ChildOptions{}, [](const Reporter& out) {
    SignalGuard signals;
    CursesTerminal terminal;
    TermiosSerialPort noLine;  // never opened: no line to wake on
    PollWaiter waiter(terminal, signals, noLine);
    out.Line("ready");
    waiter.Wait(kNoDeadline, WakeOn::Keys);
    const std::string first = terminal.PollKey();
    waiter.Sleep(Millis(200));  // the rest arrives meanwhile
    terminal.DiscardTypeAhead();
    const bool pending = terminal.KeyPending();
    const std::string after = terminal.PollKey();
    // "27 none []" means Esc came first, nothing was pending after the discard and PollKey gave an
    // empty key.
    out.Line(Codes(first) + (pending ? " pending" : " none") + " [" + Codes(after) + "]");
    while (terminal.PollKey() != "d") waiter.Wait(kNoDeadline, WakeOn::Keys);
    out.Line("d");
  });
  ASSERT_EQ(child.NextReport(), "ready");
  child.Type("\x1b.abc");
  EXPECT_EQ(child.NextReport(), "27 none []");
  child.Type("d");
  EXPECT_EQ(child.NextReport(), "d");
}

TEST(CursesTerminal, RefusesWhatIsNotATerminalBeforeTouchingIt) {
  ReportingChild child(ChildOptions{}, [](const Reporter& out) {
    // Just standard input is replaced; standard output is still the pseudo-terminal, so one of the
    // two failing is enough for the refusal.
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    try {
      CursesTerminal terminal;
      out.Line("started");
    } catch (const std::runtime_error& error) {
      out.Line(error.what());
    }
  });
  EXPECT_EQ(child.NextReport(), "standard input and output must be a terminal");
  EXPECT_EQ(child.WaitForExit(), 0);
  // No output and unchanged modes show that the check comes before any setup of the screen.
  EXPECT_EQ(child.TakeOutput(), "");
  EXPECT_EQ(child.Modes().c_lflag, child.InitialModes().c_lflag);
}

// To tell that Esc stands alone the terminal has to read the byte after it. That byte is then no
// longer waiting on the descriptor, so polling that would last the full five seconds; the waiter
// has to ask the terminal as well.
TEST(PollWaiter, KeysAlreadyReadEndTheWaitAtOnce) {
  ReportingChild child(ChildOptions{}, [](const Reporter& out) {
    SignalGuard signals;
    CursesTerminal terminal;
    TermiosSerialPort noLine;  // never opened: no line to wake on
    PollWaiter waiter(terminal, signals, noLine);
    out.Line("ready");
    waiter.Wait(kNoDeadline, WakeOn::Keys);
    const std::string first = terminal.PollKey();
    const bool pending = terminal.KeyPending();
    const auto start = Clock::now();
    waiter.Wait(std::chrono::seconds(5), WakeOn::Keys);
    const auto waited = std::chrono::duration_cast<Millis>(Clock::now() - start).count();
    // The 100 ms allow for a busy machine and are still far from the five seconds asked for.
    out.Line(Codes(first) + (pending ? " pending " : " none ") + Codes(terminal.PollKey()) +
             (waited < 100 ? " at once" : " late"));
  });
  ASSERT_EQ(child.NextReport(), "ready");
  child.Type("\x1b.");
  EXPECT_EQ(child.NextReport(), "27 pending 46 at once");
}

TEST(PollWaiter, SleepsTheWholeDelayWithoutInput) {
  ReportingChild child(ChildOptions{}, [](const Reporter& out) {
    SignalGuard signals;
    CursesTerminal terminal;
    TermiosSerialPort noLine;  // never opened: no line to wake on
    PollWaiter waiter(terminal, signals, noLine);
    // The second delay is shorter than a millisecond, the unit of poll(): cut down to whole
    // milliseconds, 300 microseconds would be 0 and the wait would end too early.
    for (const Delay delay : {Delay(Millis(40)), Delay(std::chrono::microseconds(300))}) {
      const auto start = Clock::now();
      waiter.Wait(delay, WakeOn::Keys);
      out.Line(Clock::now() - start >= delay ? "full" : "short");
    }
  });
  EXPECT_EQ(child.NextReport(), "full");
  EXPECT_EQ(child.NextReport(), "full");
}

// Typing during Sleep neither ends it nor loses the keys. Afterwards PollKey gives 'a' (97), then
// F1 put together from its three bytes (0 59), then nothing.
TEST(PollWaiter, SleepKeepsKeysForLater) {
  ReportingChild child(ChildOptions{}, [](const Reporter& out) {
    SignalGuard signals;
    CursesTerminal terminal;
    TermiosSerialPort noLine;  // never opened: no line to wake on
    PollWaiter waiter(terminal, signals, noLine);
    out.Line("ready");
    // The clock starts before Sleep, so a sleep cut short by the keys would show as "woken".
    const auto start = Clock::now();
    waiter.Sleep(Millis(300));
    out.Line(Clock::now() - start >= Millis(300) ? "slept" : "woken");
    const std::string first = terminal.PollKey();
    const std::string second = terminal.PollKey();
    out.Line(Codes(first) + " " + Codes(second) + " [" + Codes(terminal.PollKey()) + "]");
  });
  ASSERT_EQ(child.NextReport(), "ready");
  child.Type("a\x1bOP");
  EXPECT_EQ(child.NextReport(), "slept");
  EXPECT_EQ(child.NextReport(), "97 0 59 []") << "the keys wait for their reader";
}

struct SleepEndCase {
  std::string what;
  std::function<void(ReportingChild&)> act;
  // The line the child is expected to send, "end" and the signal's number.
  std::string report;
};

class SleepEndTest : public ::testing::TestWithParam<SleepEndCase> {};

// Unlike ordinary keys, a request to end must break off the 30 seconds of sleep; half a second is
// allowed for it to be reported.
TEST_P(SleepEndTest, EndsTheSleepAtOnce) {
  ReportingChild child(ChildOptions{}, [](const Reporter& out) {
    SignalGuard signals;
    CursesTerminal terminal;
    TermiosSerialPort noLine;  // never opened: no line to wake on
    PollWaiter waiter(terminal, signals, noLine);
    out.Line("ready");
    waiter.Sleep(std::chrono::seconds(30));
  });
  ASSERT_EQ(child.NextReport(), "ready");
  const auto acted = Clock::now();
  GetParam().act(child);
  EXPECT_EQ(child.NextReport(), GetParam().report);
  EXPECT_LT(Clock::now() - acted, Millis(500));
}

// The 'x' before Ctrl-C is a key that Sleep keeps for later; the Ctrl-C behind it must be noticed
// all the same and end the run as SIGINT, number 2.
INSTANTIATE_TEST_SUITE_P(
    Requests, SleepEndTest,
    ::testing::Values(SleepEndCase{"ctrl-c", [](ReportingChild& c) { c.Type("x\x03"); }, "end 2"},
                      SleepEndCase{"sigterm", [](ReportingChild& c) { c.Signal(SIGTERM); },
                                   "end 15"},
                      SleepEndCase{"sighup", [](ReportingChild& c) { c.Signal(SIGHUP); }, "end 1"}),
    horodial::testing::TextName<&SleepEndCase::what>{});

}  // namespace
}  // namespace horodial::posix
