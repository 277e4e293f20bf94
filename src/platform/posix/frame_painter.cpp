#include "platform/posix/frame_painter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "base/cp437_glyphs.h"
#include "platform/posix/size_notice.h"

namespace horodial::posix {

namespace {

constexpr int kMaxBellsAtOnce = 8;

cchar_t CellGlyph(ColourDepth depth, const Cell& cell) {
  const CellLook look = LookOf(depth, cell.fg, cell.bg);
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  cchar_t glyph{};
  setcchar(&glyph, text, AttributesOf(look), static_cast<short>(look.pair), nullptr);
  return glyph;
}

}  // namespace

FramePainter::FramePainter(ColourDepth depth) : depth_(depth), writer_(depth) {
  pad_ = newpad(kScreenRows, kScreenColumns);
  if (pad_ == nullptr) throw std::runtime_error("cannot set up the screen");
  keypad(pad_, TRUE);
  nodelay(pad_, TRUE);
}

FramePainter::~FramePainter() { delwin(pad_); }

// While the repaint after a resize waits, the terminal may have become too
// small for the frame, which drawn again would scroll off it.
const ScreenFrame* FramePainter::FrameInView() const {
  return showing_ == Showing::kFrame && last_ && HoldsWholeScreen(COLS, LINES) ? &*last_ : nullptr;
}

void FramePainter::Show(const ScreenFrame& frame) {
  if (TerminalResized()) NoteResize();
  if (!resizes_.Waiting() && last_ && *last_ == frame) return;
  RingBells(frame.bellCount);
  last_ = frame;
  if (resizes_.Waiting() && !RepaintDue()) return;
  Paint(frame);
}

void FramePainter::NoteResize() { resizes_.Note(ResizeSettling::Clock::now()); }

void FramePainter::FollowSize() {
  if (TerminalResized()) NoteResize();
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
  } else if (const std::vector<Place> changed = ChangedCells(frame);
             repaintAll_ || showing_ != Showing::kFrame || !CanWriteAll(changed)) {
    PaintFrame(frame, changed);
  } else {
    WriteChanges(frame, changed);
  }
  repaintAll_ = false;
}

// Curses notices a new size only when it reads a key or refreshes, so a
// frame that did not change would otherwise miss it.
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
  showing_ = Showing::kNotice;
}

void FramePainter::PaintFrame(const ScreenFrame& frame, const std::vector<Place>& changed) {
  DrawIntoPad(frame, changed);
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
  showing_ = Showing::kFrame;
}

// The pad follows too: curses draws from it after a stop and continue.
void FramePainter::WriteChanges(const ScreenFrame& frame, const std::vector<Place>& changed) {
  if (!frame.cursorVisible) SetCursorVisible(false);
  for (const Place& place : changed) {
    writer_.Put(place.row - 1, place.column - 1, frame.At(place.row, place.column));
  }
  DrawIntoPad(frame, changed);
  PlaceCursor(frame);
  writer_.MoveTo(getcury(pad_), getcurx(pad_));
  pnoutrefresh(pad_, 0, 0, 0, 0, kScreenRows - 1, kScreenColumns - 1);
  writer_.Send();
  if (frame.cursorVisible) SetCursorVisible(true);
}

bool FramePainter::CanWriteAll(const std::vector<Place>& places) const {
  return std::all_of(places.begin(), places.end(), [&](const Place& place) {
    return writer_.CanWrite(place.row - 1, place.column - 1);
  });
}

std::vector<FramePainter::Place> FramePainter::ChangedCells(const ScreenFrame& frame) const {
  std::vector<Place> changed;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!inPad_ || inPad_->At(row, column) != frame.At(row, column)) {
        changed.push_back({row, column});
      }
    }
  }
  return changed;
}

void FramePainter::DrawIntoPad(const ScreenFrame& frame, const std::vector<Place>& changed) {
  for (const Place& place : changed) {
    const cchar_t glyph = CellGlyph(depth_, frame.At(place.row, place.column));
    // The bottom-right cell reports ERR (no room to advance) but is drawn.
    mvwadd_wch(pad_, place.row - 1, place.column - 1, &glyph);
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
