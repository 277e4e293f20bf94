#pragma once
// A terminal emulator (libvterm) fed with a program's output: the cells,
// the cursor, the terminal modes and the pen it leaves behind.

#include <functional>
#include <string_view>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace horodial::e2e {

// A cell colour as the program chose it: a palette index 0-255, or one of
// these when it used the terminal's default colour or a direct RGB colour.
inline constexpr int kDefaultColour = -1;
inline constexpr int kRgbColour = -2;

struct ScreenCell {
  char32_t ch = U' ';  // an erased cell reads as a blank
  int width = 1;       // 2 for the left half of a wide glyph, 0 for its right half
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  bool bold = false;
  bool reverse = false;
};

struct CursorPosition {
  int row = 1;  // 1-based
  int column = 1;
};

class VtermModel {
 public:
  // The terminal's answers to queries go to the sink.
  using ReplySink = std::function<void(std::string_view)>;

  VtermModel(int rows, int cols, ReplySink replies);
  ~VtermModel();
  VtermModel(const VtermModel&) = delete;
  VtermModel& operator=(const VtermModel&) = delete;

  void Feed(std::string_view bytes);
  void Resize(int rows, int cols);

  int Rows() const { return rows_; }
  int Columns() const { return cols_; }
  ScreenCell Cell(int row, int column) const;  // 1-based
  CursorPosition Cursor() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreen() const { return altScreen_; }
  bool PenIsDefault() const;

 private:
  friend struct VtermCallbacks;

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  ReplySink replies_;
  int rows_;
  int cols_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
};

}  // namespace horodial::e2e
