#pragma once
// Turns the frame the terminal shows into the next one in as few bytes as
// it can: the text windows that scrolled since are scrolled on the terminal
// too (a scrolling region and index, or deleting and inserting lines), then
// only the cells that still differ are written. It keeps track of what the
// terminal shows, where its cursor is and which pen it has, and needs no
// terminal itself: the strings come in the capabilities.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "base/screen_frame.h"
#include "platform/posix/colour_plan.h"
#include "platform/posix/pen_change.h"

namespace horodial::posix {

struct TerminalCapabilities {
  // Expanded strings, positions 0-based: cup (row, column) and csr (top,
  // bottom row); csr is unset where the terminal has no scrolling region.
  std::function<std::string(int, int)> cursorAddress;
  std::function<std::string(int, int)> scrollRegion;
  std::string scrollForward;     // ind
  std::string deleteLine;        // dl1
  std::string insertLine;        // il1
  bool movesKeepPen = false;     // msgr
  bool lastCellScrolls = false;  // am without xenl
  bool erasesWithPen = false;    // bce
  ColourDepth depth = ColourDepth::kMonochrome;
  PenStrings pen;
  int rows = kScreenRows;  // the terminal's size
  int columns = kScreenColumns;
};

class FrameWriter {
 public:
  explicit FrameWriter(TerminalCapabilities capabilities);

  // The terminal shows this frame, drawn by other means; its cursor and
  // pen are not known.
  void Drawn(const ScreenFrame& frame);
  // The terminal's size has changed: nothing on it is known until Drawn.
  void Resized(int rows, int columns);
  // The cursor or the pen may have been changed by other means.
  void ForgetCursorAndPen();

  // What turns the terminal into the frame, the cursor left at the frame's.
  // Nullopt, and nothing noted, when that needs a cell it cannot write (the
  // bottom-right one where writing it scrolls the terminal): the frame must
  // then be drawn by other means.
  std::optional<std::string> Update(const ScreenFrame& next);

  const std::optional<CellLook>& Pen() const { return state_.pen; }

 private:
  struct Shown {
    std::uint8_t ch = ' ';
    CellLook look;
    bool known = false;
    bool operator==(const Shown&) const = default;
  };
  using Grid = std::array<Shown, kScreenRows * kScreenColumns>;

  Shown ShownAs(const Cell& cell) const;
  bool CanWrite(int row, int column) const;
  bool CanWriteAll(const Grid& target) const;
  void RepeatScrolls(const ScreenFrame& next);
  bool Scroll(WindowScroll window, int count, const CellLook& fill);
  void ScrollByRegion(WindowScroll window, int count);
  void ScrollByLines(WindowScroll window, int count);
  void ShiftRows(WindowScroll window, int count, const CellLook& fill);
  void Bridge(const Grid& target, int row, int column);
  void Put(int row, int column, const Shown& cell);
  void MoveTo(int row, int column);
  void SetPen(const CellLook& look);

  struct State {
    Grid shown{};
    std::uint32_t scrollsShown = 0;
    bool scrollsKnown = false;  // scrollsShown is that of what is shown
    std::optional<CellLook> pen;
    int row = -1;  // the cursor, 0-based, where known
    int column = -1;
  };

  TerminalCapabilities caps_;
  State state_;
  std::string out_;
};

}  // namespace horodial::posix
