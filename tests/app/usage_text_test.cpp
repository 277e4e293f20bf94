#include "app/usage_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/option_table.h"

namespace horodial {
namespace {

// Every option the parser takes has a line of its own in --help, one that
// starts with it, and no line is wider than a terminal's 80 columns.
TEST(UsageText, GivesEveryOptionALineOfItsOwn) {
  const std::string text = UsageText({"busy", "no-mark"});
  for (const LongOption& option : LongOptions()) {
    const std::string name = std::string("--") + option.name;
    int lines = 0;
    std::istringstream rows(text);
    for (std::string row; std::getline(rows, row);) {
      const std::string shown = row.substr(0, row.find_first_of(" =", row.find("--")));
      lines += row.starts_with("  -") && (shown == "  " + name || shown.ends_with(", " + name));
    }
    EXPECT_EQ(lines, 1) << name << " in\n" << text;
  }
  std::istringstream rows(text);
  for (std::string row; std::getline(rows, row);) EXPECT_LE(row.size(), 79u) << row;
}

TEST(UsageText, ListsTheFaultNamesUnderTheirOption) {
  const std::string text = UsageText({"busy", "no-mark"});
  EXPECT_NE(text.find("--sim-fault=NAME"), std::string::npos);
  EXPECT_NE(text.find(" busy, no-mark\n"), std::string::npos) << text;
}

TEST(VersionText, NamesTheVersionAndTheEdition) {
  const std::string text = VersionText();
  EXPECT_TRUE(text.starts_with(std::string("HORODIAL ") + kVersion + ", Linux edition")) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace horodial
