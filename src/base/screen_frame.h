#pragma once
// The finished 80x25 grid of cells that a display backend shows.

#include <array>
#include <cstdint>

namespace horodial {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell: a code-page-437 byte and its colours. The background
// is held as it shows, by its low three bits.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

struct ScreenFrame {
  std::array<Cell, kScreenRows * kScreenColumns> cells{};
  int cursorRow = 1;     // 1..25
  int cursorColumn = 1;  // 1..80
  bool cursorVisible = true;
  // Counts every bell rung since start; a display sounds the difference.
  std::uint32_t bellCount = 0;

  const Cell& At(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
  }
  Cell& At(int row, int column) {
    return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
  }
  bool operator==(const ScreenFrame&) const = default;
};

}  // namespace horodial
