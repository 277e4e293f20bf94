#include "platform/posix/cell_writer.h"

#include <unistd.h>

#include "base/cp437_glyphs.h"
#include "platform/posix/frame_replay.h"
#include "platform/posix/restore_bytes.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

namespace {

// vid_puts hands its bytes one at a time to a plain function; they go here.
std::string* gAttributeBytes = nullptr;

int CollectAttributeByte(int byte) {
  gAttributeBytes->push_back(static_cast<char>(byte));
  return byte;
}

// The curses session refuses a terminal without cursor addressing.
std::string CursorAddress() {
  const char* value = tigetstr("cup");
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "\x1b[%i%p1%d;%p2%dH";
  return value;
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

attr_t AttributesOf(const CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.reverse) attributes |= A_REVERSE;
  return attributes;
}

CellWriter::CellWriter(ColourDepth depth)
    : depth_(depth),
      cursorAddress_(CursorAddress()),
      movesKeepAttributes_(Flag("msgr")),
      lastCellScrolls_(Flag("am") && !Flag("xenl")) {}

bool CellWriter::CanWrite(int row, int column) const {
  return !(lastCellScrolls_ && row == LINES - 1 && column == COLS - 1);
}

void CellWriter::Put(int row, int column, const Cell& cell) {
  MoveTo(row, column);
  const CellLook look = LookOf(depth_, cell.fg, cell.bg);
  SetAttributes(AttributesOf(look), look.pair);
  AppendUtf8(pending_, Cp437ToUnicode(cell.ch));
  // At the right margin the terminal holds the cursor until the next
  // glyph wraps it; where a move starts from is then unsure.
  const bool atMargin = column + 1 >= COLS;
  row_ = atMargin ? -1 : row;
  column_ = atMargin ? -1 : column + 1;
}

void CellWriter::MoveTo(int row, int column) {
  if (row == row_ && column == column_) return;
  if (!movesKeepAttributes_) SetAttributes(A_NORMAL, 0);
  pending_ += WithoutPadding(tiparm(cursorAddress_.c_str(), row, column));
  row_ = row;
  column_ = column;
}

// With the pair's bits among the attributes vid_puts writes nothing when
// curses knows the terminal has them already.
void CellWriter::SetAttributes(attr_t attributes, int pair) {
  gAttributeBytes = &pending_;
  vid_puts(attributes | static_cast<attr_t>(COLOR_PAIR(pair)), static_cast<short>(pair), nullptr,
           CollectAttributeByte);
  gAttributeBytes = nullptr;
}

void CellWriter::Send() {
  if (!pending_.empty()) WriteAll(STDOUT_FILENO, pending_.data(), pending_.size());
  pending_.clear();
  row_ = -1;
  column_ = -1;
}

}  // namespace horodial::posix
