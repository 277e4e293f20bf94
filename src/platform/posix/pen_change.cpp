/*
 * Works out the bytes that take the terminal from one cell look to another. PenChange gathers the
 * strings to send, led by a reset where something must be switched off, and JoinSgr merges
 * neighbouring SGR sequences. The strings and each pair's colours come in a PenStrings, which
 * AnsiPenStrings fills with fixed ANSI codes and the pair table of a depth.
 */
#include "platform/posix/pen_change.h"

#include <string_view>

namespace horodial::posix {

namespace {

constexpr int kDefaultColour = -1;
constexpr int kColourIndexes = 16;

using Colours = std::array<int, 2>;

Colours ColoursOf(const PenStrings& strings, int pair) {
  if (pair <= 0 || static_cast<std::size_t>(pair) >= strings.pairColours.size()) {
    return {kDefaultColour, kDefaultColour};
  }
  return strings.pairColours[static_cast<std::size_t>(pair)];
}

const std::string& ColourString(const std::vector<std::string>& table, int colour) {
  // Static, because the function returns a reference to it; as a piece, the empty string adds
  // nothing in JoinSgr.
  static const std::string kNone;
  if (colour < 0 || static_cast<std::size_t>(colour) >= table.size()) return kNone;
  return table[static_cast<std::size_t>(colour)];
}

// The length of an "ESC [ digits-and-semicolons m" sequence at the start of
// text, 0 when there is none.
std::size_t SgrLength(std::string_view text) {
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') return 0;
  std::size_t end = 2;
  while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ';')) ++end;
  return end < text.size() && text[end] == 'm' ? end + 1 : 0;
}

// Sets the colours that differ; a move to the default colours is "op",
// which callers make sure the terminal has.
void AddColours(std::vector<std::string>& pieces, const PenStrings& strings, Colours from,
                Colours to) {
  if (to == from) return;
  if (to[0] == kDefaultColour || to[1] == kDefaultColour) {
    // This string resets both colours, so the one that isn't default must be sent again: from {1,
    // 4} to {-1, 4} sends it and then background 4.
    pieces.push_back(strings.defaultColours);
    from = {kDefaultColour, kDefaultColour};
  }
  if (to[0] != from[0]) pieces.push_back(ColourString(strings.foreground, to[0]));
  if (to[1] != from[1]) pieces.push_back(ColourString(strings.background, to[1]));
}

}  // namespace

std::vector<std::array<int, 2>> PairColourTable(ColourDepth depth) {
  std::vector<std::array<int, 2>> table;
  for (const PairColours& pair : PairsToDefine(depth)) {
    const auto index = static_cast<std::size_t>(pair.pair);
    // Pair numbers may leave gaps; these, and pair 0 if not listed, hold the default colours.
    if (table.size() <= index) table.resize(index + 1, {kDefaultColour, kDefaultColour});
    table[index] = {pair.foreground, pair.background};
  }
  return table;
}

PenStrings AnsiPenStrings(ColourDepth depth) {
  PenStrings strings{"\x1b[0m", "\x1b[1m", "\x1b[7m", "\x1b[39;49m", {}, {}, {}};
  for (int colour = 0; colour < kColourIndexes; ++colour) {
    // Colours 8 to 15 use the bright codes: colour 9 is 91 as foreground and 101 as background.
    const int base = colour < 8 ? colour : colour - 8;
    strings.foreground.push_back("\x1b[" + std::to_string((colour < 8 ? 30 : 90) + base) + "m");
    strings.background.push_back("\x1b[" + std::to_string((colour < 8 ? 40 : 100) + base) + "m");
  }
  strings.pairColours = PairColourTable(depth);
  return strings;
}

std::string PenChange(const PenStrings& strings, const std::optional<CellLook>& from,
                      const CellLook& to) {
  if (from == to) return {};
  const Colours toColours = ColoursOf(strings, to.pair);
  const bool toDefault = toColours[0] == kDefaultColour;
  // Attributes are only ever added; taking one away starts from the reset.
  const bool restart = !from || (from->bold && !to.bold) || (from->reverse && !to.reverse) ||
                       (toDefault && from->pair != to.pair && strings.defaultColours.empty());
  std::vector<std::string> pieces;
  if (restart) pieces.push_back(strings.reset);
  // A reset clears every attribute, so those wanted are sent again: bold and reverse to reverse
  // alone is reset, then reverse. Without a restart, from is known to hold a value.
  if (to.bold && (restart || !from->bold)) pieces.push_back(strings.bold);
  if (to.reverse && (restart || !from->reverse)) pieces.push_back(strings.reverse);
  const Colours fromColours =
      restart ? Colours{kDefaultColour, kDefaultColour} : ColoursOf(strings, from->pair);
  AddColours(pieces, strings, fromColours, toColours);
  // With the ANSI strings, an unknown pen going to bold 7 on 4 becomes the single sequence "ESC [
  // 0;1;37;44 m".
  return JoinSgr(pieces);
}

std::string JoinSgr(const std::vector<std::string>& pieces) {
  std::string out;
  std::string params;  // of the run of SGR sequences being joined
  bool inRun = false;
  const auto endRun = [&] {
    if (inRun) out += "\x1b[" + params + "m";
    params.clear();
    inRun = false;
  };
  for (const std::string& piece : pieces) {
    std::string_view rest = piece;
    while (!rest.empty()) {
      if (const std::size_t length = SgrLength(rest); length > 0) {
        const std::string_view codes = rest.substr(2, length - 3);
        if (inRun) params += ';';
        // "ESC [ m" means code 0, which must be spelled out once other codes join it.
        params += codes.empty() ? std::string_view("0") : codes;
        inRun = true;
        rest.remove_prefix(length);
      } else {
        // Any other byte closes the run first, so the output keeps the order of the pieces.
        endRun();
        out += rest.front();
        rest.remove_prefix(1);
      }
    }
  }
  endRun();
  return out;
}

}  // namespace horodial::posix
