/*
 * Keeps a libvterm terminal that takes in a program's output and can be asked what that output
 * left behind. Bytes enter through Feed; libvterm parses them, updates its cells and calls
 * VtermCallbacks for mode changes and for answers to queries, which go on to the reply sink.
 * Cells, cursor and pen are read from libvterm on request, while the size and the two mode flags
 * are held in the model.
 */
#include "vterm_model.h"

#include <vterm.h>

#include <cstdint>
#include <stdexcept>

namespace horodial::e2e {

namespace {

// libvterm marks the right half of a wide glyph with this character.
constexpr uint32_t kWideContinuation = 0xFFFFFFFF;

// The default flag is tested first because a default colour in libvterm still carries an index or
// RGB value, which would otherwise be reported as the program's choice.
int ColourOf(const VTermColor& colour, bool isDefault) {
  if (isDefault) return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kRgbColour;
}

}  // namespace

// Static functions, as a C library needs; the user pointer brings back the model whose private
// flags they set.
struct VtermCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* model = static_cast<VtermModel*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) model->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) model->altScreen_ = value->boolean != 0;
    return 1;  // accepted: the state keeps the new value
  }

  static void Output(const char* bytes, size_t length, void* user) {
    auto* model = static_cast<VtermModel*>(user);
    // Without a sink the answers are dropped, since calling an empty std::function would throw.
    // The view is good only during the call.
    if (model->replies_) model->replies_(std::string_view(bytes, length));
  }

  // libvterm keeps a pointer to this table rather than a copy, so it has to outlive the screens
  // that use it.
  static constexpr VTermScreenCallbacks kScreen{
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &SetTermProp,
      .bell = nullptr,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
};

VtermModel::VtermModel(int rows, int cols, ReplySink replies)
    : replies_(std::move(replies)), rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(vt_, 1);
  // The model's address is stored in libvterm, so the object must not move.
  vterm_output_set_callback(vt_, &VtermCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  state_ = vterm_obtain_state(vt_);
  // Without its own buffer the alternate screen would draw over the normal
  // one, and what a program leaves on the normal screen could not be seen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &VtermCallbacks::kScreen, this);
  // The reset comes after the callbacks are set, so the modes it announces reach the model.
  vterm_screen_reset(screen_, 1);
}

// This frees the screen and the state as well; they belong to the VTerm.
VtermModel::~VtermModel() { vterm_free(vt_); }

void VtermModel::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VtermModel::Resize(int rows, int cols) {
  // Cell checks its range against these two, so they must change together with libvterm's own
  // size.
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  vterm_screen_flush_damage(screen_);
}

ScreenCell VtermModel::Cell(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > cols_) {
    throw std::out_of_range("VtermModel::Cell outside the screen");
  }
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  ScreenCell cell;
  if (raw.chars[0] == kWideContinuation) {
    cell.width = 0;
  } else {
    cell.width = raw.width;
    // Combining marks after the first code point are left out.
    if (raw.chars[0] != 0) cell.ch = raw.chars[0];
  }
  cell.fg = ColourOf(raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg));
  cell.bg = ColourOf(raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg));
  cell.bold = raw.attrs.bold != 0;
  cell.reverse = raw.attrs.reverse != 0;
  return cell;
}

CursorPosition VtermModel::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state_, &pos);
  // libvterm counts from 0: its row 22, column 63 comes out as 23, 64.
  return CursorPosition{pos.row + 1, pos.col + 1};
}

bool VtermModel::PenIsDefault() const {
  VTermValue value{};
  for (VTermAttr flag : {VTERM_ATTR_BOLD, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE,
                         VTERM_ATTR_STRIKE}) {
    vterm_state_get_penattr(state_, flag, &value);
    if (value.boolean != 0) return false;
  }
  // Underline is a number, not a flag, because it also tells the style.
  vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &value);
  if (value.number != 0) return false;
  vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value);
  return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

}  // namespace horodial::e2e
