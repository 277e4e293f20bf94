#include "platform/posix/frame_writer.h"

#include <algorithm>
#include <utility>

#include "base/cp437_glyphs.h"
#include "platform/posix/frame_replay.h"

namespace horodial::posix {

namespace {

std::size_t IndexOf(int row, int column) {
  return static_cast<std::size_t>(row * kScreenColumns + column);
}

// How many scrolls in a row, from the first, move the same window.
int RunLength(const ScreenFrame& frame, std::uint32_t first, std::uint32_t end) {
  const WindowScroll window = frame.recentScrolls[first % kScrollsKept];
  int count = 0;
  while (first + static_cast<std::uint32_t>(count) < end &&
         frame.recentScrolls[(first + static_cast<std::uint32_t>(count)) % kScrollsKept] ==
             window) {
    ++count;
  }
  return count;
}

}  // namespace

FrameWriter::FrameWriter(TerminalCapabilities capabilities) : caps_(std::move(capabilities)) {}

void FrameWriter::Drawn(const ScreenFrame& frame) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      state_.shown[IndexOf(row, column)] = ShownAs(frame.At(row + 1, column + 1));
    }
  }
  state_.scrollsShown = frame.scrollCount;
  state_.scrollsKnown = true;
  ForgetCursorAndPen();
}

void FrameWriter::Resized(int rows, int columns) {
  caps_.rows = rows;
  caps_.columns = columns;
  state_.shown.fill(Shown{});
  // Scrolls of what is no longer known would only cost bytes.
  state_.scrollsKnown = false;
  ForgetCursorAndPen();
}

void FrameWriter::ForgetCursorAndPen() {
  state_.pen.reset();
  state_.row = -1;
  state_.column = -1;
}

FrameWriter::Shown FrameWriter::ShownAs(const Cell& cell) const {
  return Shown{cell.ch, LookOf(caps_.depth, cell.fg, cell.bg), true};
}

std::optional<std::string> FrameWriter::Update(const ScreenFrame& next) {
  Grid target;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      target[IndexOf(row, column)] = ShownAs(next.At(row + 1, column + 1));
    }
  }
  const State before = state_;
  out_.clear();
  RepeatScrolls(next);
  if (!CanWriteAll(target)) {
    state_ = before;
    return std::nullopt;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Shown& cell = target[IndexOf(row, column)];
      if (state_.shown[IndexOf(row, column)] == cell) continue;
      Bridge(target, row, column);
      Put(row, column, cell);
    }
  }
  MoveTo(std::clamp(next.cursorRow, 1, kScreenRows) - 1,
         std::clamp(next.cursorColumn, 1, kScreenColumns) - 1);
  return std::exchange(out_, {});
}

bool FrameWriter::CanWrite(int row, int column) const {
  return !(caps_.lastCellScrolls && row == caps_.rows - 1 && column == caps_.columns - 1);
}

// Only the bottom-right cell can be one that cannot be written.
bool FrameWriter::CanWriteAll(const Grid& target) const {
  const int row = kScreenRows - 1;
  const int column = kScreenColumns - 1;
  return CanWrite(row, column) ||
         state_.shown[IndexOf(row, column)] == target[IndexOf(row, column)];
}

void FrameWriter::RepeatScrolls(const ScreenFrame& next) {
  const std::uint32_t end = next.scrollCount;
  // Scrolls no longer kept are left to the cells that differ.
  std::uint32_t first =
      !state_.scrollsKnown || end - state_.scrollsShown > kScrollsKept ? end : state_.scrollsShown;
  state_.scrollsShown = end;
  state_.scrollsKnown = true;
  while (first != end) {
    const WindowScroll window = next.recentScrolls[first % kScrollsKept];
    const int count = RunLength(next, first, end);
    first += static_cast<std::uint32_t>(count);
    // The new rows come in the pen's colours where the terminal erases
    // with it: that of the window's last cell in the next frame.
    const bool penFills = caps_.erasesWithPen && caps_.movesKeepPen;
    const CellLook fill =
        penFills ? ShownAs(next.At(window.bottom, kScreenColumns)).look : CellLook{};
    if (!Scroll(window, count, fill)) return;
  }
}

// False when the terminal cannot scroll the window; what it shows is then
// left as it is, for the cells that differ to put right.
bool FrameWriter::Scroll(WindowScroll window, int count, const CellLook& fill) {
  const int height = window.bottom - window.top + 1;
  if (count >= height || window.bottom > caps_.rows) return true;
  const bool whole = window.top == 1 && window.bottom == caps_.rows;
  const bool byRegion = whole ? !caps_.scrollForward.empty()
                              : caps_.scrollRegion != nullptr && !caps_.scrollForward.empty();
  const bool byLines = !caps_.deleteLine.empty() && !caps_.insertLine.empty();
  if (!byRegion && !byLines) return false;
  // Moves reset the pen where they do not keep it; the new rows then come
  // in the default colours, as they do where erasing ignores the pen.
  if (caps_.erasesWithPen || !caps_.movesKeepPen) SetPen(fill);
  if (byRegion) {
    ScrollByRegion(window, count);
  } else {
    ScrollByLines(window, count);
  }
  ShiftRows(window, count, fill);
  return true;
}

// Setting the region moves the cursor to the top on most terminals, so
// where it ends is not known.
void FrameWriter::ScrollByRegion(WindowScroll window, int count) {
  const bool whole = window.top == 1 && window.bottom == caps_.rows;
  if (!whole) out_ += caps_.scrollRegion(window.top - 1, window.bottom - 1);
  out_ += caps_.cursorAddress(window.bottom - 1, 0);
  for (int i = 0; i < count; ++i) out_ += caps_.scrollForward;
  if (!whole) out_ += caps_.scrollRegion(0, caps_.rows - 1);
  state_.row = -1;
  state_.column = -1;
}

// Deleting lines at the window's top pulls up the rows below it too;
// inserting as many above the row after the window puts those back.
void FrameWriter::ScrollByLines(WindowScroll window, int count) {
  out_ += caps_.cursorAddress(window.top - 1, 0);
  for (int i = 0; i < count; ++i) out_ += caps_.deleteLine;
  if (window.bottom < caps_.rows) {
    out_ += caps_.cursorAddress(window.bottom - count, 0);
    for (int i = 0; i < count; ++i) out_ += caps_.insertLine;
  }
  state_.row = -1;
  state_.column = -1;
}

void FrameWriter::ShiftRows(WindowScroll window, int count, const CellLook& fill) {
  const int top = window.top - 1;
  const int bottom = window.bottom - 1;
  for (int row = top; row <= bottom; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      state_.shown[IndexOf(row, column)] = row + count <= bottom
                                               ? state_.shown[IndexOf(row + count, column)]
                                               : Shown{' ', fill, true};
    }
  }
}

// Writing the few cells before one on the cursor's row costs less than a
// move past them, where they take the pen as it is.
void FrameWriter::Bridge(const Grid& target, int row, int column) {
  constexpr int kWorthBridging = 4;
  if (row != state_.row || column <= state_.column || column - state_.column > kWorthBridging) {
    return;
  }
  for (int between = state_.column; between < column; ++between) {
    if (target[IndexOf(row, between)].look != state_.pen) return;
  }
  for (int between = state_.column; between < column; ++between) {
    Put(row, between, target[IndexOf(row, between)]);
  }
}

void FrameWriter::Put(int row, int column, const Shown& cell) {
  MoveTo(row, column);
  SetPen(cell.look);
  AppendUtf8(out_, Cp437ToUnicode(cell.ch));
  state_.shown[IndexOf(row, column)] = cell;
  // At the right margin the terminal holds the cursor until the next
  // glyph wraps it; where a move starts from is then unsure.
  const bool atMargin = column + 1 >= caps_.columns;
  state_.row = atMargin ? -1 : row;
  state_.column = atMargin ? -1 : column + 1;
}

void FrameWriter::MoveTo(int row, int column) {
  if (row == state_.row && column == state_.column) return;
  if (!caps_.movesKeepPen) SetPen(CellLook{});
  out_ += caps_.cursorAddress(row, column);
  state_.row = row;
  state_.column = column;
}

void FrameWriter::SetPen(const CellLook& look) {
  out_ += PenChange(caps_.pen, state_.pen, look);
  state_.pen = look;
}

}  // namespace horodial::posix
