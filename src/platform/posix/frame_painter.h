#pragma once
// Shows frames: the whole screen through curses (an 80x25 pad refreshed
// onto the cleared terminal) when it first shows and after a resize, the
// changes since (scrolls and cells) straight to the terminal in one write;
// cursor and bell, and
// a request to enlarge the terminal while it is too small for the screen.
// The repaint after a resize waits until the resizes have settled.

#include <cstdint>
#include <optional>

#include "base/screen_frame.h"
#include "platform/platform.h"
#include "platform/posix/colour_plan.h"
#include "platform/posix/curses_api.h"
#include "platform/posix/frame_writer.h"
#include "platform/posix/resize_settling.h"

namespace horodial::posix {

class FramePainter {
 public:
  explicit FramePainter(ColourDepth depth);
  ~FramePainter();
  FramePainter(const FramePainter&) = delete;
  FramePainter& operator=(const FramePainter&) = delete;

  // Does nothing for a frame equal to the last one while the terminal size
  // is unchanged. While a repaint waits for resizes to settle, the frame
  // waits with it.
  void Show(const ScreenFrame& frame);
  // Curses has reported a resize.
  void NoteResize();
  // Notes a resize if the terminal size is not the one drawn for, and
  // repaints once the resizes have settled.
  void FollowSize();
  // Until the repaint after a resize is due; kNoDeadline when none waits.
  Delay RepaintDueIn() const;

  // The pad, for reading keys: reading from a pad never refreshes it.
  WINDOW* Pad() const { return pad_; }
  // The last frame, if it is on the terminal now or waits there for the
  // repaint after a resize, on a terminal that holds the whole screen.
  const ScreenFrame* FrameInView();

 private:
  enum class Showing { kNothing, kFrame, kNotice };

  bool TerminalResized();
  bool RepaintDue();
  void Paint(const ScreenFrame& frame);
  void RingBells(std::uint32_t bellCount);
  void PaintNotice();
  void PaintFrame(const ScreenFrame& frame);
  // False, with nothing written, when curses must paint the frame.
  bool WriteChanges(const ScreenFrame& frame);
  void TellCursesThePen();
  void DrawIntoPad(const ScreenFrame& frame);
  void PlaceCursor(const ScreenFrame& frame);
  void SetCursorVisible(bool visible);
  void KeepPadSize();

  ColourDepth depth_;
  FrameWriter writer_;
  ResizeSettling resizes_;
  WINDOW* pad_ = nullptr;
  Showing showing_ = Showing::kNothing;
  bool repaintAll_ = false;
  std::optional<ScreenFrame> last_;
  std::optional<ScreenFrame> inPad_;
  std::optional<bool> cursorVisible_;
  std::uint32_t bellsRung_ = 0;
};

}  // namespace horodial::posix
