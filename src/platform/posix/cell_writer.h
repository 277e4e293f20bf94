#pragma once
// Writes changed cells straight to the terminal in its own terminfo
// strings, leaving the attributes as the last cell needs them. A curses
// refresh ends every update by setting the attributes back to normal (some
// 24 bytes each second at the menu, to be undone by the next update); here
// curses is only told of each change of attributes (vid_puts), so it keeps
// knowing the terminal's pen for its own repaints and for endwin.

#include <string>

#include "base/screen_frame.h"
#include "platform/posix/colour_plan.h"
#include "platform/posix/curses_api.h"

namespace horodial::posix {

// The curses attributes of a look, without its colour pair.
attr_t AttributesOf(const CellLook& look);

class CellWriter {
 public:
  // After curses has started.
  explicit CellWriter(ColourDepth depth);

  // False for the bottom-right cell of a terminal with automatic margins
  // that wraps at once (no "xenl"): writing it would scroll the terminal.
  bool CanWrite(int row, int column) const;
  // The cell at a 0-based terminal position.
  void Put(int row, int column, const Cell& cell);
  // Leaves the cursor at a 0-based terminal position.
  void MoveTo(int row, int column);
  // Writes what was put since the last time, in one write. Where the
  // cursor is is forgotten: something else may move it before the next.
  void Send();

 private:
  void SetAttributes(attr_t attributes, int pair);

  ColourDepth depth_;
  std::string cursorAddress_;  // cup, unexpanded
  bool movesKeepAttributes_;   // msgr
  bool lastCellScrolls_;       // am without xenl
  std::string pending_;
  int row_ = -1;  // the cursor, where known
  int column_ = -1;
};

}  // namespace horodial::posix
