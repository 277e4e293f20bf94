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

// A text window's rows moved up by one, its top row lost and its bottom
// row blanked; rows 1-based.
struct WindowScroll {
  std::uint8_t top = 1;
  std::uint8_t bottom = 1;
  bool operator==(const WindowScroll&) const = default;
};

// How many of the latest scrolls a frame keeps.
inline constexpr std::uint32_t kScrollsKept = 32;

struct ScreenFrame {
  std::array<Cell, kScreenRows * kScreenColumns> cells{};
  int cursorRow = 1;     // 1..25
  int cursorColumn = 1;  // 1..80
  bool cursorVisible = true;
  // Counts every bell rung since start; a display sounds the difference.
  std::uint32_t bellCount = 0;
  // Counts every window scroll since start; scroll n (from 0) is kept at
  // recentScrolls[n % kScrollsKept] until kScrollsKept more have come, so a
  // display can repeat on the device the scrolls since the frame it showed.
  std::uint32_t scrollCount = 0;
  std::array<WindowScroll, kScrollsKept> recentScrolls{};

  const Cell& At(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
  }
  Cell& At(int row, int column) {
    return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
  }
  bool operator==(const ScreenFrame&) const = default;
};

}  // namespace horodial
