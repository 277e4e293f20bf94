/*
 * Decides whether a terminal can hold the whole screen and, where it cannot, lays out a request to
 * enlarge it. Each part of the text is wrapped to the terminal's width on its own, then the block
 * of lines is cut to the height and centred.
 */
#include "platform/posix/size_notice.h"

#include <algorithm>
#include <sstream>

#include "base/screen_frame.h"

namespace horodial::posix {

namespace {

// Three parts, each starting on a line of its own: what is needed, what
// the terminal is, and how to get there.
std::vector<std::string> NoticeText(int columns, int rows) {
  return {"HORODIAL needs a terminal of at least " + std::to_string(kScreenColumns) +
              " columns and " + std::to_string(kScreenRows) + " rows",
          "(this one is " + std::to_string(columns) + "x" + std::to_string(rows) +
              "). Please enlarge it:",
          "resize -s 25 80, the terminal's settings, or in tmux: tmux resize-window -y 25"};
}

// Greedy word wrap; a word longer than the width is cut.
std::vector<std::string> Wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    // The line is empty whenever a word is cut, as such a word never fits behind another: at width
    // 5, "ab abcdefgh" gives "ab", "abcde", "fgh".
    while (word.size() > width) {
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

bool HoldsWholeScreen(int columns, int rows) {
  return columns >= kScreenColumns && rows >= kScreenRows;
}

std::vector<PlacedLine> LayOutSizeNotice(int columns, int rows) {
  // Wrap needs a width of at least 1: with 0 its cutting loop would never shorten the word.
  if (columns < 1 || rows < 1) return {};
  std::vector<std::string> lines;
  for (const std::string& part : NoticeText(columns, rows)) {
    for (std::string& line : Wrap(part, static_cast<std::size_t>(columns))) lines.push_back(line);
  }
  // Cutting from the end keeps the size needed longest, and top cannot go negative.
  if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
  // At 80x24 the three parts take one line each, so top is (24 - 3) / 2 = 10.
  const int top = (rows - static_cast<int>(lines.size())) / 2;
  std::vector<PlacedLine> placed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int left = (columns - static_cast<int>(lines[i].size())) / 2;
    placed.push_back({top + static_cast<int>(i), std::max(left, 0), std::move(lines[i])});
  }
  return placed;
}

}  // namespace horodial::posix
