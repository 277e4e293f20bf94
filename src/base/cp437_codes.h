#pragma once
// The code-page-437 characters the screens draw, by what they look like,
// and the keys and line characters the program names.

#include <string>
#include <string_view>

namespace horodial {

namespace cp437 {
inline constexpr char kRightTriangle = '\x10';
inline constexpr char kLeftTriangle = '\x11';
inline constexpr char kThickBar = '\x16';
inline constexpr char kUpArrow = '\x18';
inline constexpr char kLightShade = '\xB0';
inline constexpr char kMediumShade = '\xB1';
inline constexpr char kSingleVertical = '\xB3';
inline constexpr char kFrameTopRight = '\xB8';  // double horizontal, single vertical
inline constexpr char kDoubleVertical = '\xBA';
inline constexpr char kDoubleTopRight = '\xBB';
inline constexpr char kDoubleBottomRight = '\xBC';
inline constexpr char kFrameBottomRight = '\xBE';
inline constexpr char kSingleBottomLeft = '\xC0';
inline constexpr char kSingleHorizontal = '\xC4';
inline constexpr char kDoubleBottomLeft = '\xC8';
inline constexpr char kDoubleTopLeft = '\xC9';
inline constexpr char kDoubleHorizontal = '\xCD';
inline constexpr char kFrameBottomLeft = '\xD4';
inline constexpr char kFrameTopLeft = '\xD5';
inline constexpr char kSingleBottomRight = '\xD9';
inline constexpr char kFullBlock = '\xDB';
}  // namespace cp437

// The key text of Esc.
inline constexpr std::string_view kEscKey = "\x1B";

inline std::string Repeat(int count, char ch) {
  return std::string(static_cast<std::size_t>(count < 0 ? 0 : count), ch);
}

}  // namespace horodial
