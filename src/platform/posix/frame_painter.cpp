#include "platform/posix/frame_painter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "base/cp437_glyphs.h"
#include "platform/posix/resize_signal.h"
#include "platform/posix/size_notice.h"
#include "platform/posix/write_all.h"
#include "platform/posix/writer_capabilities.h"

namespace horodial::posix {

namespace {

constexpr int kMaxBellsAtOnce = 8;

// vid_puts tells curses of a pen already set; what it would write goes.
int DiscardByte(int byte) { return byte; }

attr_t AttributesOf(const CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.reverse) attributes |= A_REVERSE;
  return attributes;
}

cchar_t CellGlyph(ColourDepth depth, const Cell& cell) {
  const CellLook look = LookOf(depth, cell.fg, cell.bg);
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  cchar_t glyph{};
  setcchar(&glyph, text, AttributesOf(look), static_cast<short>(look.pair), nullptr);
  return glyph;
}

}  // namespace

FramePainter::FramePainter(ColourDepth depth)
    : depth_(depth), writer_(ReadWriterCapabilities(depth)) {
  pad_ = newpad(kScreenRows, kScreenColumns);
  if (pad_ == nullptr) throw std::runtime_error("cannot set up the screen");
  keypad(pad_, TRUE);
  nodelay(pad_, TRUE);
}

FramePainter::~FramePainter() { delwin(pad_); }

// While the repaint after a resize waits, the terminal may have become too
// small for the frame, which drawn again would scroll off it. The size is
// asked once more here, at the end, as a signal may still be on its way.
const ScreenFrame* FramePainter::FrameInView() {
  // A resize whose signal has not come in yet still counts.
  TerminalResized();
  return showing_ == Showing::kFrame && last_ && HoldsWholeScreen(COLS, LINES) ? &*last_ : nullptr;
}

void FramePainter::Show(const ScreenFrame& frame) {
  if (TakeResizeSignal() && TerminalResized()) NoteResize();
  if (!resizes_.Waiting() && last_ && *last_ == frame) return;
  RingBells(frame.bellCount);
  last_ = frame;
  if (resizes_.Waiting() && !RepaintDue()) return;
  Paint(frame);
}

void FramePainter::NoteResize() {
  resizes_.Note(ResizeSettling::Clock::now());
  writer_.Resized(LINES, COLS);
}

void FramePainter::FollowSize() {
  if (TakeResizeSignal() && TerminalResized()) NoteResize();
  if (resizes_.Waiting() && RepaintDue() && last_) Paint(*last_);
}

Delay FramePainter::RepaintDueIn() const {
  const auto due = resizes_.DueAt();
  if (!due) return kNoDeadline;
  return std::max(Delay::zero(), Delay(*due - ResizeSettling::Clock::now()));
}

bool FramePainter::RepaintDue() {
  if (!resizes_.TakeDue(ResizeSettling::Clock::now())) return false;
  repaintAll_ = true;
  return true;
}

void FramePainter::Paint(const ScreenFrame& frame) {
  KeepPadSize();
  if (!HoldsWholeScreen(COLS, LINES)) {
    if (repaintAll_ || showing_ != Showing::kNotice) PaintNotice();
  } else if (repaintAll_ || showing_ != Showing::kFrame || !WriteChanges(frame)) {
    PaintFrame(frame);
  }
  repaintAll_ = false;
}

// Curses notices a new size only when it reads a key or refreshes, so a
// frame that did not change would otherwise miss it. Asked only after a
// SIGWINCH.
bool FramePainter::TerminalResized() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return false;
  }
  if (size.ws_row == LINES && size.ws_col == COLS) return false;
  resizeterm(size.ws_row, size.ws_col);
  return true;
}

void FramePainter::RingBells(std::uint32_t bellCount) {
  const std::uint32_t newBells = bellCount - bellsRung_;
  bellsRung_ = bellCount;
  if (newBells > 0x7FFFFFFF) return;  // the count went back: nothing new to ring
  for (std::uint32_t i = 0; i < newBells && i < kMaxBellsAtOnce; ++i) beep();
}

// Curses' picture of the terminal is out of date once cells have been
// written past it, so each of its refreshes clears and draws everything.
void FramePainter::PaintNotice() {
  SetCursorVisible(false);
  werase(stdscr);
  for (const PlacedLine& line : LayOutSizeNotice(COLS, LINES)) {
    mvwaddstr(stdscr, line.row, line.column, line.text.c_str());
  }
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  writer_.Resized(LINES, COLS);
  showing_ = Showing::kNotice;
}

void FramePainter::PaintFrame(const ScreenFrame& frame) {
  DrawIntoPad(frame);
  // Clear what the notice or an old size left around the pad.
  werase(stdscr);
  wnoutrefresh(stdscr);
  touchwin(pad_);
  clearok(curscr, TRUE);
  if (!frame.cursorVisible) SetCursorVisible(false);
  PlaceCursor(frame);
  pnoutrefresh(pad_, 0, 0, 0, 0, kScreenRows - 1, kScreenColumns - 1);
  doupdate();
  if (frame.cursorVisible) SetCursorVisible(true);
  writer_.Drawn(frame);
  showing_ = Showing::kFrame;
}

// The pad follows too: curses draws from it after a stop and continue.
bool FramePainter::WriteChanges(const ScreenFrame& frame) {
  const std::optional<std::string> bytes = writer_.Update(frame);
  if (!bytes) return false;
  if (!frame.cursorVisible) SetCursorVisible(false);
  WriteAll(STDOUT_FILENO, bytes->data(), bytes->size());
  TellCursesThePen();
  DrawIntoPad(frame);
  PlaceCursor(frame);
  pnoutrefresh(pad_, 0, 0, 0, 0, kScreenRows - 1, kScreenColumns - 1);
  if (frame.cursorVisible) SetCursorVisible(true);
  return true;
}

// So that curses, for its own repaints and for endwin, knows the pen the
// terminal has.
void FramePainter::TellCursesThePen() {
  const std::optional<CellLook>& pen = writer_.Pen();
  if (!pen) return;
  vid_puts(AttributesOf(*pen) | static_cast<attr_t>(COLOR_PAIR(pen->pair)),
           static_cast<short>(pen->pair), nullptr, DiscardByte);
}

// Row by row, only the rows that changed.
void FramePainter::DrawIntoPad(const ScreenFrame& frame) {
  for (int row = 1; row <= kScreenRows; ++row) {
    const Cell* cells = &frame.At(row, 1);
    if (inPad_ && std::equal(cells, cells + kScreenColumns, &inPad_->At(row, 1))) continue;
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (inPad_ && inPad_->At(row, column) == cells[column - 1]) continue;
      const cchar_t glyph = CellGlyph(depth_, cells[column - 1]);
      // The bottom-right cell reports ERR (no room to advance) but is drawn.
      mvwadd_wch(pad_, row - 1, column - 1, &glyph);
    }
  }
  inPad_ = frame;
}

void FramePainter::PlaceCursor(const ScreenFrame& frame) {
  const int row = std::clamp(frame.cursorRow, 1, kScreenRows);
  const int column = std::clamp(frame.cursorColumn, 1, kScreenColumns);
  wmove(pad_, row - 1, column - 1);
}

void FramePainter::SetCursorVisible(bool visible) {
  if (cursorVisible_ == visible) return;
  curs_set(visible ? 1 : 0);
  cursorVisible_ = visible;
}

void FramePainter::KeepPadSize() {
  if (getmaxy(pad_) == kScreenRows && getmaxx(pad_) == kScreenColumns) return;
  wresize(pad_, kScreenRows, kScreenColumns);
  inPad_.reset();
}

}  // namespace horodial::posix
